#include "Text/fontObj.h"

#include "error/NotBuilt.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "objectmodel/baseIOStream.h"

namespace
{
// The record's forms by file version.
constexpr int32_t kVersionLongFace = 300;
constexpr int32_t kVersionStyleWord = 220;
constexpr int32_t kVersionStyleByte = 1037;
constexpr int32_t kVersionLegacySizeBit = 1044;
constexpr int32_t kVersionAllFlags = 1045;
constexpr int32_t kVersionCharSet = 1464;
// A face name longer than this is damage, not a font.
constexpr size_t kMaxFaceLength = 1024;

// A zero-padded face of n bytes: the name ends at the first zero or after n.
std::string readFixedFace(baseIOStream& stream, uint32_t n)
{
    std::array<char, 32> bytes{};
    stream.readBytes(bytes.data(), n);
    const auto end = std::find(bytes.begin(), bytes.begin() + n, '\0');
    return std::string(bytes.begin(), end);
}

auto orderKey(const fontObj& font)
{
    return std::make_tuple(font.isBold(), font.isItalic(), font.isLegacyCompatibleSize(), font.isUnderline(),
                           font.isStrikeout());
}
}

fontObj::fontObj() : mFace("Arial") {}

fontObj::fontObj(const std::string& face, bool bold, bool italic, bool underline, bool strikeout, uint8_t charSet)
    : mFace(face), mCharSet(charSet)
{
    setBold(bold);
    setItalic(italic);
    setUnderline(underline);
    setStrikeout(strikeout);
}

fontObj::fontObj(const fontObj& other)
    : lobject(other), mFace(other.mFace), mFlags(other.mFlags), mCharSet(other.mCharSet)
{
}

fontObj& fontObj::operator=(const fontObj& other)
{
    if (this != &other) {
        lobject::operator=(other);
        mFace = other.mFace;
        mFlags = other.mFlags;
        mCharSet = other.mCharSet;
    }
    return *this;
}

fontObj::~fontObj() = default;

baseIOStream& fontObj::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= kVersionLongFace) {
        // Older records have no object base at all.
        lobject::read(stream);
        std::string face;
        stream.readString(face);
        if (face.size() > kMaxFaceLength)
            throw baseIOStream::badData;
        mFace = std::move(face);
    } else {
        mFace = readFixedFace(stream, version >= kVersionStyleWord ? 32 : 16);
    }

    uint8_t style = 0;
    if (version >= kVersionStyleByte) {
        stream.read1(style);
    } else if (version >= kVersionStyleWord) {
        uint16_t word = 0;
        stream.read2(word);
        style = static_cast<uint8_t>(word & 0xFF);
    }
    setBold(version >= kVersionStyleWord && (style & boldFlag) != 0);
    setItalic(version >= kVersionStyleWord && (style & italicFlag) != 0);
    if (version < kVersionLegacySizeBit)
        setLegacyCompatibleSize(true);
    else if (version == kVersionLegacySizeBit)
        setLegacyCompatibleSize((style & 0x04) != 0);
    else {
        setUnderline((style & underlineFlag) != 0);
        setStrikeout((style & strikeoutFlag) != 0);
        setLegacyCompatibleSize((style & legacyCompatibleSizeFlag) != 0);
    }
    if (version >= kVersionCharSet)
        stream.read1(mCharSet);
    return stream;
}

baseIOStream& fontObj::write(baseIOStream& stream) const
{
    lobject::write(stream);
    stream.writeString(mFace);
    stream.write1(static_cast<uint8_t>(mFlags & allFlags));
    stream.write1(mCharSet);
    return stream;
}

std::string fontObj::getSystemFace() const
{
    return mFace.substr(0, mFace.find(','));
}

bool fontObj::operator<(const fontObj& other) const
{
    if (mFace != other.mFace)
        return mFace < other.mFace;
    return orderKey(*this) < orderKey(other);
}

bool fontObj::sameFont(const fontObj& other) const
{
    return mFace == other.mFace && (mFlags & allFlags) == (other.mFlags & allFlags);
}

const fontObj* defaultFontObject()
{
    static const fontObj* font = new fontObj();
    return font;
}

void replaceMissingFonts(const std::set<fontObj>&, std::map<fontObj, fontObj>&)
{
    QV_NOT_BUILT("replaceMissingFonts");
}
