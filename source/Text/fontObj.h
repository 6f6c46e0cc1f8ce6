// fontObj: the font description every single-font text carries (an object
// of the plan's object model, type 218): a face name, four style flags, the
// legacy-compatible-size flag and a character set. Fonts are ordered (operator<) so that maps of fonts are keyed by the
// face and the five flags; the character set takes no part in the order.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "objectmodel/lobject.h"

class baseIOStream;

class fontObj : public lobject
{
public:
    static constexpr int16_t typeId = 218;

    // The bits of flags().
    static constexpr uint8_t boldFlag = 0x01;
    static constexpr uint8_t italicFlag = 0x02;
    static constexpr uint8_t underlineFlag = 0x04;
    static constexpr uint8_t strikeoutFlag = 0x08;
    static constexpr uint8_t legacyCompatibleSizeFlag = 0x10;
    static constexpr uint8_t allFlags = 0x1F;
    // The operating system's default character set.
    static constexpr uint8_t defaultCharSet = 1;

    // "Arial", no style, legacy-compatible size, the default character set.
    fontObj();
    // The given face and style with the legacy-compatible size.
    fontObj(const std::string& face, bool bold, bool italic, bool underline, bool strikeout, uint8_t charSet);
    fontObj(const fontObj& other);
    fontObj& operator=(const fontObj& other);
    ~fontObj() override;

    // The record: the object base, face, style byte and character set, in
    // the forms of the stream's version; writing always gives the current
    // form.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    int16_t which() const override { return typeId; }

    const std::string& getFace() const { return mFace; }
    void setFace(const std::string& face) { mFace = face; }
    // The face as the operating system knows it: cut at the first comma.
    std::string getSystemFace() const;

    uint8_t flags() const { return mFlags; }
    // Only bits 0 to 4 are kept.
    void setFlags(uint8_t flags) { mFlags = flags & allFlags; }
    bool isBold() const { return (mFlags & boldFlag) != 0; }
    void setBold(bool on) { setFlag(boldFlag, on); }
    bool isItalic() const { return (mFlags & italicFlag) != 0; }
    void setItalic(bool on) { setFlag(italicFlag, on); }
    bool isUnderline() const { return (mFlags & underlineFlag) != 0; }
    void setUnderline(bool on) { setFlag(underlineFlag, on); }
    bool isStrikeout() const { return (mFlags & strikeoutFlag) != 0; }
    void setStrikeout(bool on) { setFlag(strikeoutFlag, on); }
    bool isLegacyCompatibleSize() const { return (mFlags & legacyCompatibleSizeFlag) != 0; }
    void setLegacyCompatibleSize(bool on) { setFlag(legacyCompatibleSizeFlag, on); }

    uint8_t getCharSet() const { return mCharSet; }
    void setCharSet(uint8_t charSet) { mCharSet = charSet; }

    // Face as bytes first, then bold, italic, legacy-compatible size,
    // underline and strikeout (without before with).
    bool operator<(const fontObj& other) const;
    // Equal face and equal five flags.
    bool sameFont(const fontObj& other) const;


private:
    void setFlag(uint8_t flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }

    std::string mFace;
    uint8_t mFlags = legacyCompatibleSizeFlag;
    uint8_t mCharSet = defaultCharSet;
};

// The program's default font (texts without a font of their own): a
// default-built font made on first use and kept until exit.
const fontObj* defaultFontObject();

// After a plan is read: looks the used fonts up among the installed ones
// and, when the user agrees, asks for a replacement of each missing face;
// a chosen font is stored under the missing one in replacements.
void replaceMissingFonts(const std::set<fontObj>& usedFonts, std::map<fontObj, fontObj>& replacements);
