// Line-style definitions and the plan-wide table of line styles.
//
// A definition is two lines of text: a header "*NAME,Description" and a
// pattern "A,<element>,<element>,..." whose elements are numbers (dashes
// above 0, gaps below 0, dots at 0) or bracketed text elements
// ["text",font,S=scale,R=rotation,X=xoffset,Y=yoffset]. Older documents take
// their styles from "legacyLineStyles.dat" in the program's data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objectmodel/lineStyle.h"

class baseIOStream;

// Parses a definition. Throws std::invalid_argument whose text is program
// string 8635 (bad header), 8636 (bad pattern start) or 8637 (pattern does
// not parse) with the offending line.
lineStyle lineStyleFromDefinition(const std::string& header, const std::string& pattern);

// The built-in definitions.
struct lineStyleDefinition
{
    const char* header;
    const char* pattern;
};
extern const lineStyleDefinition solidLineStyleDefinition;
extern const lineStyleDefinition dashLineStyleDefinition;
extern const lineStyleDefinition centerLineStyleDefinition;

lineStyle makeCenterLineStyle();

class LineStyleTable
{
public:
    // The name of the legacy line-style file in the program's data folder.
    static constexpr const char* legacyFileName = "legacyLineStyles.dat";
    // Documents of this version or older take the legacy styles.
    static constexpr int32_t lastLegacyVersion = 1328;

    size_t size() const { return mStyles.size(); }
    bool empty() const { return mStyles.empty(); }
    const std::vector<lineStyle>& styles() const { return mStyles; }
    void clear() { mStyles.clear(); }

    // The index of a stored style equal to this one (equal solid flag and
    // elements, whatever the name); otherwise the style is appended and its
    // new index returned.
    int16_t addLineStyle(const lineStyle& style);
    // The style at the index; an index outside the table gives the style at
    // index 0, and an empty table the shared new (solid) style.
    const lineStyle& getLineStyle(int16_t index) const;

    // The style count (4 bytes), then each style's body.
    void readLineStyleTable(baseIOStream& stream);
    void writeLineStyleTable(baseIOStream& stream) const;

    // Run when the plan-wide defaults of a document are made: legacy styles
    // for old documents, then the built-ins unless more than 2 styles are
    // held.
    void ensureDefaultLineStyles(int32_t documentVersion);
    // Adds the styles of a legacy line-style file, in file order; a wrong
    // definition is reported and skipped.
    void loadLegacyLineStyles(const std::string& path);

    // The full path of the legacy line-style file.
    static std::string legacyFilePath();

private:
    std::vector<lineStyle> mStyles;
};
