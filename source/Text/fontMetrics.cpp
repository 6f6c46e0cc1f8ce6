#include "Text/fontMetrics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include "Text/fontObj.h"
#include "geometry/Segment2D.h"
#include "platform/TextEncoding.h"

fontMetrics::~fontMetrics() = default;

namespace
{
double entry(const std::vector<double>& list, uint8_t character, double missing)
{
    return character < list.size() ? list[character] : missing;
}

// The em height of the first measurement, in pixels.
constexpr int kLargeEm = 1000;
// Faces are handed to the font system with at most this many characters.
constexpr size_t kMaxFaceLength = 31;

// The font with an em of the given pixels on a device of the resolution
// (a pixel size would give the whole character cell that height instead).
wxFont makeFont(const fontObj& font, int emPixels, int pixelsPerInch)
{
    wxFontInfo info(emPixels * 72.0 / std::max(pixelsPerInch, 1));
    info.FaceName(fromStoredText(font.getFace().substr(0, kMaxFaceLength)))
        .Bold(font.isBold())
        .Italic(font.isItalic())
        .Strikethrough(font.isStrikeout())
        .Underlined(false);
    return wxFont(info);
}

// The ink of one glyph drawn on a white cell: its box relative to the pen
// position on the baseline (y up), or nothing for a blank glyph.
struct GlyphInk
{
    int left;
    int right; // one past the last ink column
    int top;   // height of the highest ink row above the baseline
    int bottom; // height of the lowest ink row's bottom edge (negative below)
};

class GlyphMeasurer
{
public:
    GlyphMeasurer(const fontObj& font, int emPixels) : mEm(std::max(emPixels, 1))
    {
        mCellWidth = 2 * mEm;
        mCellHeight = 2 * mEm;
        mBitmap.Create(mCellWidth, mCellHeight, 24);
        mDc.SelectObject(mBitmap);
        mFont = makeFont(font, mEm, mDc.GetPPI().y);
        mDc.SetFont(mFont);
        mMetrics = mDc.GetFontMetrics();
        // The space above the em inside the cell, when the toolkit does not
        // tell it.
        if (mMetrics.internalLeading <= 0)
            mMetrics.internalLeading = std::max(0, mMetrics.height - mEm);
    }
    ~GlyphMeasurer() { mDc.SelectObject(wxNullBitmap); }
    GlyphMeasurer(const GlyphMeasurer&) = delete;
    GlyphMeasurer& operator=(const GlyphMeasurer&) = delete;

    const wxFontMetrics& metrics() const { return mMetrics; }

    int width(const wxString& text)
    {
        wxCoord w = 0, h = 0;
        mDc.GetTextExtent(text, &w, &h);
        return w;
    }

    std::optional<GlyphInk> ink(const wxString& glyph)
    {
        mDc.SetBackground(*wxWHITE_BRUSH);
        mDc.Clear();
        mDc.SetTextForeground(*wxBLACK);
        const int penX = mEm / 2;
        const int top = mEm / 4;
        mDc.DrawText(glyph, penX, top);
        const int baseline = top + mMetrics.ascent;
        // The picture reaches the bitmap when the context lets it go.
        mDc.SelectObject(wxNullBitmap);
        const wxImage image = mBitmap.ConvertToImage();
        mDc.SelectObject(mBitmap);
        mDc.SetFont(mFont);
        const unsigned char* data = image.GetData();
        int minX = mCellWidth, maxX = -1, minY = mCellHeight, maxY = -1;
        for (int y = 0; y < mCellHeight; ++y) {
            const unsigned char* row = data + static_cast<size_t>(y) * mCellWidth * 3;
            for (int x = 0; x < mCellWidth; ++x) {
                const unsigned char* p = row + static_cast<size_t>(x) * 3;
                if (p[0] < 250 || p[1] < 250 || p[2] < 250) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        if (maxX < 0)
            return std::nullopt;
        return GlyphInk{minX - penX, maxX + 1 - penX, baseline - minY, baseline - (maxY + 1)};
    }

private:
    wxFont mFont;
    int mEm;
    int mCellWidth = 0;
    int mCellHeight = 0;
    wxBitmap mBitmap;
    wxMemoryDC mDc;
    wxFontMetrics mMetrics;
};

// The character of a code as the font system takes it; nothing for the
// control codes, which have no glyph of their own.
std::optional<wxString> glyphText(unsigned code)
{
    if (code < 0x20 || code == 0x7F)
        return std::nullopt;
    const std::string byte(1, static_cast<char>(code));
    wxString text = fromStoredText(byte);
    if (text.empty())
        return std::nullopt;
    return text;
}
} // namespace

std::unique_ptr<fontMetrics> fontMetrics::build(const fontObj& font)
{
    auto metrics = std::make_unique<fontMetrics>();

    // First measurement: an em of 1000 pixels.
    double emFactor = 1.0;
    {
        GlyphMeasurer large(font, kLargeEm);
        const wxFontMetrics& m = large.metrics();
        const double cell = m.height;
        const double ascent = m.ascent;
        if (font.isLegacyCompatibleSize()) {
            emFactor = ascent > 0 ? cell / ascent : 1.0;
        } else {
            const std::optional<GlyphInk> capital = large.ink(wxString("A"));
            const double capitalHeight =
                capital && capital->top > 0 ? capital->top : ascent - m.internalLeading;
            emFactor = capitalHeight > 0 ? kLargeEm / capitalHeight : 1.0;
        }
        metrics->ascentRatio = (cell - m.descent) / kLargeEm;
        metrics->heightRatio = cell / kLargeEm;
    }
    metrics->emFactor = emFactor;

    // Second measurement: an em of 100 times the factor; every length in
    // units of one text size.
    const int em = std::max(1, static_cast<int>(std::lround(100.0 * emFactor)));
    GlyphMeasurer small(font, em);
    const wxFontMetrics& m = small.metrics();
    const double fallbackTop = m.ascent / 100.0;
    const double fallbackBottom = -m.descent / 100.0;
    metrics->averageWidth = m.averageWidth / 100.0;

    for (auto* list : {&metrics->leadingWidths, &metrics->bodyWidths, &metrics->trailingWidths,
                       &metrics->glyphTops, &metrics->glyphBottoms})
        list->reserve(256);
    double topSum = 0.0;
    double bottomSum = 0.0;
    for (unsigned code = 0; code < 256; ++code) {
        const std::optional<wxString> glyph = glyphText(code);
        std::optional<GlyphInk> ink;
        int advance = 0;
        if (glyph) {
            advance = small.width(*glyph);
            ink = small.ink(*glyph);
        }
        if (ink) {
            const int leading = ink->left;
            const int body = ink->right - ink->left;
            metrics->leadingWidths.push_back(leading / 100.0);
            metrics->bodyWidths.push_back(body / 100.0);
            metrics->trailingWidths.push_back((advance - leading - body) / 100.0);
        } else {
            // A blank glyph: its plain width; a code without a glyph keeps
            // its place with the average width.
            metrics->leadingWidths.push_back(0.0);
            metrics->bodyWidths.push_back(glyph ? advance / 100.0 : metrics->averageWidth);
            metrics->trailingWidths.push_back(0.0);
        }
        const double top = ink ? ink->top / 100.0 : fallbackTop;
        const double bottom = ink ? ink->bottom / 100.0 : fallbackBottom;
        metrics->glyphTops.push_back(top);
        metrics->glyphBottoms.push_back(bottom);
        topSum += top;
        bottomSum += bottom;
    }
    metrics->averageTop = topSum / 256.0;
    metrics->averageBottom = bottomSum / 256.0;
    return metrics;
}

double fontMetrics::leadingWidth(uint8_t character) const
{
    return entry(leadingWidths, character, 0.0);
}

double fontMetrics::bodyWidth(uint8_t character) const
{
    return entry(bodyWidths, character, averageWidth);
}

double fontMetrics::trailingWidth(uint8_t character) const
{
    return entry(trailingWidths, character, 0.0);
}

double fontMetrics::advance(uint8_t character) const
{
    if (character >= leadingWidths.size() || character >= bodyWidths.size() || character >= trailingWidths.size())
        return averageWidth;
    return leadingWidths[character] + bodyWidths[character] + trailingWidths[character];
}

double fontMetrics::textWidth(const std::string& text, double size) const
{
    const size_t n = text.size();
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (i == 0)
            sum += bodyWidth(c) + trailingWidth(c);
        else if (i == n - 1)
            sum += leadingWidth(c) + bodyWidth(c);
        else
            sum += advance(c);
    }
    return std::fabs(size) * sum;
}

double fontMetrics::lowestBottom(const std::string& text, double scale) const
{
    double lowest = 0.0;
    for (char c : text)
        lowest = std::min(lowest, entry(glyphBottoms, static_cast<uint8_t>(c), averageBottom) * scale);
    return lowest;
}

double fontMetrics::highestTop(const std::string& text, double scale) const
{
    double highest = 0.0;
    for (char c : text)
        highest = std::max(highest, entry(glyphTops, static_cast<uint8_t>(c), averageTop) * scale);
    return highest;
}

void fontMetrics::placeTextOnSegment(const std::string& text, const Segment2D& segment, double size,
                                     int32_t horizontal, int32_t vertical, std::vector<Segment2D>& lines) const
{
    const double width = textWidth(text, size);
    const double a = size * ascentRatio * emFactor;
    const double d = size * heightRatio * emFactor - a;
    Segment2D copy = segment;
    const double dx = copy.direction.x;
    const double dy = copy.direction.y;
    if (vertical == 1) {
        copy.start.x += dy * size;
        copy.start.y -= dx * size;
    } else if (vertical == 3) {
        copy.start.x += dy * size / 2.0;
        copy.start.y -= dx * size / 2.0;
    }
    copy.direction.length = width;
    if (copy.direction.length < 0) {
        copy.direction.length = -copy.direction.length;
        copy.direction.x = -copy.direction.x;
        copy.direction.y = -copy.direction.y;
    }
    const double back = horizontal == 1 ? copy.direction.length / 2.0 : horizontal == 2 ? copy.direction.length : 0.0;
    copy.start.x -= copy.direction.x * back;
    copy.start.y -= copy.direction.y * back;

    Segment2D topLine = copy;
    topLine.start.x += -copy.direction.y * a;
    topLine.start.y += copy.direction.x * a;
    Segment2D bottomLine = copy;
    bottomLine.start.x += copy.direction.y * d;
    bottomLine.start.y -= copy.direction.x * d;
    lines.push_back(topLine);
    lines.push_back(bottomLine);
}
