// The record of drafting objects and lines: the current form byte for
// byte, the old forms that files still hold, and the old arc record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cad/CADObject.h"
#include "cad/Line.h"
#include "support/TestFolders.h"
#include "../utility/DiagnosticsCapture.h"
#include "CadTestSupport.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

using cadtest::Bytes;
using cadtest::bytesOf;
using cadtest::readInto;

namespace
{
Segment2D segmentFrom(double x1, double y1, double x2, double y2)
{
    return Segment2D(Location(x1, y1), Location(x2, y2));
}

// Offsets in the record of a Line at the current version.
constexpr size_t offSequence = 4;
constexpr size_t offStyle = 8;
constexpr size_t offWeight = 13;
constexpr size_t offLayer = 15;
constexpr size_t offPage = 19;
constexpr size_t offByte1 = 21;
constexpr size_t offByte2 = 22;
constexpr size_t offByte3 = 23;
constexpr size_t lineRecordSize = 70;

int16_t i16At(const std::vector<unsigned char>& bytes, size_t offset)
{
    return static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

int32_t i32At(const std::vector<unsigned char>& bytes, size_t offset)
{
    return static_cast<int32_t>(bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
                                (static_cast<uint32_t>(bytes[offset + 3]) << 24));
}
} // namespace

TEST(LineRecord, NewLineWritesTheDefaultsOfADraftingObject)
{
    const Line line(segmentFrom(0, 0, 10, 0));
    const std::vector<unsigned char> bytes = bytesOf(line);
    ASSERT_EQ(bytes.size(), lineRecordSize);
    EXPECT_EQ(i32At(bytes, offSequence), -1);
    EXPECT_EQ(i16At(bytes, offStyle), -1);
    EXPECT_EQ(static_cast<uint16_t>(i16At(bytes, offWeight)), 0xffff);
    EXPECT_EQ(i32At(bytes, offLayer), -55);
    EXPECT_EQ(i16At(bytes, offPage), 1);
    EXPECT_EQ(bytes[offByte1], 0x20); // flag B bit 7 moves to bit 5
    EXPECT_EQ(bytes[offByte2], 0x20); // flag B bit 1 moves to bit 5
    EXPECT_EQ(bytes[offByte3], 0x00);
}

TEST(LineRecord, ArrowBitWithoutRecordIsNotWritten)
{
    Line line(segmentFrom(0, 0, 10, 0));
    line.setFlagA(0, true);
    ASSERT_EQ(line.getArrowRecord(), nullptr);
    const std::vector<unsigned char> bytes = bytesOf(line);
    EXPECT_EQ(bytes.size(), lineRecordSize);
    EXPECT_EQ(bytes[offByte1] & 0x01, 0);
}

TEST(LineRecord, CurrentVersionRoundTripKeepsEveryStoredField)
{
    Line line(segmentFrom(1.5, -2.0, 11.5, 8.0));
    line.setLineStyle(3);
    line.setLineWeight(7);
    line.setColor(rgbColor(10, 20, 30));
    line.setColorByLayer(false);
    line.setStoredLayer(12);
    line.setLayoutPage(5, true);
    line.setFlagsA(0x5e);
    line.setFlagB0(true);
    line.setFlagB2(true);
    line.setFlagB4(true);
    line.setFlagB5(true);
    line.setFlagB6(true);
    line.setLengthA(40);
    line.setLengthB(12);
    line.setLineFlags(0xff);
    line.setLineFlags2(0x07);
    line.setAuxValue(99);
    line.ensureEndData(nullptr);
    line.setArrowKind(nullptr, 13);
    line.setArrowSize(nullptr, 9);

    const std::vector<unsigned char> bytes = bytesOf(line);
    Line back;
    EXPECT_EQ(readInto(back, bytes, baseIOStream::currentVersion), 0);

    EXPECT_EQ(back.getSegment().start, line.getSegment().start);
    EXPECT_EQ(back.getSegment().direction, line.getSegment().direction);
    EXPECT_EQ(back.getLineStyleRaw(), 3);
    EXPECT_EQ(back.getLineWeightRaw(), 7);
    EXPECT_FALSE(back.getColor().rgbDiffers(rgbColor(10, 20, 30)));
    EXPECT_FALSE(back.isColorByLayer());
    EXPECT_EQ(back.getStoredLayer(), 12);
    EXPECT_EQ(back.getLayoutPage(), 5);
    EXPECT_EQ(back.getFlagsA(), line.getFlagsA());
    EXPECT_EQ(back.getFlagsB(), line.getFlagsB());
    EXPECT_EQ(back.getLengthA(), 40);
    EXPECT_EQ(back.getLengthB(), 12);
    EXPECT_EQ(back.getLineFlags(), 0xff);
    EXPECT_EQ(back.getLineFlags2(), 0x07);
    EXPECT_EQ(back.getAuxValue(), 0) << "the aux value is not stored";
    ASSERT_NE(back.getArrowRecord(), nullptr);
    EXPECT_EQ(back.getArrowRecord()->kind, 13);
    EXPECT_EQ(back.getArrowRecord()->size, 9);
    EXPECT_EQ(bytesOf(back), bytes) << "written again byte for byte";
}

TEST(LineRecord, LineFlagBitsArePackedIntoTwoBytes)
{
    struct Case
    {
        uint8_t lineFlags;
        uint8_t lineFlags2;
        uint8_t byte1;
        uint8_t byte2;
    };
    const Case cases[] = {
        {0x01, 0x00, 0x01, 0x00}, {0x02, 0x00, 0x02, 0x00}, {0x04, 0x00, 0x00, 0x04},
        {0x08, 0x00, 0x04, 0x00}, {0x80, 0x00, 0x40, 0x00}, {0x00, 0x01, 0x80, 0x00},
        {0x00, 0x02, 0x00, 0x01}, {0x00, 0x04, 0x00, 0x02},
    };
    for (const Case& c : cases) {
        Line line(segmentFrom(0, 0, 1, 0));
        line.setLineFlags(c.lineFlags);
        line.setLineFlags2(c.lineFlags2);
        const std::vector<unsigned char> bytes = bytesOf(line);
        EXPECT_EQ(bytes[68], c.byte1) << int(c.lineFlags) << "/" << int(c.lineFlags2);
        EXPECT_EQ(bytes[69], c.byte2) << int(c.lineFlags) << "/" << int(c.lineFlags2);
    }
}

namespace
{
// The record of a line as versions 1028 to 1228 wrote it (no identity,
// axis first, 16-bit weight, 32-bit layer, two skipped bytes).
std::vector<unsigned char> recordOfVersion(int32_t version, int style, int weight)
{
    Bytes b;
    b.segment(0, 0, 1, 0, 10);
    b.i32(-1).i16(style).u8(1).u8(2).u8(3).i16(weight).i32(0);
    if (version >= 1031)
        b.i16(1);
    b.u8(0x00).u8(0x20).zeros(2).i16(0).i16(0).u8(0);
    return b.data;
}
} // namespace

TEST(LineRecord, StyleAndWeightMarkersOfOlderRecordsBecomeByLayer)
{
    Line old;
    EXPECT_EQ(readInto(old, recordOfVersion(1030, 255, 0), 1030), 0);
    EXPECT_EQ(old.getLineStyleRaw(), -1);
    EXPECT_EQ(old.getLineWeightRaw(), 0xffff);
    EXPECT_EQ(old.getLayoutPage(), 0) << "a plan document's page of an older record";

    Line newer;
    EXPECT_EQ(readInto(newer, recordOfVersion(1031, 255, 0), 1031), 0);
    EXPECT_EQ(newer.getLineStyleRaw(), 255);
    EXPECT_EQ(newer.getLineWeightRaw(), 0);
    EXPECT_EQ(newer.getLayoutPage(), 1);
}

TEST(LineRecord, Version312TakesTheWeightFromTheLegacyWord)
{
    Bytes b;
    b.segment(0, 0, 1, 0, 4).zeros(2); // directions carry two more bytes before 916
    b.i16(3);      // sequence, 16 bits
    b.u8(255);     // legacy colour index: by layer
    b.u8(255);     // line style, 8 bits: by layer
    b.i16(0x5000 | 0x0080 | 0x0008); // legacy word: weight 5, length label, line flag bit 0
    b.u8(2);       // layer, 8 bits
    b.u8(0x04);    // legacy flag byte: flag A bit 1
    b.u8(0);       // skipped byte below 913
    b.u8(0).i32(0); // no utility record
    b.i32(0);      // the word of files before 404
    b.zeros(2).u8(0);
    b.i16(0).i16(0);
    Line line;
    EXPECT_EQ(readInto(line, b.data, 312), 0);
    EXPECT_EQ(line.getLineWeightRaw(), 5);
    EXPECT_EQ(line.getSequence(), 3);
    EXPECT_EQ(line.getLineStyleRaw(), -1);
    EXPECT_TRUE(line.isColorByLayer());
    EXPECT_TRUE(line.getFlagA(1));
    EXPECT_TRUE(line.getFlagA7());
    EXPECT_TRUE(line.getLineFlag(0));
    EXPECT_DOUBLE_EQ(line.getLength(), 4.0);
}

TEST(LineRecord, LegacyUtilityKindWithoutClassGivesNoRecord)
{
    for (int kind : {9, 10, 13, 77}) {
        qvtest::DiagnosticsCapture capture;
        Bytes b;
        b.segment(0, 0, 1, 0, 4).zeros(2);
        b.i16(0);                         // sequence, 16 bits
        b.u8(255);                        // line style, 8 bits
        b.u8(0).u8(1).u8(2).u8(3).u8(0);  // flagged colour with its pad byte
        b.i32(0);                         // legacy word
        b.u8(1).u8(0);                    // weight and layer, 8 bits each
        b.u8(0).u8(0);                    // legacy flag byte, byte skipped below 913
        b.u8(static_cast<int>(kind)).i32(1); // kind byte and a non-zero value
        b.i32(0);                         // the word of files before 404
        b.zeros(2).u8(0);
        b.i16(0).i16(0);
        Line line;
        ASSERT_EQ(readInto(line, b.data, 402), 0) << kind;
        EXPECT_EQ(line.getUtility(), nullptr) << kind;
        EXPECT_EQ(line.getUtilityType(), 0) << kind;
        bool reported = false;
        for (const MessageRecord& record : capture.records())
            reported = reported || record.mCode == static_cast<int32_t>(CADObject::msgUnknownUtilityKind);
        EXPECT_TRUE(reported) << kind;
    }
}

TEST(LineRecord, HugePlainLengthOfOlderFilesIsCapped)
{
    Line line(Segment2D(Location(0, 0), Direction2D(1.0, 0.0, 3.0e9)));
    const std::vector<unsigned char> bytes = bytesOf(line, 1536);
    Line back;
    readInto(back, bytes, 1536);
    EXPECT_DOUBLE_EQ(back.getLength(), 32766.0);

    Line current;
    readInto(current, bytesOf(line), baseIOStream::currentVersion);
    EXPECT_DOUBLE_EQ(current.getLength(), 3.0e9);
}

TEST(LineRecord, SpecialLineWithMissingValueTakesTheFloorDefaults)
{
    Line line(segmentFrom(0, 0, 10, 0));
    line.setFlagA(2, true);
    line.setLengthA(40);
    line.setLengthB(0);
    Line back;
    readInto(back, bytesOf(line), baseIOStream::currentVersion);
    EXPECT_EQ(back.getLengthA(), Line::floorDefaultValue);
    EXPECT_EQ(back.getLengthB(), Line::floorDefaultValue);

    line.setLengthB(12);
    Line kept;
    readInto(kept, bytesOf(line), baseIOStream::currentVersion);
    EXPECT_EQ(kept.getLengthA(), 40);
    EXPECT_EQ(kept.getLengthB(), 12);
}

TEST(LineRecord, GableLineOfOldFilesComesFromLayerEight)
{
    Bytes b;
    b.segment(0, 0, 1, 0, 4);
    b.i32(0).i16(-1).u8(0).u8(1).u8(2).u8(3).u8(0).i16(1);
    b.i16(8);            // layer, 16 bits before 965
    b.u8(0x00).u8(0x20); // legacy flag byte, second flag byte
    b.u8(0).i32(0);      // no utility record
    b.zeros(2).u8(0);
    b.i16(0).i16(0).u8(0);
    b.u8(0); // no owner-data record
    Line line;
    EXPECT_EQ(readInto(line, b.data, 945), 0);
    EXPECT_TRUE(IsGableLine(&line));
    EXPECT_EQ(line.getDefaultLayer(), 8);
}

TEST(LineRecord, OldArcRecordIsReadAsItsChordAndSavedAsALine)
{
    Line chord(segmentFrom(0, 0, 6, 8));
    memoryBufferIOStream stream;
    stream.write2(static_cast<int16_t>(arcc_v11::recordTypeId));
    chord.write(stream);
    Bytes arc;
    arc.f64(1).f64(2).f64(3).f64(4).f64(5).f64(6).f64(7).f64(8).segment(0, 0, 1, 0, 1).u8(0);
    stream.writeBytes(arc.data.data(), static_cast<uint32_t>(arc.data.size()));
    stream.seek(0);

    std::unique_ptr<lobject> object(readObject(stream, false));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(stream.tell(), stream.size()) << "the arc data is read and dropped";
    auto* line = dynamic_cast<Line*>(object.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->which(), Line::typeId);
    EXPECT_DOUBLE_EQ(line->getLength(), 10.0);

    std::unique_ptr<lobject> copied(line->copy());
    EXPECT_EQ(typeid(*copied), typeid(Line));
}

TEST(LineRecord, OwnerDataRecordThatIsNotAUtilityIsABadRecord)
{
    Bytes b;
    b.segment(0, 0, 1, 0, 4);
    b.i32(0).i16(-1).u8(0).u8(1).u8(2).u8(3).u8(0).i16(1).i32(0);
    b.u8(0x00).u8(0x20);
    b.u8(0).i32(0); // no legacy utility
    b.zeros(2).u8(0);
    b.i16(0).i16(0).u8(0);
    b.u8(1).i16(0xABCD).i16(Line::typeId); // an owner-data record that is a Line
    qvtest::DiagnosticsCapture capture;
    Line line;
    memoryBufferIOStream stream(1000);
    stream.assign(b.data.data(), static_cast<uint32_t>(b.data.size()));
    EXPECT_THROW(line.read(stream), baseIOStream::exception);
    EXPECT_EQ(line.getUtility(), nullptr);
}

TEST(LineRecord, DamagedRecordsEndWithAStreamErrorNeverACrash)
{
    Line line(segmentFrom(0, 0, 10, 0));
    line.ensureEndData(nullptr);
    const std::vector<unsigned char> bytes = bytesOf(line);
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        std::vector<unsigned char> shortBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        Line back;
        memoryBufferIOStream stream;
        stream.assign(shortBytes.data(), static_cast<uint32_t>(shortBytes.size()));
        EXPECT_THROW(back.read(stream), baseIOStream::exception) << cut;
    }
}
