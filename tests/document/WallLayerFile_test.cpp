#include "document/WallLayerFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
namespace fs = std::filesystem;

std::string writeFile(const std::string& folder, const std::string& name, const std::string& content)
{
    const fs::path path = qvtest::freshFolder(folder) / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return path.string();
}

bool reported(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    for (const MessageRecord& r : capture.records()) {
        if (r.mCode == code)
            return true;
    }
    return false;
}

fs::path sourceDataFolder()
{
    return qvtest::sourceRoot() / "data";
}
} // namespace

TEST(WallLayerFile, TextFormatAReadsBlocksWithCommentsAndBlankSeparatedNames)
{
    DraftUnitsScope units(false);
    const std::string path = writeFile("wl_a", "a.dat",
                                       "  wall lines   ; header comment\r\n"
                                       "\n"
                                       "Outer Siding Wall   2   1\r\n"
                                       "   16   3   65535   2   255   7   4   99   ; extra field ignored\n"
                                       "  112  70   0   0   1   0   255\n"
                                       "Plain  1  0\n"
                                       "  8  1  1  1  1  1  1\n");
    qvtest::DiagnosticsCapture capture;
    const WallLayerFile::Result r = WallLayerFile::read(path, 65);
    EXPECT_EQ(r.format, WallLayerFile::Format::textA);
    EXPECT_EQ(r.messageCode, 0);
    ASSERT_EQ(r.wallTypes.size(), 2u);
    const auto& t = r.wallTypes[0];
    EXPECT_EQ(t.name, "Outer Siding Wall");
    EXPECT_EQ(t.mainLayer, 1);
    ASSERT_EQ(t.layers.size(), 2u);
    EXPECT_DOUBLE_EQ(t.layers[0].thickness, 0.5);
    EXPECT_EQ(t.layers[0].material, 3);
    EXPECT_EQ(t.layers[0].lineStyle, -1);
    EXPECT_EQ(t.layers[0].lineWeight, 2);
    EXPECT_EQ(t.layers[0].lineColour.paletteIndex, 255);
    EXPECT_EQ(t.layers[0].lineColour.defaultFlag, 1);
    EXPECT_EQ(t.layers[0].fillPattern, 7);
    EXPECT_EQ(t.layers[0].fillColour.paletteIndex, 4);
    EXPECT_EQ(t.layers[0].fillColour.defaultFlag, 0);
    // A material past the plan's table becomes material 0.
    EXPECT_EQ(t.layers[1].material, 0);
    EXPECT_DOUBLE_EQ(t.layers[1].thickness, 3.5);
    EXPECT_EQ(r.wallTypes[1].name, "Plain");
    EXPECT_FALSE(reported(capture, WallLayerFile::codeBadLine));
}

TEST(WallLayerFile, MetricThicknessIsInHalfMillimetres)
{
    DraftUnitsScope units(true);
    const std::string path = writeFile("wl_m", "m.dat", "Wall Lines\nT  1  0\n  180  0  0  0  255  0  255\n");
    const WallLayerFile::Result r = WallLayerFile::read(path, 65);
    ASSERT_EQ(r.wallTypes.size(), 1u);
    EXPECT_DOUBLE_EQ(r.wallTypes[0].layers[0].thickness, 9.0);
}

TEST(WallLayerFile, TextFormatBCarriesColourBytes)
{
    DraftUnitsScope units(false);
    const std::string path = writeFile("wl_b", "b.dat",
                                       "V  2\nWall Lines\nBrick  1  0\n"
                                       "  64  2  0  1  5   0  200  100  50   1  0  0  0\n");
    const WallLayerFile::Result r = WallLayerFile::read(path, 65);
    EXPECT_EQ(r.format, WallLayerFile::Format::textB);
    ASSERT_EQ(r.wallTypes.size(), 1u);
    const WallLayerFile::Layer& l = r.wallTypes[0].layers[0];
    EXPECT_EQ(l.fillPattern, 5);
    EXPECT_FALSE(l.lineColour.fromPalette);
    EXPECT_EQ(l.lineColour.defaultFlag, 0);
    EXPECT_EQ(l.lineColour.red, 200);
    EXPECT_EQ(l.lineColour.green, 100);
    EXPECT_EQ(l.lineColour.blue, 50);
    EXPECT_EQ(l.fillColour.defaultFlag, 1);

    qvtest::DiagnosticsCapture capture;
    const std::string noHeader = writeFile("wl_b2", "b.dat", "V  2\nBrick  1  0\n");
    const WallLayerFile::Result bad = WallLayerFile::read(noHeader, 65);
    EXPECT_EQ(bad.messageCode, WallLayerFile::codeNoWallLines);
    EXPECT_TRUE(bad.wallTypes.empty());
    EXPECT_TRUE(reported(capture, WallLayerFile::codeNoWallLines));
}

struct BadLineCase
{
    const char* content;
    int32_t line;
};

class WallLayerFileBadLine : public ::testing::TestWithParam<BadLineCase>
{
};

TEST_P(WallLayerFileBadLine, DropsTheWholeFileAndNamesTheLine)
{
    DraftUnitsScope units(false);
    const std::string path = writeFile("wl_bad", "bad.dat", GetParam().content);
    qvtest::DiagnosticsCapture capture;
    const WallLayerFile::Result r = WallLayerFile::read(path, 65);
    EXPECT_EQ(r.messageCode, WallLayerFile::codeBadLine);
    EXPECT_EQ(r.badLine, GetParam().line);
    EXPECT_TRUE(r.wallTypes.empty());
    EXPECT_TRUE(reported(capture, WallLayerFile::codeBadLine));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallLayerFileBadLine,
    ::testing::Values(
        // Six fields where seven are needed, after a good block.
        BadLineCase{"Wall Lines\nGood  1  0\n 1  1  1  1  1  1  1\n\n; c\nBad  1  0\n 1  1  1  1  1  1\n", 7},
        // A header without its main layer.
        BadLineCase{"Wall Lines\nNoMain  1\n", 2},
        // Single blanks do not separate fields.
        BadLineCase{"Wall Lines\nX  1  0\n 1 1 1 1 1 1 1\n", 3},
        // A sign is not allowed, nor text where a number belongs.
        BadLineCase{"Wall Lines\nX  1  0\n -1  1  1  1  1  1  1\n", 3},
        BadLineCase{"Wall Lines\nX  one  0\n", 2},
        // Fewer layer lines than the header promises.
        BadLineCase{"Wall Lines\nX  2  0\n 1  1  1  1  1  1  1\n", 3},
        // A layer count beyond any wall type.
        BadLineCase{"Wall Lines\nX  100000  0\n", 2},
        // A 16-bit value out of range.
        BadLineCase{"Wall Lines\nX  1  0\n 1  1  70000  1  1  1  1\n", 3}));

TEST(WallLayerFile, MainLayerPastTheLayersIsReportedAndKeptInRange)
{
    DraftUnitsScope units(false);
    const std::string path = writeFile("wl_main", "m.dat", "Wall Lines\nX  1  5\n 1  1  1  1  1  1  1\n");
    qvtest::DiagnosticsCapture capture;
    const WallLayerFile::Result r = WallLayerFile::read(path, 65);
    ASSERT_EQ(r.wallTypes.size(), 1u);
    EXPECT_EQ(r.wallTypes[0].mainLayer, 0);
    bool asserted = false;
    for (const MessageRecord& m : capture.records())
        asserted = asserted || m.mText.find("_main >= 0") != std::string::npos;
    EXPECT_TRUE(asserted);
}

TEST(WallLayerFile, MissingAndBinaryFiles)
{
    DraftUnitsScope units(false);
    qvtest::DiagnosticsCapture capture;
    const WallLayerFile::Result missing =
        WallLayerFile::read((qvtest::freshFolder("wl_missing") / "none.dat").string(), 65);
    EXPECT_EQ(missing.format, WallLayerFile::Format::none);
    EXPECT_EQ(missing.messageCode, 0);
    EXPECT_TRUE(capture.records().empty());

    const std::string magic = writeFile("wl_c1", "c.dat", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    EXPECT_EQ(WallLayerFile::read(magic, 65).messageCode, WallLayerFile::codeBadMagic);

    // Magic 6782 (0x1A7E), version 1538.
    const std::string newer = writeFile("wl_c2", "c.dat", std::string("\x7E\x1A\x02\x06\x00\x00\x00\x00\x00\x00", 10));
    EXPECT_EQ(WallLayerFile::read(newer, 65).messageCode, WallLayerFile::codeNewerVersion);

    const std::string shortFile = writeFile("wl_c3", "c.dat", std::string("\x7E\x1A\x01\x06", 4));
    EXPECT_EQ(WallLayerFile::read(shortFile, 65).messageCode, WallLayerFile::codeUnreadable);
    // A count far beyond the data is damage, not a reason to allocate.
    const std::string hugeCount =
        writeFile("wl_c4", "c.dat", std::string("\x7E\x1A\x01\x06\x00\x00\xFF\xFF\xFF\x7F", 10));
    EXPECT_EQ(WallLayerFile::read(hugeCount, 65).messageCode, WallLayerFile::codeUnreadable);
    for (int32_t code : {WallLayerFile::codeBadMagic, WallLayerFile::codeNewerVersion, WallLayerFile::codeUnreadable})
        EXPECT_TRUE(reported(capture, code)) << code;

    const std::string empty = writeFile("wl_c5", "c.dat", std::string("\x7E\x1A\x01\x06\x00\x00\x00\x00\x00\x00", 10));
    const WallLayerFile::Result none = WallLayerFile::read(empty, 65);
    EXPECT_EQ(none.format, WallLayerFile::Format::binaryC);
    EXPECT_EQ(none.messageCode, 0);
    // One wall type announced, but no room for it.
    const std::string one = writeFile("wl_c6", "c.dat", std::string("\x7E\x1A\x01\x06\x00\x00\x01\x00\x00\x00\x00", 11));
    EXPECT_EQ(WallLayerFile::read(one, 65).messageCode, WallLayerFile::codeUnreadable);
}

TEST(WallLayerFile, ShippedDefaultFilesReadCleanly)
{
    for (bool metric : {false, true}) {
        DraftUnitsScope units(metric);
        EXPECT_NE(WallLayerFile::defaultPath().find(metric ? "mwalllay.dat" : "iwalllay.dat"), std::string::npos);
        const fs::path path = sourceDataFolder() / (metric ? "mwalllay.dat" : "iwalllay.dat");
        ASSERT_TRUE(fs::exists(path)) << path;
        qvtest::DiagnosticsCapture capture;
        const WallLayerFile::Result r = WallLayerFile::read(path.string(), 65);
        EXPECT_EQ(r.format, WallLayerFile::Format::textA);
        EXPECT_EQ(r.messageCode, 0);
        EXPECT_EQ(r.wallTypes.size(), 8u);
        for (const auto& t : r.wallTypes) {
            EXPECT_FALSE(t.layers.empty()) << t.name;
            EXPECT_LT(t.mainLayer, static_cast<int32_t>(t.layers.size())) << t.name;
        }
        EXPECT_TRUE(capture.records().empty());
    }
}
