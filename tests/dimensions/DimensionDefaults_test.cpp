// The dimension base and the dimension defaults record: construction by unit
// system, the plan-following values, the record at the current version byte
// for byte, the older record forms, and the old option words.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Text/fontObj.h"
#include "dimensions/Dimension.h"
#include "dimensions/DimensionDefaults.h"
#include "document/plan.h"
#include "geometry/DraftUnits.h"
#include "geometry/LengthFormat.h"
#include "geometry/unitConv.h"
#include "objectmodel/baseIOStream.h"

#include "../document/PlanTestDoubles.h"

namespace
{
std::vector<unsigned char> bytesOf(const DimensionDefaults& record, int32_t version = baseIOStream::currentVersion)
{
    memoryBufferIOStream stream(version);
    record.write(stream);
    return stream.getData();
}

// Reads the bytes at a version; answers the bytes left over.
int64_t readInto(DimensionDefaults& record, const std::vector<unsigned char>& bytes, int32_t version)
{
    memoryBufferIOStream stream(version);
    stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    record.read(stream);
    return stream.size() - stream.tell();
}

std::vector<unsigned char> formatBytes(const LengthFormat& format, int32_t version)
{
    memoryBufferIOStream stream(version);
    format.write(stream);
    return stream.getData();
}

// A record with a distinct value in every field.
DimensionDefaults markedRecord()
{
    DimensionDefaults record;
    record.setStoredLayer(17);
    record.setStyleByte(6);
    record.setStyleValue(321);
    record.setColor(nullptr, colorInfo(rgbColor(10, 20, 30), true));
    LengthFormat primary;
    primary.precision = 2;
    primary.primaryUnit = "m";
    primary.groupSeparator = ".";
    primary.dashBetweenUnits = true;
    record.setPrimaryFormat(primary);
    LengthFormat secondary;
    secondary.denominator = 32;
    secondary.secondaryUnit = "cm";
    record.setSecondaryFormat(secondary);
    record.setShowSecondary(true);
    record.setTextPosition(2);
    record.setShowRoundingSign(true);
    record.setShowApproxSign(true);
    record.setPrimaryFollowsPlan(3);
    record.setSecondaryFollowsPlan(4);
    record.setSignsFollowPlan(5);
    for (int32_t i = 0; i < DimensionDefaults::valueCount; ++i)
        record.setValue(i, 1.25 * (i + 1));
    record.setFlag(0, 0);
    record.setFlag(1, 1);
    record.setFont(fontObj("Courier New", true, false, true, false, 2));
    return record;
}

void expectSameRecord(const DimensionDefaults& a, const DimensionDefaults& b)
{
    EXPECT_EQ(a.getStoredLayer(), b.getStoredLayer());
    EXPECT_EQ(a.getStyleByte(), b.getStyleByte());
    EXPECT_EQ(a.getStyleValue(), b.getStyleValue());
    EXPECT_EQ(a.storedColor(), b.storedColor());
    EXPECT_EQ(a.primaryFormat(), b.primaryFormat());
    EXPECT_EQ(a.secondaryFormat(), b.secondaryFormat());
    EXPECT_EQ(a.getShowSecondary(nullptr), b.getShowSecondary(nullptr));
    EXPECT_EQ(a.getTextPosition(nullptr), b.getTextPosition(nullptr));
    EXPECT_EQ(a.getShowRoundingSign(nullptr), b.getShowRoundingSign(nullptr));
    EXPECT_EQ(a.getShowApproxSign(nullptr), b.getShowApproxSign(nullptr));
    EXPECT_EQ(a.getPrimaryFollowsPlan(), b.getPrimaryFollowsPlan());
    EXPECT_EQ(a.getSecondaryFollowsPlan(), b.getSecondaryFollowsPlan());
    EXPECT_EQ(a.getSignsFollowPlan(), b.getSignsFollowPlan());
    for (int32_t i = 0; i < DimensionDefaults::valueCount; ++i)
        EXPECT_EQ(a.getValue(i), b.getValue(i)) << i;
    for (int32_t i = 0; i < DimensionDefaults::flagCount; ++i)
        EXPECT_EQ(a.getFlag(i), b.getFlag(i)) << i;
    EXPECT_TRUE(a.getFont().sameFont(b.getFont()));
    EXPECT_EQ(a.getFont().getCharSet(), b.getFont().getCharSet());
}
} // namespace

TEST(DimensionDefaults, ConstructionFollowsTheUnitSystem)
{
    struct Case {
        bool metric;
        int16_t markSize;
        double factor;
        const char* primaryUnit;
        bool primaryTwoUnits;
    };
    for (const Case& item : {Case{false, 80, 1.0, "'", true}, Case{true, 125, 2.5, "mm", false}}) {
        DraftUnitsScope units(item.metric);
        const DimensionDefaults record;
        EXPECT_EQ(record.getStyleByte(), 0) << item.metric;
        EXPECT_EQ(record.getStyleValue(), item.markSize) << item.metric;
        EXPECT_FALSE(record.storedColor().useDefault) << "the record's colour is its own";
        EXPECT_EQ(record.getStoredLayer(), -1);
        EXPECT_EQ(record.getDefaultLayer(), -1);
        EXPECT_EQ(record.getPrimaryFollowsPlan() + record.getSecondaryFollowsPlan() + record.getSignsFollowPlan(), 0);
        EXPECT_DOUBLE_EQ(record.getExtensionGap(), 3.0 * item.factor);
        EXPECT_DOUBLE_EQ(record.getExtensionOvershoot(), 3.0 * item.factor);
        EXPECT_DOUBLE_EQ(record.getExtensionLength(), 3.0 * item.factor);
        EXPECT_DOUBLE_EQ(record.getLineOffset(), 12.0 * item.factor);
        EXPECT_TRUE(record.getExtendToObject());
        EXPECT_FALSE(record.getHoldLineOffset());
        EXPECT_TRUE(record.getFont().sameFont(*defaultFontObject()));
        EXPECT_TRUE(record.hasFont());

        const LengthFormat& primary = record.primaryFormat();
        EXPECT_EQ(primary.primaryUnit, item.primaryUnit) << item.metric;
        EXPECT_EQ(primary.twoUnits, item.primaryTwoUnits) << item.metric;
        EXPECT_FALSE(primary.showLeadingZero);
        EXPECT_FALSE(primary.showTrailingZeros);
        EXPECT_EQ(record.secondaryFormat().primaryUnit, "mm") << "the second number is in millimetres";
    }
}

TEST(DimensionDefaults, UnitPresetsGiveTheirFormats)
{
    const LengthFormat imperial = DimensionDefaults::imperialMainFormat();
    EXPECT_EQ(imperial.precision, 4);
    EXPECT_EQ(imperial.denominator, 16);
    EXPECT_EQ(imperial.primaryUnit, "'");
    EXPECT_EQ(imperial.secondaryUnit, "\"");
    EXPECT_TRUE(imperial.showFractions && imperial.twoUnits && imperial.fractionsOnly && imperial.showUnitMark);
    EXPECT_FALSE(imperial.fixedDecimals || imperial.groupThousands || imperial.dashBetweenUnits);
    EXPECT_EQ(imperial.groupSeparator, LengthFormat().groupSeparator) << "the application's separator";
    
    const LengthFormat mm = DimensionDefaults::millimetreFormat();
    EXPECT_EQ(mm.precision, 0);
    EXPECT_EQ(mm.denominator, 10);
    EXPECT_EQ(mm.primaryUnit, "mm");
    EXPECT_EQ(mm.secondaryUnit, "");
    EXPECT_TRUE(mm.fixedDecimals && mm.groupThousands);
    EXPECT_FALSE(mm.showFractions || mm.twoUnits || mm.fractionsOnly || mm.showUnitMark);
    EXPECT_EQ(mm.groupSeparator, " ");
}

TEST(DimensionDefaults, CopyAndAssignmentOwnTheirFont)
{
    const DimensionDefaults original = markedRecord();
    DimensionDefaults copy(original);
    expectSameRecord(copy, original);
    copy.setFont(fontObj("Times", false, true, false, false, 0));
    EXPECT_EQ(original.getFont().getFace(), "Courier New") << "the copy has a font of its own";

    DimensionDefaults assigned;
    assigned = original;
    expectSameRecord(assigned, original);
    assigned.setFont(fontObj("Times", false, true, false, false, 0));
    EXPECT_EQ(original.getFont().getFace(), "Courier New");
    assigned = assigned;
    EXPECT_EQ(assigned.getFont().getFace(), "Times") << "self-assignment keeps the record";
}

TEST(DimensionDefaults, IndexedValuesAndFlagsNameTheFields)
{
    DimensionDefaults record;
    record.setValue(0, 1.0);
    record.setValue(1, 2.0);
    record.setValue(2, 3.0);
    record.setValue(3, 4.0);
    record.setValue(4, 99.0);
    record.setValue(-1, 99.0);
    EXPECT_EQ(record.getExtensionGap(), 1.0);
    EXPECT_EQ(record.getExtensionOvershoot(), 2.0);
    EXPECT_EQ(record.getExtensionLength(), 3.0);
    EXPECT_EQ(record.getLineOffset(), 4.0);
    EXPECT_EQ(record.getValue(4), 0.0);
    EXPECT_EQ(record.getValue(-1), 0.0);
    record.setFlag(0, 0);
    record.setFlag(1, 1);
    record.setFlag(2, 1);
    EXPECT_FALSE(record.getExtendToObject());
    EXPECT_TRUE(record.getHoldLineOffset());
    EXPECT_EQ(record.getFlag(2), 0);
}

TEST(DimensionDefaults, CurrentRecordLayoutAndRoundTrip)
{
    const DimensionDefaults record = markedRecord();
    const std::vector<unsigned char> bytes = bytesOf(record);

    // The layout, field by field.
    memoryBufferIOStream expected;
    expected.write4(17).write1(6).write2(321);
    expected.write1(1).write1(10).write1(20).write1(30);
    const std::vector<unsigned char> primary = formatBytes(record.primaryFormat(), baseIOStream::currentVersion);
    const std::vector<unsigned char> secondary = formatBytes(record.secondaryFormat(), baseIOStream::currentVersion);
    expected.writeBytes(primary.data(), static_cast<uint32_t>(primary.size()));
    expected.writeBytes(secondary.data(), static_cast<uint32_t>(secondary.size()));
    expected.write1(1).write4(2).write1(1).write1(1).write1(3).write1(4).write1(5);
    expected.write8(1.25).write8(2.5).write8(3.75).write1(0).write8(5.0).write1(1);
    record.getFont().write(expected);
    EXPECT_EQ(bytes, expected.getData());

    DimensionDefaults back;
    EXPECT_EQ(readInto(back, bytes, baseIOStream::currentVersion), 0);
    expectSameRecord(back, record);
    EXPECT_EQ(bytesOf(back), bytes) << "byte for byte";
}

TEST(DimensionDefaults, ACutShortRecordStopsTheReader)
{
    const std::vector<unsigned char> bytes = bytesOf(markedRecord());
    for (size_t keep : {size_t{0}, size_t{5}, bytes.size() / 2, bytes.size() - 1}) {
        const std::vector<unsigned char> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        DimensionDefaults record;
        EXPECT_ANY_THROW(readInto(record, part, baseIOStream::currentVersion)) << keep;
    }
}

// Records of older versions, built field by field in the order those files
// have them.
TEST(DimensionDefaults, OlderRecordForms)
{
    DraftUnitsScope units(false);
    const DimensionDefaults fresh;
    LengthFormat primary;
    primary.precision = 1;
    primary.primaryUnit = "yd";
    LengthFormat secondary;
    secondary.precision = 5;
    secondary.primaryUnit = "km";
    const fontObj font("Verdana", false, false, false, true, 3);

    struct Case {
        int32_t version;
        bool layerFirst;   // layer id in the Dimension part (else after it)
        bool formatsInBase;
        bool textPosition; // text position present
        bool extensions;   // extension values and font present
        bool signs;        // the two signs present
        bool spareBytes;
        bool signsFollow;
    };
    const Case cases[] = {
        {1431, false, false, false, false, false, false, false},
        {1440, false, false, false, false, false, false, false},
        {1453, false, false, true, false, false, false, false},
        {1457, false, false, true, true, false, false, false},
        {1458, true, false, true, true, false, false, false},
        {1470, true, false, true, true, true, false, false},
        {1473, true, true, true, true, true, false, false},
        {1480, true, true, true, true, true, true, true},
        {1492, true, true, true, true, true, false, true},
    };
    for (const Case& item : cases) {
        const int32_t v = item.version;
        memoryBufferIOStream data(v);
        if (item.layerFirst)
            data.write4(23);
        data.write1(7).write2(400).write1(0).write1(9).write1(8).write1(7);
        auto writeFormats = [&]() {
            primary.write(data);
            secondary.write(data);
            data.write1(1);
        };
        if (item.formatsInBase) {
            writeFormats();
            data.write4(1).write1(1).write1(1).write1(2).write1(1);
        }
        if (item.spareBytes)
            data.write4(-1).write1(0xEE).write1(0xEE);
        if (item.signsFollow)
            data.write1(1);
        if (!item.layerFirst)
            data.write4(23);
        if (!item.formatsInBase && v >= 1436)
            writeFormats();
        if (item.textPosition && !item.formatsInBase)
            data.write4(1);
        if (item.extensions) {
            data.write8(0.5).write8(0.75).write8(1.5).write1(0).write8(9.0).write1(1);
            // The font record: face, style byte, and from 1464 the character set.
            data.writeString(font.getFace());
            data.write1(font.flags());
            if (v >= 1464)
                data.write1(font.getCharSet());
        }
        if (item.signs && !item.formatsInBase)
            data.write1(1).write1(1);

        DimensionDefaults record;
        EXPECT_EQ(readInto(record, data.getData(), v), 0) << v << ": the whole record is taken";
        EXPECT_EQ(record.getStoredLayer(), 23) << v;
        EXPECT_EQ(record.getStyleByte(), 7) << v;
        EXPECT_EQ(record.getStyleValue(), 400) << v;
        EXPECT_EQ(record.storedColor(), colorInfo(rgbColor(9, 8, 7), false)) << v;
        const bool hasFormats = v >= 1436;
        // A format of an older file carries the fields of its version; the
        // others keep the values the record had.
        auto formatAt = [v](const LengthFormat& written, const LengthFormat& before) {
            LengthFormat expected = before;
            const std::vector<unsigned char> bytes = formatBytes(written, v);
            memoryBufferIOStream in(v);
            in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
            expected.read(in);
            return expected;
        };
        EXPECT_EQ(record.primaryFormat(), hasFormats ? formatAt(primary, fresh.primaryFormat()) : fresh.primaryFormat())
            << v;
        EXPECT_EQ(record.secondaryFormat(),
                  hasFormats ? formatAt(secondary, fresh.secondaryFormat()) : fresh.secondaryFormat())
            << v;
        EXPECT_EQ(record.getShowSecondary(nullptr), hasFormats) << v;
        EXPECT_EQ(record.getTextPosition(nullptr), item.textPosition ? 1 : 0) << v;
        EXPECT_EQ(record.getExtensionGap(), item.extensions ? 0.5 : fresh.getExtensionGap()) << v;
        EXPECT_EQ(record.getLineOffset(), item.extensions ? 9.0 : fresh.getLineOffset()) << v;
        EXPECT_EQ(record.getExtendToObject(), !item.extensions) << v;
        EXPECT_EQ(record.getHoldLineOffset(), item.extensions) << v;
        EXPECT_EQ(record.getFont().getFace(), item.extensions ? "Verdana" : fresh.getFont().getFace()) << v;
        EXPECT_EQ(record.getShowRoundingSign(nullptr), item.signs) << v;
        EXPECT_EQ(record.getShowApproxSign(nullptr), item.signs) << v;
        EXPECT_EQ(record.getPrimaryFollowsPlan(), item.formatsInBase ? 2 : 0) << v;
        EXPECT_EQ(record.getSecondaryFollowsPlan(), item.formatsInBase ? 1 : 0) << v;
        EXPECT_EQ(record.getSignsFollowPlan(), item.signsFollow ? 1 : 0) << v;
    }
}

TEST(DimensionDefaults, RecordsBeforeTheFirstFormReadNothing)
{
    DimensionDefaults record = markedRecord();
    const std::vector<unsigned char> bytes{1, 2, 3, 4};
    EXPECT_EQ(readInto(record, bytes, 1430), 4);
    EXPECT_EQ(record.getStoredLayer(), -1) << "only the layer id changes";
    EXPECT_EQ(record.getStyleValue(), 321);
    EXPECT_EQ(record.getFont().getFace(), "Courier New");
}

TEST(DimensionDefaults, OldOptionWords)
{
    const unitConv& units = unitConv::instance();
    struct Case {
        uint32_t w0;
        uint32_t w1;
        int32_t denominator;
        int32_t precision;
        std::string unit;
        std::string subUnit;
        bool fractions;
        bool twoUnits;
        bool fixed;
    };
    const Case cases[] = {
        {0, 0, 1, 6, "'", "\"", true, true, false},
        {1u << 0, 0, 8, 6, "'", "\"", true, true, false},
        {1u << 16, 0, 16, 6, "'", "\"", true, true, false},
        {0, 1u << 7, 1, 4, "'", "", false, false, true},
        {0, 1u << 8, 1, 4, "'", "\"", false, true, true},
        {0, 1u << 0, 10, 0, units.getUnitName(1), "", false, false, true},
        {0, (1u << 0) | (1u << 11), 10, 0, units.getUnitName(2), "", false, false, true},
        {0, (1u << 0) | (1u << 12), 10, 3, units.getUnitName(2), "", false, false, true},
        {0, (1u << 0) | (1u << 13) | (1u << 11), 10, 3, units.getUnitName(4), "", false, false, true},
    };
    for (const Case& item : cases) {
        DimensionDefaults record;
        record.setFromLegacyFlags(item.w0, item.w1);
        const LengthFormat& format = record.primaryFormat();
        const std::string label = std::to_string(item.w0) + "/" + std::to_string(item.w1);
        EXPECT_EQ(format.denominator, item.denominator) << label;
        EXPECT_EQ(format.precision, item.precision) << label;
        EXPECT_EQ(format.primaryUnit, item.unit) << label;
        EXPECT_EQ(format.secondaryUnit, item.subUnit) << label;
        EXPECT_EQ(format.showFractions, item.fractions) << label;
        EXPECT_EQ(format.twoUnits, item.twoUnits) << label;
        EXPECT_EQ(format.fixedDecimals, item.fixed) << label;
        const bool metric = (item.w1 & 1u) != 0;
        EXPECT_EQ(format.groupThousands, metric) << label;
        EXPECT_EQ(format.showUnitMark, !metric) << label;
        EXPECT_EQ(format.reduceFractions, item.w0 != 1u) << label;
        EXPECT_EQ(record.secondaryFormat(), DimensionDefaults::millimetreFormat()) << label;
    }

    // The display flags, and the second number moving the text into the line.
    struct Flags {
        uint32_t w0;
        uint32_t w1;
        bool secondary;
        int32_t textPosition;
        bool rounding;
        bool approx;
        bool zeros;
    };
    for (const Flags& item : {Flags{1u << 1, 1u << 16, false, 1, true, false, false},
                              Flags{(1u << 1) | (1u << 2) | (1u << 3), 1u << 17, true, 0, false, true, false},
                              Flags{(1u << 1) | (1u << 2) | (1u << 3), 1u | (1u << 17), true, 1, false, true, false},
                              Flags{(1u << 2) | (1u << 18), 0, false, 0, false, false, true}}) {
        DimensionDefaults record;
        record.setFromLegacyFlags(item.w0, item.w1);
        EXPECT_EQ(record.getShowSecondary(nullptr), item.secondary) << item.w0;
        EXPECT_EQ(record.getTextPosition(nullptr), item.textPosition) << item.w0;
        EXPECT_EQ(record.getShowRoundingSign(nullptr), item.rounding) << item.w0;
        EXPECT_EQ(record.getShowApproxSign(nullptr), item.approx) << item.w0;
        EXPECT_EQ(record.primaryFormat().showLeadingZero, item.zeros) << item.w0;
    }

    DimensionDefaults fromBits;
    fromBits.updateFromOptionBits({1u << 16, 1u << 8, 0xFFFFFFFFu, 0xFFFFFFFFu});
    DimensionDefaults fromWords;
    fromWords.setFromLegacyFlags(1u << 16, 1u << 8);
    EXPECT_EQ(fromBits.primaryFormat(), fromWords.primaryFormat()) << "words 0 and 1 of the option bits";
}

// A plain Dimension follows its plan's style; the defaults record never does.
TEST(DimensionDefaults, PlanValuesAndFollowMarkers)
{
    qvtest::DefaultsDocument document;
    plan floor(&document);
    floor.setDimensionStyle(4, 96, rgbColor(10, 20, 30));

    Dimension dimension;
    EXPECT_EQ(dimension.getMarkStyle(nullptr), Dimension::followPlanStyle);
    EXPECT_EQ(dimension.getMarkSize(nullptr), Dimension::followPlanSize);
    EXPECT_EQ(dimension.getMarkStyle(&floor), 4);
    EXPECT_EQ(dimension.getMarkSize(&floor), 96);
    EXPECT_EQ(dimension.getColor(&floor), colorInfo(rgbColor(10, 20, 30), true));
    EXPECT_EQ(dimension.getArrowKind(&floor), 4) << "the arrow interface answers the same";

    dimension.setMarkStyle(&floor, 4);
    EXPECT_EQ(dimension.storedMarkStyle(), Dimension::followPlanStyle) << "the plan's style keeps following";
    dimension.setMarkStyle(&floor, 5);
    EXPECT_EQ(dimension.storedMarkStyle(), 5);
    dimension.setMarkSize(&floor, 96);
    EXPECT_TRUE(dimension.hasDefaultMarkSize());
    dimension.setMarkSize(nullptr, 0);
    EXPECT_TRUE(dimension.hasDefaultMarkSize()) << "without a plan the default is 0";
    dimension.setColor(&floor, colorInfo(rgbColor(10, 20, 30), false));
    EXPECT_TRUE(dimension.storedColor().useDefault) << "the plan's colour sets the flag";
    dimension.setColor(&floor, colorInfo(rgbColor(10, 20, 31), true));
    EXPECT_FALSE(dimension.storedColor().useDefault);

    floor.setDimensionStyle(8, 50, rgbColor(1, 1, 1));
    dimension.setMarkStyle(&floor, 8);
    EXPECT_EQ(dimension.getMarkStyle(&floor), 8);

    DimensionDefaults record;
    record.setMarkStyle(&floor, 8);
    record.setMarkSize(&floor, 50);
    record.setColor(&floor, colorInfo(rgbColor(1, 1, 1), false));
    EXPECT_EQ(record.storedMarkStyle(), 8) << "stored unchanged";
    EXPECT_EQ(record.storedMarkSize(), 50);
    EXPECT_FALSE(record.storedColor().useDefault);
    record.setStyleByte(Dimension::followPlanStyle);
    EXPECT_EQ(record.getMarkStyle(&floor), Dimension::followPlanStyle) << "a defaults record refers to no other";
    EXPECT_FALSE(record.showsArrowPanel());
}

TEST(DimensionDefaults, ADimensionRecordRoundTrips)
{
    Dimension dimension(3, 77, 0);
    dimension.setLayerId(5);
    dimension.setTextPosition(2);
    dimension.setSignsFollowPlan(1);
    memoryBufferIOStream out;
    dimension.write(out);

    Dimension back;
    memoryBufferIOStream in;
    in.assign(out.getData().data(), static_cast<uint32_t>(out.getData().size()));
    back.read(in);
    EXPECT_EQ(in.tell(), in.size());
    EXPECT_EQ(back.getLayerId(), 5);
    EXPECT_EQ(back.storedMarkStyle(), 3);
    EXPECT_EQ(back.storedMarkSize(), 77);
    EXPECT_FALSE(back.storedColor().useDefault);
    EXPECT_EQ(back.getTextPosition(nullptr), 2);
    EXPECT_EQ(back.getPrimaryFollowsPlan(), 0);
    EXPECT_EQ(back.getSignsFollowPlan(), 1);
}
