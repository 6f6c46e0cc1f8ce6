// fontObj: a font description (face, height, weight, style flags) as the
// program stores it with text objects and in the preferences.
#pragma once

#include <cstdint>
#include <memory>

class baseIOStream;

class fontObj
{
public:
    fontObj();
    fontObj(const fontObj& other);
    fontObj& operator=(const fontObj& other);
    virtual ~fontObj();

    // The font's record.
    baseIOStream& read(baseIOStream& stream);
    baseIOStream& write(baseIOStream& stream) const;

    // A copy of the font with the style flags added.
    static std::unique_ptr<fontObj> copyWithStyle(const fontObj& font, uint32_t styleFlags);
    // The program's default font (texts without a font of their own).
    static const fontObj* getDefaultFont();
};
