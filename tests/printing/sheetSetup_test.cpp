// The sheet setup records: the drawing scale, the line-weight resolution,
// the paper, the record of a sheet setup and of a printer setup.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "geometry/unitConv.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "printing/printerSetupInfo.h"
#include "printing/scaleInfo.h"
#include "printing/sheetSetup.h"

namespace
{
class SheetSetupTest : public ::testing::Test
{
protected:
    void SetUp() override { unitConv::instance().addBuiltIns(); }

    // The bytes written to a memory stream of the version.
    template <typename Record>
    static std::vector<uint8_t> bytesOf(const Record& record, int32_t version = baseIOStream::currentVersion)
    {
        memoryBufferIOStream out(version, baseIOStream::streamWrite);
        record.write(out);
        out.seek(0);
        std::vector<uint8_t> bytes(static_cast<size_t>(out.size()));
        if (!bytes.empty())
            out.read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return bytes;
    }

    static std::unique_ptr<memoryBufferIOStream> streamOver(const std::vector<uint8_t>& bytes, int32_t version)
    {
        auto in = std::make_unique<memoryBufferIOStream>(version, baseIOStream::streamUpdate);
        if (!bytes.empty())
            in->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        in->seek(0);
        return in;
    }
};

TEST_F(SheetSetupTest, DefaultScaleIsAQuarterInchToTheFoot)
{
    const scaleInfo scale;
    EXPECT_NEAR(scale.getRatio(), 1.0 / 48.0, 1e-12);

    scaleInfo same;
    same.setUnits("in", "in");
    same.setValue(1.0);
    EXPECT_DOUBLE_EQ(same.getRatio(), 1.0);

    // Units that do not convert take the value unchanged.
    scaleInfo unknown;
    unknown.setUnits("furlong-ish", "ft");
    unknown.setValue(0.5);
    unknown.setDivisor(2.0);
    EXPECT_DOUBLE_EQ(unknown.getRatio(), 0.25);
}

TEST_F(SheetSetupTest, ScaleIgnoresValuesThatAreNotPositiveAndSetsRatios)
{
    scaleInfo scale;
    scale.setValue(0.0);
    scale.setValue(-3.0);
    scale.setDivisor(0.0);
    EXPECT_DOUBLE_EQ(scale.getValue(), 0.25);
    EXPECT_DOUBLE_EQ(scale.getDivisor(), 1.0);

    scale.setRatio(1.0 / 96.0);
    EXPECT_NEAR(scale.getRatio(), 1.0 / 96.0, 1e-12);
    EXPECT_NEAR(scale.getValue(), 0.125, 1e-12);
    EXPECT_EQ(scale.getDivisorUnit(), "ft");
    scale.setRatio(-1.0);
    EXPECT_NEAR(scale.getRatio(), 1.0 / 96.0, 1e-12);
}

TEST_F(SheetSetupTest, DotScaleGivesDotsPerInchWithItsFallback)
{
    const dotScaleInfo defaults;
    EXPECT_NEAR(defaults.getDotsPerUnit(), 2540.0, 1e-9);

    dotScaleInfo perInch;
    perInch.setDots(300.0, "in");
    EXPECT_NEAR(perInch.getDotsPerUnit(), 300.0, 1e-9);

    dotScaleInfo unknown;
    unknown.setDots(100.0, "no such unit");
    EXPECT_DOUBLE_EQ(unknown.getDotsPerUnit(), dotScaleInfo::fallbackDotsPerInch);
}

TEST_F(SheetSetupTest, PaperRectangleTurnsInLandscapeAndGoodMeansAPaperWidth)
{
    sheetSetup sheet;
    EXPECT_FALSE(sheet.isGood());
    sheet.setPaper(paperSize{216.0, 279.4, 1, "Letter"});
    EXPECT_TRUE(sheet.isGood());
    DoubleRect r = sheet.getPaperRectInches();
    EXPECT_NEAR(r.right, 8.5039, 1e-3);
    EXPECT_NEAR(r.bottom, 11.0, 1e-9);
    sheet.setLandscape(true);
    r = sheet.getPaperRectInches();
    EXPECT_NEAR(r.right, 11.0, 1e-9);
    EXPECT_NEAR(r.bottom, 8.5039, 1e-3);
}

TEST_F(SheetSetupTest, LineWeightBecomesAPlanLength)
{
    sheetSetup sheet;
    sheet.getDotScale().setDots(300.0, "in");
    // One dot at 1/48: 48 / 300 plan inches; an explicit ratio overrides.
    EXPECT_NEAR(sheet.lineWeightToPlan(1.0), 48.0 / 300.0, 1e-12);
    EXPECT_NEAR(sheet.lineWeightToPlan(-6.0, 0.5), 6.0 / 150.0, 1e-12);
}

TEST_F(SheetSetupTest, RecordHoldsTheNineGroupsInOrder)
{
    sheetSetup sheet;
    sheet.setPaper(paperSize{8.5, 11.0, 0, "Letter"});
    sheet.setLandscape(true);
    const std::vector<uint8_t> bytes = bytesOf(sheet);

    // 8 doubles, the paper (two doubles, a byte, "Letter"), four bytes, the
    // scale (two doubles, "in", "ft") and the dot scale (a double, "mm").
    const size_t expected = 64 + (16 + 1 + 4 + 7) + 4 + (16 + 4 + 3 + 4 + 3) + (8 + 4 + 3);
    ASSERT_EQ(bytes.size(), expected);
    double paperWidth = 0.0;
    std::memcpy(&paperWidth, bytes.data() + 64, 8);
    EXPECT_DOUBLE_EQ(paperWidth, 8.5);
    EXPECT_EQ(bytes[64 + 16], 0); // metric byte
    const size_t flags = 64 + 28;
    EXPECT_EQ(bytes[flags], 1);     // landscape
    EXPECT_EQ(bytes[flags + 1], 0); // printer landscape
    EXPECT_EQ(bytes[flags + 2], 1); // show sheet
    EXPECT_EQ(bytes[flags + 3], 1); // show pages
    double scaleValue = 0.0;
    std::memcpy(&scaleValue, bytes.data() + flags + 4, 8);
    EXPECT_DOUBLE_EQ(scaleValue, 0.25);

    sheetSetup back;
    auto in = streamOver(bytes, baseIOStream::currentVersion);
    back.read(*in);
    EXPECT_EQ(bytesOf(back), bytes);
    EXPECT_TRUE(back.isLandscape());
    EXPECT_EQ(back.getPaper().name, "Letter");
}

TEST_F(SheetSetupTest, OlderRecordsLackTheScaleGroups)
{
    sheetSetup sheet;
    sheet.setPaper(paperSize{11.0, 17.0, 0, "Tabloid"});
    sheet.getScale().setValue(1.0);
    sheet.getDotScale().setDots(600.0, "in");
    const std::vector<uint8_t> full = bytesOf(sheet);
    const size_t withoutScales = 64 + (16 + 1 + 4 + 8) + 4;
    const size_t withoutDots = withoutScales + (16 + 4 + 3 + 4 + 3);

    struct Case
    {
        int32_t version;
        size_t bytesRead;
        double scaleValue;
        double dots;
    };
    for (const Case& c : {Case{998, withoutScales, 0.25, 100.0}, Case{1012, withoutDots, 1.0, 100.0},
                          Case{1013, full.size(), 1.0, 600.0}}) {
        SCOPED_TRACE(c.version);
        auto in = streamOver(full, c.version);
        sheetSetup back;
        back.read(*in);
        EXPECT_EQ(static_cast<size_t>(in->tell()), c.bytesRead);
        EXPECT_DOUBLE_EQ(back.getScale().getValue(), c.scaleValue);
        EXPECT_DOUBLE_EQ(back.getDotScale().getDots(), c.dots);
        EXPECT_EQ(back.getPaper().name, "Tabloid");
    }
}

TEST_F(SheetSetupTest, ShortRecordLeavesTheSheetWhole)
{
    sheetSetup sheet;
    sheet.setPaper(paperSize{24.0, 36.0, 0, "ARCH D"});
    std::vector<uint8_t> bytes = bytesOf(sheet);
    bytes.resize(bytes.size() - 5);

    sheetSetup target;
    target.setPaper(paperSize{8.5, 11.0, 0, "Letter"});
    auto in = streamOver(bytes, baseIOStream::currentVersion);
    EXPECT_THROW(target.read(*in), baseIOStream::exception);
    EXPECT_EQ(target.getPaper().name, "Letter");
    EXPECT_DOUBLE_EQ(target.getPaper().width, 8.5);
}

TEST_F(SheetSetupTest, PrinterSetupRoundTripsThroughTheFactory)
{
    printerSetupInfo setup;
    setup.setDevMode({1, 2, 3, 4, 5});
    setup.setDevNames({9, 8});
    memoryBufferIOStream out(baseIOStream::currentVersion, baseIOStream::streamUpdate);
    writeObject(setup, out);
    out.seek(0);
    std::unique_ptr<lobject> back(readObject(out));
    auto* read = dynamic_cast<printerSetupInfo*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getDevMode(), (printerSetupInfo::Block{1, 2, 3, 4, 5}));
    EXPECT_EQ(read->getDevNames(), (printerSetupInfo::Block{9, 8}));

    read->clear();
    EXPECT_TRUE(read->isEmpty());
    // An empty record: two zero sizes after the base part.
    EXPECT_EQ(bytesOf(*read), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SheetSetupTest, PrinterSetupRefusesBlockSizesBeyondTheData)
{
    // A device-mode size far beyond the bytes that follow.
    const std::vector<uint8_t> bytes{0x00, 0x00, 0x00, 0x40, 1, 2, 3};
    auto in = streamOver(bytes, baseIOStream::currentVersion);
    printerSetupInfo setup;
    setup.setDevMode({7});
    EXPECT_THROW(setup.read(*in), baseIOStream::exception);
    EXPECT_EQ(setup.getDevMode(), printerSetupInfo::Block{7});
}
} // namespace
