// The platform edge record that lines of platform outlines carry: its rim
// height profile and values, written with the line and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CadTestSupport.h"
#include "cad/Line.h"
#include "cad/LineOwnerData.h"
#include "objectmodel/baseIOStream.h"

namespace
{
platEd::EdgeRef rimSegment(int32_t kind, double from, double to, double h0, double h1)
{
    platEd::EdgeRef segment;
    segment.kind = kind;
    segment.startDistance = from;
    segment.endDistance = to;
    segment.startHeight = h0;
    segment.endHeight = h1;
    segment.firstLayer = 0;
    segment.lastLayer = 10;
    segment.sourceType = 50;
    segment.markers = 0x25;
    return segment;
}

std::vector<unsigned char> lineBytes(const Line& line)
{
    return cadtest::bytesOf(line);
}
} // namespace

TEST(PlatformEdgeRecord, RoundTripsByteForByteWithItsLine)
{
    Line line(Segment2D(Location(0, 0), Location(144, 0)));
    auto* edge = new platEd();
    edge->edgeRefs = {rimSegment(3, 0.0, 60.0, 96.0, 120.5), rimSegment(1, 60.0, 144.0, 120.5, 120.5)};
    edge->flagA = 0x31;
    edge->flagB = 0x02;
    edge->valueA = 1;
    edge->valueB = 72;
    edge->refA = 4;
    edge->refB = -1;
    edge->measure = 18.25;
    edge->setValue(7);
    line.setUtility(edge);

    const std::vector<unsigned char> first = lineBytes(line);
    Line back;
    EXPECT_EQ(cadtest::readInto(back, first, baseIOStream::currentVersion), 0) << "the whole record is read";
    const platEd* read = back.getPlatEd();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getUtilityOwner(), &back);
    ASSERT_EQ(read->edgeRefs.size(), 2u);
    EXPECT_EQ(read->edgeRefs[0].kind, 3);
    EXPECT_EQ(read->edgeRefs[0].endHeight, 120.5);
    EXPECT_EQ(read->edgeRefs[1].startDistance, 60.0);
    EXPECT_EQ(read->edgeRefs[1].lastLayer, 10);
    EXPECT_EQ(read->edgeRefs[1].markers, 0x25);
    EXPECT_EQ(read->flagA, 0x31);
    EXPECT_EQ(read->valueB, 72);
    EXPECT_EQ(read->refA, 4);
    EXPECT_EQ(read->measure, 18.25);
    EXPECT_EQ(read->getValue(), 7);
    EXPECT_EQ(lineBytes(back), first) << "written again byte for byte";

    // A copy carries the profile too.
    std::unique_ptr<lobject> copied(edge->copy());
    EXPECT_EQ(cadtest::bytesOf(*copied), cadtest::bytesOf(*edge));
}

TEST(PlatformEdgeRecord, DamagedRecordsAreRefused)
{
    platEd edge;
    edge.edgeRefs = {rimSegment(1, 0.0, 10.0, 96.0, 96.0)};
    const std::vector<unsigned char> good = cadtest::bytesOf(edge);
    // The utility part comes first, then the form version and the count.
    const size_t ownFields = 2 + 4 + 1 + 1 + 2 + 2 + 4 + 4 + 8 + 4;
    const size_t utilityBytes = cadtest::bytesOf(platEd()).size() - ownFields;
    ASSERT_EQ(good[utilityBytes], platEd::formVersion);
    ASSERT_EQ(good[utilityBytes + 2], 1);

    struct Case
    {
        const char* label;
        size_t offset;
        std::vector<unsigned char> patch;
    };
    for (const Case& c : {Case{"count far beyond the data", utilityBytes + 2, {0xff, 0xff, 0xff, 0x0f}},
                          Case{"negative count", utilityBytes + 2, {0xff, 0xff, 0xff, 0xff}},
                          Case{"unknown form", utilityBytes, {0x09, 0x00}}}) {
        std::vector<unsigned char> bytes = good;
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        platEd back;
        EXPECT_THROW(cadtest::readInto(back, bytes, baseIOStream::currentVersion), baseIOStream::exception)
            << c.label;
    }
    std::vector<unsigned char> cut(good.begin(), good.end() - 5);
    platEd back;
    EXPECT_THROW(cadtest::readInto(back, cut, baseIOStream::currentVersion), baseIOStream::exception) << "cut short";
}

TEST(PlatformEdgeRecord, OlderRimSegmentForms)
{
    // Before 900 the kind, source type and layers are single bytes, a pad
    // byte follows the kind before 1204, there is no source reference before
    // 1417, a kind of 100 is empty before 1203 and a source type of 31 means
    // a roof; before 300 four unused bytes precede the layers and before
    // 165 the markers are cleared.
    struct Case
    {
        int32_t version;
        int32_t kind;
        int16_t sourceType;
        uint8_t markers;
    };
    for (const Case& c : {Case{299, 0, 50, 0x05}, Case{160, 0, 50, 0}}) {
        cadtest::Bytes stored;
        stored.u8(100).u8(0).u8(0x05).u8(31).f64(96).f64(100).f64(0).f64(48);
        if (c.version < 300)
            stored.zeros(4);
        stored.u8(1).u8(3);
        memoryBufferIOStream stream(c.version);
        stream.assign(stored.data.data(), static_cast<uint32_t>(stored.data.size()));
        platEd::EdgeRef segment;
        segment.read(stream);
        SCOPED_TRACE(c.version);
        EXPECT_EQ(stream.tell(), stream.size());
        EXPECT_EQ(segment.kind, c.kind);
        EXPECT_EQ(segment.sourceType, c.sourceType);
        EXPECT_EQ(segment.markers, c.markers);
        EXPECT_EQ(segment.endHeight, 100.0);
        EXPECT_EQ(segment.endDistance, 48.0);
        EXPECT_EQ(segment.firstLayer, 1);
        EXPECT_EQ(segment.lastLayer, 3);
    }
    // Between 1204 and 1416: two-byte fields, no pad, no source reference.
    cadtest::Bytes stored;
    stored.i16(2).u8(0xff).i16(52).f64(1).f64(2).f64(3).f64(4).i16(0).i16(10);
    memoryBufferIOStream stream(1300);
    stream.assign(stored.data.data(), static_cast<uint32_t>(stored.data.size()));
    platEd::EdgeRef segment;
    segment.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(segment.kind, 2);
    EXPECT_EQ(segment.markers, 0x3f) << "bits 6 and 7 are dropped";
    EXPECT_EQ(segment.sourceType, 52);
    EXPECT_EQ(segment.lastLayer, 10);
}
