// fontMetrics: the measurements of one font, taken once on the screen at a
// large size and kept in units of the text size, so that text measures the
// same on every screen, printer and picture. The application keeps one per
// distinct font (applicationManager::getCachedFont).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class fontObj;
class Segment2D;

class fontMetrics
{
public:
    // An empty record: emFactor 1, every other number 0, empty lists.
    fontMetrics() = default;
    virtual ~fontMetrics();

    // Measures the font on the screen (needs the windowing toolkit).
    static std::unique_ptr<fontMetrics> build(const fontObj& font);

    // Per character code 0 to 255, in units of the text size: the space
    // before the glyph, the glyph's ink width and the space after it.
    std::vector<double> leadingWidths;
    std::vector<double> bodyWidths;
    std::vector<double> trailingWidths;
    // Per character code: the glyph's top above the baseline and its
    // bottom (negative below the baseline), with their means.
    std::vector<double> glyphTops;
    double averageTop = 0.0;
    std::vector<double> glyphBottoms;
    double averageBottom = 0.0;
    // Em height per text size.
    double emFactor = 1.0;
    // Stands in for any character outside the width lists.
    double averageWidth = 0.0;
    // Ascent and cell height (ascent plus descent) per em.
    double ascentRatio = 0.0;
    double heightRatio = 0.0;

    double ascent(double size) const { return ascentRatio * size * emFactor; }
    double cellHeight(double size) const { return heightRatio * size * emFactor; }

    // Leading + body + trailing width; averageWidth outside the lists.
    double advance(uint8_t character) const;
    // 0 outside the list.
    double leadingWidth(uint8_t character) const;
    // averageWidth outside the list.
    double bodyWidth(uint8_t character) const;
    // 0 outside the list.
    double trailingWidth(uint8_t character) const;

    // The ink width of a single-byte text at the size (its absolute value):
    // from the first glyph's ink to the last glyph's ink.
    double textWidth(const std::string& text, double size) const;
    // The smallest of 0 and each character's bottom times the scale.
    double lowestBottom(const std::string& text, double scale) const;
    // The largest of 0 and each character's top times the scale.
    double highestTop(const std::string& text, double scale) const;

    // Appends to the list the line along the tops and the line along the
    // descenders of the text laid along the segment. horizontal: 1 centred,
    // 2 right-aligned, else left-aligned; vertical: 1 capitals hang from the
    // segment, 3 capitals centred on it, else the baseline on it.
    void placeTextOnSegment(const std::string& text, const Segment2D& segment, double size, int32_t horizontal,
                            int32_t vertical, std::vector<Segment2D>& lines) const;
};
