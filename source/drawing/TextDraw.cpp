#include "drawing/TextDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/StyledLine.h"
#include "drawing/windContext.h"
#include "objectmodel/lineStyle.h"
#include "platform/TextEncoding.h"

namespace
{
rgbColor& highlightBackgroundSetting()
{
    static rgbColor colour(255, 255, 160);
    return colour;
}

drawingContext::PrinterTextPath& printerTextPath()
{
    static drawingContext::PrinterTextPath path;
    return path;
}

gdi::ColorRef refOf(const rgbColor& c) { return gdi::rgb(c.red, c.green, c.blue); }

int32_t rounded(double v) { return static_cast<int32_t>(std::lround(v)); }
} // namespace

namespace textDraw
{
wxString fromStored(const std::string& text) { return fromStoredText(text); }

uint32_t alignFlags(int32_t alignment, uint32_t current)
{
    switch (alignment) {
    case 1:
        return taBaseline | taCenter;
    case 2:
        return taBaseline | taRight;
    case 3:
        return current | taBaseline;
    default:
        return taBaseline | taLeft;
    }
}

RunLayout layoutRun(const std::string& text, const std::vector<double>& advances, double width, char breakChar)
{
    RunLayout run;
    size_t first = 0;
    size_t last = std::min(text.size(), advances.size());
    bool fit = width > 0.0;
    if (last > 0 && text[last - 1] == '\r') {
        --last;
        fit = false;
    }
    if (fit) {
        while (first < last && text[first] == breakChar)
            ++first;
        while (last > first && text[last - 1] == breakChar)
            --last;
    }
    run.text = text.substr(first, last - first);
    std::vector<double> step(advances.begin() + static_cast<std::ptrdiff_t>(first),
                             advances.begin() + static_cast<std::ptrdiff_t>(last));
    for (double a : step)
        run.naturalWidth += a;
    if (fit && !step.empty()) {
        const double extra = width - run.naturalWidth;
        const auto breaks = std::count(run.text.begin(), run.text.end(), breakChar);
        if (breaks > 0) {
            for (size_t i = 0; i < step.size(); ++i)
                if (run.text[i] == breakChar)
                    step[i] += extra / static_cast<double>(breaks);
        } else if (step.size() > 1) {
            for (size_t i = 0; i + 1 < step.size(); ++i)
                step[i] += extra / static_cast<double>(step.size() - 1);
        }
    }
    // Whole pixels, the remainder carried on.
    double carry = 0.0;
    run.advances.reserve(step.size());
    for (double a : step) {
        const double wanted = a + carry;
        const int32_t whole = rounded(wanted);
        carry = wanted - whole;
        run.advances.push_back(whole);
    }
    return run;
}

Location cullHalfSizes(double cx, double cy, double w, int32_t escapement)
{
    const int32_t e = ((escapement % 3600) + 3600) % 3600;
    const double wide = std::max(w, cx);
    if (e == 900 || e == 2700)
        return Location(cy, wide);
    if (e == 0 || e == 1800)
        return Location(wide, cy);
    const double d = std::round(std::sqrt(cy * cy + wide * wide));
    return Location(d, d);
}
} // namespace textDraw

// ---- drawingContext text ---------------------------------------------------------------------

rgbColor drawingContext::highlightBackgroundColor() { return highlightBackgroundSetting(); }

void drawingContext::setHighlightBackgroundColor(const rgbColor& colour)
{
    highlightBackgroundSetting() = rgbColor(colour.red, colour.green, colour.blue);
}

drawingContext::PrinterTextPath drawingContext::setPrinterTextPath(PrinterTextPath path)
{
    PrinterTextPath previous = std::move(printerTextPath());
    printerTextPath() = std::move(path);
    return previous;
}

void drawingContext::drawTextAt(double x, double y, const std::string& text, double width)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return;
    if ((device->getTextAlign() & gdi::taUpdateCP) != 0) {
        const gdi::Point p = device->currentPosition();
        x = p.x;
        y = p.y;
    }
    if ((isPrinting() || isPrintLook()) && printerTextPath()) {
        if (printerTextPath()(*this, x, y, text, width))
            return;
        drawTextRun(*device, x, y, text, width);
        return;
    }
    if (device->getROP2() == gdi::r2NotXorPen)
        drawXorText(x, y, text, width);
    else
        drawTextRun(*device, x, y, text, width);
}

void drawingContext::drawTextRun(gdi::GdiDevice& hdc, double x, double y, const std::string& text, double width)
{
    const bool highlighted = isHighlighted();
    const int32_t previousMode = highlighted ? hdc.setBkMode(gdi::bkOpaque) : 0;
    const gdi::ColorRef previousBack = highlighted ? hdc.setBkColor(refOf(highlightBackgroundColor())) : 0;

    if (hdc.currentFont() == nullptr) {
        hdc.textOut(rounded(x), rounded(y), text);
    } else {
        const gdi::TextMetric metric = hdc.getTextMetrics();
        const textDraw::RunLayout run = textDraw::layoutRun(text, hdc.charAdvances(text), width, metric.breakChar);
        // The fonts give no overhang of the first and last character, so
        // the run starts at the reference point for every alignment.
        hdc.moveTo(rounded(x), rounded(y));
        hdc.extTextOut(rounded(x), rounded(y), run.text, run.advances);
    }

    if (highlighted) {
        hdc.setBkColor(previousBack);
        hdc.setBkMode(previousMode);
    }
}

void drawingContext::drawXorText(double x, double y, const std::string& text, double width)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return;
    // Drawn over whatever is there in the colour that stands out from the
    // background, with the copy operation the device really performs.
    const gdi::ColorRef previousColour = device->setTextColor(refOf(contrastColor(xorColor(getBackgroundColor()))));
    const int32_t previousRop = device->setROP2(gdi::r2CopyPen);
    const int32_t previousMode = device->setBkMode(gdi::bkTransparent);
    drawTextRun(*device, x, y, text, width);
    device->setBkMode(previousMode);
    device->setROP2(previousRop);
    device->setTextColor(previousColour);
}

void drawingContext::drawCenteredText(const Location& direction, const Location& point, const std::string& text)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return;
    const double height = device->getTextExtent(text).y;
    const double length = std::hypot(direction.x, direction.y);
    Location d = length > 0.0 ? Location(direction.x / length, direction.y / length) : Location(1.0, 0.0);
    const Location at(point.x + d.y * height / 2.0, point.y - d.x * height / 2.0);
    const uint32_t previous = device->setTextAlign(gdi::taCenter);
    drawTextAt(at.x, at.y, text, 0.0);
    device->setTextAlign(previous);
}

void drawingContext::measureLineStyleTexts(lineStyle& style)
{
    if (!style.hasText() || getHDC() == nullptr)
        return;
    const double unit = styledLine::patternScale(*this);
    if (!(unit > 0.0))
        return;
    LineStyleFontSet fonts(*this);
    fonts.build(style, Location(1.0, 0.0));
    for (lineStyleElement& element : style.getElements()) {
        if (element.text.empty() || !(element.scale > 0.0))
            continue;
        element.length = fonts.textWidth(element.text, element.scale) / unit;
    }
}

void drawingContext::drawCaption(const std::string& text, gdi::Rect& rect)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return;
    gdi::LogFont record;
    record.height = 15;
    record.width = 5;
    record.weight = 400;
    record.setFace(textFontFace());
    gdi::Font* font = gdi::createFontIndirect(record);
    gdi::Object* previousFont = font != nullptr ? device->selectObject(font) : nullptr;

    const std::string counted = text.substr(0, std::min<size_t>(text.size(), 20));
    const size_t at = counted.find('@');
    std::string first = at == std::string::npos ? counted : counted.substr(0, at);
    std::string second = at == std::string::npos ? std::string() : counted.substr(at + 1);
    const gdi::TextMetric metric = device->getTextMetrics();
    const int32_t h = metric.height + metric.externalLeading;
    const int32_t top = second.empty() ? rect.bottom - h : rect.bottom - 2 * h;
    const int32_t width = rect.right - rect.left;

    const gdi::ColorRef previousColour = device->setTextColor(gdi::rgb(0, 0, 0));
    const uint32_t previousAlign = device->setTextAlign(gdi::taLeft | gdi::taTop);
    auto drawLine = [&](std::string line, int32_t y) {
        while (!line.empty() && device->getTextExtent(line).x > width)
            line.pop_back();
        if (line.empty())
            return;
        const int32_t x = std::max(0, rect.left + (width - device->getTextExtent(line).x) / 2);
        device->textOut(x, y, line);
    };
    drawLine(first, top);
    if (!second.empty())
        drawLine(second, (top + h + rect.bottom) / 2 - h / 2);
    device->setTextAlign(previousAlign);
    device->setTextColor(previousColour);
    rect.bottom = top;

    if (previousFont != nullptr)
        device->selectObject(previousFont);
    gdi::deleteObject(font);
}

// ---- window context ---------------------------------------------------------------------------

void windContext::drawText(const Location& position, const std::string& text, int32_t alignment, uint32_t /*flags*/)
{
    drawText(position, text, 0.0, 0.0, alignment);
}

void windContext::drawText(const Location& position, const std::string& text, double baselineOffset, double width,
                           int32_t alignment)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr || text.empty())
        return;
    const gdi::Point extent = device->getTextExtent(text);
    const double w = std::round(lengthToDevice(width));
    const Location half = textDraw::cullHalfSizes(extent.x, extent.y, w, getTextFormat().escapement);
    const Location ref0 = modelToDevice(position);
    const DoubleRect& clip = getClipBounds();
    if (ref0.x + half.x < clip.left || ref0.x - half.x > clip.right || ref0.y + half.y < clip.top ||
        ref0.y - half.y > clip.bottom)
        return;
    if (device->currentFont() == nullptr)
        return;

    // The text angle on the plan, the baseline offset and the width along it.
    const bool mirrored = getDeviceTransform().getXScale() < 0.0;
    double angle = getTextAngle() * std::numbers::pi / 180.0 - getDeviceTransform().getForward().getRotation();
    double along = width;
    if (mirrored) {
        angle = -angle;
        along = -along;
    }
    Location reference(position.x + baselineOffset * std::sin(angle), position.y - baselineOffset * std::cos(angle));
    const uint32_t previous = device->getTextAlign();
    uint32_t align = textDraw::alignFlags(alignment, previous);
    double fitWidth = 0.0;
    if (alignment == 1) {
        reference = Location(reference.x + along / 2.0 * std::cos(angle), reference.y + along / 2.0 * std::sin(angle));
    } else if (alignment == 2) {
        reference = Location(reference.x + along * std::cos(angle), reference.y + along * std::sin(angle));
    } else if (alignment == 3) {
        fitWidth = w;
    }
    device->setTextAlign(align);
    const Location ref = modelToDevice(reference);
    device->moveTo(rounded(ref.x), rounded(ref.y));
    drawTextAt(std::round(ref.x), std::round(ref.y), text, fitWidth);
    device->setTextAlign(previous);
}

// ---- LineStyleFontSet ----------------------------------------------------------------------------

LineStyleFontSet::LineStyleFontSet(drawingContext& context) : mContext(context) {}

LineStyleFontSet::~LineStyleFontSet()
{
    gdi::GdiDevice* device = mContext.getHDC();
    if (mSelected && device != nullptr && mPrevious != nullptr)
        device->selectObject(mPrevious);
    for (gdi::Font* font : mFonts)
        gdi::deleteObject(font);
}

gdi::Font* LineStyleFontSet::makeFont(double height, const Location& direction) const
{
    const double size = height * styledLine::patternScale(mContext);
    if (!(size > 0.0) || !std::isfinite(size))
        return nullptr;
    gdi::LogFont record;
    record.height = -std::clamp(static_cast<int32_t>(std::lround(size)), 1, 16384);
    record.weight = 400;
    // Device y runs down: a direction up the screen is a positive angle.
    const double degrees = std::atan2(-direction.y, direction.x) * 180.0 / std::numbers::pi;
    record.escapement = static_cast<int32_t>(std::lround(degrees * 10.0));
    record.orientation = record.escapement;
    record.setFace(drawingContext::textFontFace());
    return gdi::createFontIndirect(record);
}

void LineStyleFontSet::build(const lineStyle& style, const Location& direction)
{
    std::vector<double> heights;
    for (const lineStyleElement& element : style.getElements())
        if (!element.text.empty() && element.scale > 0.0)
            heights.push_back(element.scale);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    for (double h : heights)
        buildForHeight(h, direction);
    if (mFonts.size() == 1)
        select(heights.front());
}

void LineStyleFontSet::buildForHeight(double height, const Location& direction)
{
    if (mIndex.count(height) != 0)
        return;
    gdi::Font* font = makeFont(height, direction);
    if (font == nullptr)
        return;
    mIndex[height] = mFonts.size();
    mFonts.push_back(font);
}

void LineStyleFontSet::select(double height)
{
    gdi::GdiDevice* device = mContext.getHDC();
    const auto found = mIndex.find(height);
    if (device == nullptr || found == mIndex.end())
        return;
    gdi::Object* previous = device->selectObject(mFonts[found->second]);
    if (!mSelected) {
        mPrevious = previous;
        mSelected = true;
    }
}

double LineStyleFontSet::textWidth(const std::string& text, double height) const
{
    gdi::GdiDevice* device = mContext.getHDC();
    const auto found = mIndex.find(height);
    if (device == nullptr || found == mIndex.end())
        return 0.0;
    gdi::Object* previous = device->selectObject(mFonts[found->second]);
    // Measured along the text, whatever its turn.
    double total = 0.0;
    for (double a : device->charAdvances(text))
        total += a;
    if (previous != nullptr)
        device->selectObject(previous);
    return total;
}
