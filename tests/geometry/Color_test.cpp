#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/colour.h>

#include "error/MessagingSystem.h"
#include "geometry/rgbColor.h"
#include "objectmodel/baseIOStream.h"

namespace
{
std::vector<unsigned char> written(int32_t version, const std::function<void(baseIOStream&)>& write)
{
    memoryBufferIOStream stream(version, baseIOStream::streamUpdate);
    write(stream);
    return stream.getData();
}

std::unique_ptr<memoryBufferIOStream> streamOver(const std::vector<unsigned char>& bytes, int32_t version)
{
    auto stream = std::make_unique<memoryBufferIOStream>(version, baseIOStream::streamUpdate);
    stream->assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return stream;
}

void expectRgb(const rgbColor& c, int r, int g, int b)
{
    EXPECT_EQ(c.red, r);
    EXPECT_EQ(c.green, g);
    EXPECT_EQ(c.blue, b);
}
} // namespace

TEST(Color, DefaultColourAnswersThroughTheBaseAndLosesItWhenCopiedAsPlainColour)
{
    const rgbDefaultColor def(rgbColor(10, 20, 30));
    const rgbColor& asBase = def;
    EXPECT_TRUE(asBase.isDefault());
    EXPECT_TRUE(theDefaultColor.isDefault());
    expectRgb(theDefaultColor, 0, 0, 0);

    const rgbColor copy = def; // a copy of the three components only
    EXPECT_FALSE(copy.isDefault());
    expectRgb(copy, 10, 20, 30);
    EXPECT_FALSE(rgbColor().isDefault());
}

TEST(Color, ComparisonsAndNoticeableDifference)
{
    EXPECT_FALSE(rgbColor(1, 2, 3).rgbDiffers(rgbColor(1, 2, 3)));
    EXPECT_TRUE(rgbColor(1, 2, 3).rgbDiffers(rgbColor(1, 2, 4)));

    struct Case
    {
        rgbColor a, b;
        bool noticeable;
    };
    const Case cases[] = {
        {{0, 0, 0}, {20, 0, 0}, false},  // exactly 20 is not noticeable
        {{0, 0, 0}, {12, 12, 12}, true}, // about 20.8
        {{20, 0, 0}, {0, 0, 0}, false},  // signed differences
        {{255, 255, 255}, {0, 0, 0}, true},
        {{100, 100, 100}, {111, 111, 111}, false}, // about 19.1
        {{100, 100, 100}, {112, 112, 112}, true},  // about 20.8
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.differsNoticeably(c.b), c.noticeable) << int(c.b.red) << "," << int(c.b.green);
}

TEST(Color, GreyAndMonochromeHelpers)
{
    rgbColor white(255, 255, 255);
    white.makeGray();
    expectRgb(white, 255, 255, 255);

    rgbColor red(255, 0, 0);
    red.makeGray();
    expectRgb(red, 76, 76, 76); // 76.245

    rgbColor green(0, 255, 0);
    green.makeGray();
    expectRgb(green, 150, 150, 150); // 149.685 rounds up

    rgbColor exactly128(128, 128, 128); // luminance 128 exactly: black
    exactly128.toBlackOrWhite();
    expectRgb(exactly128, 0, 0, 0);
    rgbColor above(129, 128, 128);
    above.toBlackOrWhite();
    expectRgb(above, 255, 255, 255);

    rgbColor nearWhite(255, 255, 254);
    nearWhite.toBlackUnlessWhite();
    expectRgb(nearWhite, 0, 0, 0);
    rgbColor pureWhite(255, 255, 255);
    pureWhite.toBlackUnlessWhite();
    expectRgb(pureWhite, 255, 255, 255);
}

TEST(Color, FromUnitFloatsTruncatesAndKeepsTheLowByte)
{
    expectRgb(rgbColor::fromUnitFloats(1.0f, 0.5f, 0.0f), 255, 127, 0);
    expectRgb(rgbColor::fromUnitFloats(0.999f, 0.2f, 0.01f), 254, 51, 2);
    // Out of range: 2.0 * 255 = 510 -> low byte 254; -0.5 * 255 = -127 -> 129.
    expectRgb(rgbColor::fromUnitFloats(2.0f, -0.5f, 1.0f), 254, 129, 255);

    floatColor f(1.5f, -0.25f, 0.5f);
    f.clampToUnit();
    EXPECT_EQ(f.red, 1.0f);
    EXPECT_EQ(f.green, 0.0f);
    EXPECT_EQ(f.blue, 0.5f);
    expectRgb(f.toRgb(), 255, 0, 127);
}

TEST(Color, FromWxColour)
{
    expectRgb(rgbColor::fromWxColour(wxColour(12, 34, 56)), 12, 34, 56);
}

TEST(Color, StreamFormsAtTheVersionCut)
{
    const rgbColor colour(1, 2, 3);
    for (int32_t version : {1027, 1028, baseIOStream::currentVersion})
        EXPECT_EQ(written(version, [&](baseIOStream& s) { colour.writeRGB(s); }),
                  (std::vector<unsigned char>{1, 2, 3}))
            << version;

    // Version 1027 carries a pad byte: four bytes are consumed.
    auto old = streamOver({9, 8, 7, 0xEE, 42}, 1027);
    rgbColor read;
    read.readRGB(*old);
    expectRgb(read, 9, 8, 7);
    EXPECT_EQ(old->tell(), 4);

    auto current = streamOver({9, 8, 7, 42}, 1028);
    read.readRGB(*current);
    expectRgb(read, 9, 8, 7);
    EXPECT_EQ(current->tell(), 3);

    // A short stream is reported by the stream layer.
    auto shortStream = streamOver({9, 8}, 1028);
    EXPECT_THROW(read.readRGB(*shortStream), baseIOStream::exception);
}

TEST(Color, ColorInfoRoundTripsAndComparesTheFlag)
{
    const colorInfo byDefault;
    EXPECT_TRUE(byDefault.useDefault);
    expectRgb(byDefault.color, 0, 0, 0);

    for (int32_t version : {1025, 1027, 1028, baseIOStream::currentVersion}) {
        for (const colorInfo& original : {byDefault, colorInfo(rgbColor(200, 100, 50)),
                                          colorInfo(rgbColor(1, 2, 3), true)}) {
            memoryBufferIOStream stream(version, baseIOStream::streamUpdate);
            original.write(stream);
            EXPECT_EQ(stream.size(), 4) << version; // the writer never writes the pad byte
            EXPECT_EQ(stream.getData()[0], original.useDefault ? 1 : 0);
        }
    }

    // Read forms: flag byte, colour, and the pad byte below 1028.
    auto old = streamOver({0xFF, 5, 6, 7, 0, 99}, 1027);
    colorInfo read(rgbColor(1, 1, 1), false);
    read.read(*old);
    EXPECT_TRUE(read.useDefault); // only bit 0 counts
    expectRgb(read.color, 5, 6, 7);
    EXPECT_EQ(old->tell(), 5);

    auto current = streamOver({0xFE, 5, 6, 7, 99}, 1028);
    read.read(*current);
    EXPECT_FALSE(read.useDefault);
    EXPECT_EQ(current->tell(), 4);

    memoryBufferIOStream roundTrip(baseIOStream::currentVersion, baseIOStream::streamUpdate);
    byDefault.write(roundTrip);
    roundTrip.seek(0);
    colorInfo back(rgbColor(9, 9, 9), false);
    back.read(roundTrip);
    EXPECT_EQ(back, byDefault);

    const rgbColor white(255, 255, 255);
    EXPECT_NE(colorInfo(white, false), colorInfo(white, true));
    EXPECT_EQ(colorInfo(white, true), colorInfo(white, true));
    EXPECT_NE(colorInfo(white, false), colorInfo(rgbColor(255, 255, 254), false));
}

TEST(Color, FloatColourStreamForm)
{
    const floatColor original(0.25f, 0.5f, 1.0f);
    memoryBufferIOStream stream(baseIOStream::currentVersion, baseIOStream::streamUpdate);
    original.write(stream);
    EXPECT_EQ(stream.size(), 12);
    stream.seek(0);
    floatColor back;
    back.read(stream);
    EXPECT_EQ(back.red, 0.25f);
    EXPECT_EQ(back.green, 0.5f);
    EXPECT_EQ(back.blue, 1.0f);
}

TEST(Color, StandardPaletteAndPaletteIndexes)
{
    const int expected[16][3] = {{255, 255, 255}, {192, 192, 192}, {128, 128, 128}, {0, 0, 0},
                                 {255, 0, 0},     {128, 0, 0},     {255, 255, 0},   {128, 128, 0},
                                 {0, 255, 0},     {0, 128, 0},     {0, 255, 255},   {0, 128, 128},
                                 {0, 0, 255},     {0, 0, 128},     {255, 0, 255},   {128, 0, 128}};
    for (int i = 0; i < 16; ++i) {
        const rgbDefaultColor c = getStandardPaletteColor(i, true);
        EXPECT_TRUE(c.isDefault());
        expectRgb(c, expected[i][0], expected[i][1], expected[i][2]);
    }

    colorInfo info(rgbColor(1, 2, 3), false);
    info.setFromIndex(255, true);
    EXPECT_TRUE(info.useDefault);
    expectRgb(info.color, 0, 0, 0);

    info.setFromIndex(0, true);
    EXPECT_FALSE(info.useDefault);
    expectRgb(info.color, 255, 255, 255);
    EXPECT_FALSE(info.color.isDefault()); // stored as a plain colour

    info.setFromIndex(12, false);
    expectRgb(info.color, 0, 0, 255);
}

TEST(Color, PaletteIndexOutsideTheRangeIsReportedWhenAskedAndClamped)
{
    MessagingSystem& messaging = MessagingSystem::instance();
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = messaging.history().size();

    colorInfo info;
    info.setFromIndex(16, false); // not reported
    expectRgb(info.color, 128, 0, 128);
    EXPECT_EQ(messaging.history().size(), before);

    info.setFromIndex(-2, true);
    expectRgb(info.color, 255, 255, 255);
    EXPECT_FALSE(info.useDefault);
    ASSERT_EQ(messaging.history().size(), before + 1);
    EXPECT_EQ(messaging.history().back().mCode, codeBadPaletteIndex);

    expectRgb(getStandardPaletteColor(40, true), 128, 0, 128);
    EXPECT_EQ(messaging.history().size(), before + 2);
}
