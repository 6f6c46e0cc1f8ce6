// Text of the drawing contexts: the single-byte stored text turned into
// display text, the alignment bits of the text alignments, the layout of a
// text run (every character placed by its advance, fitted to a width), and
// the fonts line styles with text draw with.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <wx/string.h>

#include "geometry/Location.h"
#include "platform/GdiDevice.h"

class drawingContext;
class lineStyle;

namespace textDraw
{
constexpr uint32_t taLeft = gdi::taLeft;
constexpr uint32_t taRight = gdi::taRight;
constexpr uint32_t taCenter = gdi::taCenter;
constexpr uint32_t taBaseline = gdi::taBaseline;

// Stored single-byte text (CP-1252) as display text.
wxString fromStored(const std::string& text);
// The alignment bits of alignment 0 (left), 1 (centre), 2 (right), 3 (fit).
uint32_t alignFlags(int32_t alignment, uint32_t current);

// A text run ready for the device: the text drawn and the whole-pixel
// advance of each of its characters.
struct RunLayout
{
    std::string text;
    std::vector<int32_t> advances;
    double naturalWidth = 0.0;
};

// Lays out a run from the advances of its characters (device units): a
// trailing carriage return is dropped and the run is then never fitted;
// with a width above 0 the break characters at both ends are trimmed and
// the difference to the natural width is spread over the break characters
// inside, or, without any, over the gaps between characters. Rounding
// remainders are carried to the next character so the total does not drift.
RunLayout layoutRun(const std::string& text, const std::vector<double>& advances, double width, char breakChar);

// The half sizes for culling a text of device extent (cx, cy) fitted to w
// at the escapement (tenths of a degree).
Location cullHalfSizes(double cx, double cy, double w, int32_t escapement);
} // namespace textDraw

// One font per distinct text height of a line style, turned to the
// direction the text runs; a scope that restores the context's font and
// deletes its fonts when it ends.
class LineStyleFontSet
{
public:
    explicit LineStyleFontSet(drawingContext& context);
    ~LineStyleFontSet();
    LineStyleFontSet(const LineStyleFontSet&) = delete;
    LineStyleFontSet& operator=(const LineStyleFontSet&) = delete;

    // One font per distinct positive text height of the style's text
    // elements; with a single height its font is selected at once.
    void build(const lineStyle& style, const Location& direction);
    void buildForHeight(double height, const Location& direction);
    // Selects the font of the height (nothing with a single font).
    void select(double height);
    // Width in device units of the text in the font of the height; 0
    // without a device or without a font of that height.
    double textWidth(const std::string& text, double height) const;
    size_t fontCount() const { return mFonts.size(); }

private:
    gdi::Font* makeFont(double height, const Location& direction) const;

    drawingContext& mContext;
    std::map<double, size_t> mIndex;
    std::vector<gdi::Font*> mFonts;
    gdi::Object* mPrevious = nullptr;
    bool mSelected = false;
};
