// Font descriptions: their defaults, their order as map keys, their record
// in every form a file may hold, and the application's font cache and
// system fonts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Text/fontObj.h"
#include "objectmodel/baseIOStream.h"

namespace
{
std::vector<uint8_t> le32(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 24)};
}

// The face as a length, its bytes and a zero.
std::vector<uint8_t> longFace(const std::string& face)
{
    std::vector<uint8_t> bytes = le32(static_cast<int32_t>(face.size()));
    bytes.insert(bytes.end(), face.begin(), face.end());
    bytes.push_back(0);
    return bytes;
}

// The face zero-padded to n bytes.
std::vector<uint8_t> fixedFace(const std::string& face, size_t n)
{
    std::vector<uint8_t> bytes(face.begin(), face.end());
    bytes.resize(n, 0);
    return bytes;
}

std::vector<uint8_t> join(std::vector<uint8_t> head, const std::vector<uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Reads a record of the version into a font that starts as given.
fontObj readAt(int32_t version, std::vector<uint8_t> bytes, fontObj start = fontObj())
{
    buffIOStream stream(bytes.data(), static_cast<int64_t>(bytes.size()), version, baseIOStream::streamRead);
    start.read(stream);
    EXPECT_EQ(stream.bytesLeft(), 0) << "version " << version;
    return start;
}

std::vector<uint8_t> written(const fontObj& font)
{
    memoryBufferIOStream stream(baseIOStream::currentVersion, baseIOStream::streamWrite);
    font.write(stream);
    return stream.getData();
}
} // namespace

TEST(FontObj, DefaultIsArialWithLegacySizeAndTheDefaultCharacterSet)
{
    const fontObj font;
    EXPECT_EQ(font.getFace(), "Arial");
    EXPECT_EQ(font.flags(), fontObj::legacyCompatibleSizeFlag);
    EXPECT_EQ(font.getCharSet(), 1);
    EXPECT_EQ(font.which(), 218);
    const fontObj styled("Times, bold", true, false, true, false, 0);
    EXPECT_TRUE(styled.isBold());
    EXPECT_FALSE(styled.isItalic());
    EXPECT_TRUE(styled.isUnderline());
    EXPECT_TRUE(styled.isLegacyCompatibleSize());
    EXPECT_EQ(styled.getSystemFace(), "Times");
    // Only bits 0 to 4 are kept.
    fontObj masked;
    masked.setFlags(0xFF);
    EXPECT_EQ(masked.flags(), 0x1F);
    ASSERT_NE(defaultFontObject(), nullptr);
    EXPECT_EQ(defaultFontObject(), defaultFontObject());
    EXPECT_EQ(defaultFontObject()->getFace(), "Arial");
    // A font is an object of the plan's object model.
    const lobject& asObject = styled;
    EXPECT_EQ(asObject.which(), fontObj::typeId);
    EXPECT_TRUE(defaultFontObject()->sameFont(fontObj()));
}

TEST(FontObj, OrderComparesFaceThenBoldItalicLegacyUnderlineStrikeoutAndIgnoresCharacterSet)
{
    auto font = [](const std::string& face, uint8_t flags, uint8_t charSet = 1) {
        fontObj made(face, false, false, false, false, charSet);
        made.setFlags(flags);
        return made;
    };
    struct Case
    {
        fontObj lower;
        fontObj higher;
    };
    const std::vector<Case> cases = {
        {font("Arial", 0x1F), font("Times", 0)},
        // Byte order: a high CP-1252 letter sorts after ASCII.
        {font("Zapf", 0), font("\xC9lan", 0)},
        {font("Arial", 0x02 | 0x10), font("Arial", 0x01)},             // bold before italic
        {font("Arial", 0x10 | 0x04 | 0x08), font("Arial", 0x02)},      // italic before legacy size
        {font("Arial", 0x04 | 0x08), font("Arial", 0x10)},             // legacy size before underline
        {font("Arial", 0x08), font("Arial", 0x04)},                    // underline before strikeout
        {font("Arial", 0), font("Arial", 0x08)},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(cases[i].lower < cases[i].higher) << "case " << i;
        EXPECT_FALSE(cases[i].higher < cases[i].lower) << "case " << i;
        EXPECT_FALSE(cases[i].lower.sameFont(cases[i].higher)) << "case " << i;
    }
    const fontObj western = font("Arial", 0x11, 0);
    const fontObj greek = font("Arial", 0x11, 161);
    EXPECT_FALSE(western < greek);
    EXPECT_FALSE(greek < western);
    EXPECT_TRUE(western.sameFont(greek));
}

TEST(FontObj, WritesTheCurrentFormAndReadsItBack)
{
    fontObj font("Courier New", true, true, false, true, 238);
    font.setLegacyCompatibleSize(false);
    const std::vector<uint8_t> bytes = written(font);
    EXPECT_EQ(bytes, join(longFace("Courier New"), {0x0B, 238}));
    const fontObj back = readAt(baseIOStream::currentVersion, bytes);
    EXPECT_EQ(back.getFace(), "Courier New");
    EXPECT_EQ(back.flags(), font.flags());
    EXPECT_EQ(back.getCharSet(), 238);
}

TEST(FontObj, ReadsEveryOlderForm)
{
    // A font read over one with underline, strikeout and character set 77:
    // forms without those fields keep them.
    fontObj before("Before", false, false, true, true, 77);
    struct Case
    {
        int32_t version;
        std::vector<uint8_t> bytes;
        std::string face;
        uint8_t flags;
        uint8_t charSet;
    };
    const std::vector<Case> cases = {
        // A 16-byte face and no style: bold and italic cleared.
        {200, fixedFace("Helv", 16), "Helv", 0x1C, 77},
        // A 16-byte face that fills every byte has no terminating zero.
        {219, fixedFace("ABCDEFGHIJKLMNOP", 16), "ABCDEFGHIJKLMNOP", 0x1C, 77},
        // A 32-byte face and a 16-bit style; only bold and italic count.
        {220, join(fixedFace("Roman", 32), {0xFF, 0xFF}), "Roman", 0x1F, 77},
        {1036, join(longFace("Arial"), {0x02, 0x00}), "Arial", 0x1E, 77},
        // An 8-bit style.
        {1037, join(longFace("Arial"), {0x01}), "Arial", 0x1D, 77},
        // Bit 2 is the legacy size at 1044 only.
        {1044, join(longFace("Arial"), {0x01}), "Arial", 0x0D, 77},
        {1044, join(longFace("Arial"), {0x04}), "Arial", 0x1C, 77},
        // From 1045 on the five flags as they are.
        {1045, join(longFace("Arial"), {0x04}), "Arial", 0x04, 77},
        {1463, join(longFace("Arial"), {0x13}), "Arial", 0x13, 77},
        // From 1464 on the character set follows.
        {1464, join(longFace("Arial"), {0x08, 2}), "Arial", 0x08, 2},
    };
    for (const Case& c : cases) {
        const fontObj font = readAt(c.version, c.bytes, before);
        EXPECT_EQ(font.getFace(), c.face) << "version " << c.version;
        EXPECT_EQ(font.flags(), c.flags) << "version " << c.version;
        EXPECT_EQ(font.getCharSet(), c.charSet) << "version " << c.version;
    }
}

TEST(FontObj, ADamagedRecordIsRefused)
{
    // A face length past the end of the data.
    std::vector<uint8_t> tooLong = join(le32(4000), {'A', 0, 0x10, 1});
    fontObj font;
    buffIOStream stream(tooLong.data(), static_cast<int64_t>(tooLong.size()), baseIOStream::currentVersion,
                        baseIOStream::streamRead);
    EXPECT_ANY_THROW(font.read(stream));
    EXPECT_EQ(font.getFace(), "Arial");

    // A record cut off before its style byte.
    std::vector<uint8_t> cut = longFace("Arial");
    buffIOStream shortStream(cut.data(), static_cast<int64_t>(cut.size()), baseIOStream::currentVersion,
                             baseIOStream::streamRead);
    EXPECT_ANY_THROW(font.read(shortStream));
}
