#include "objectmodel/lineStyle.h"

#include <cmath>

#include "app/PrefMgr.h"
#include "drawing/StyledLine.h"
#include "drawing/windContext.h"
#include "geometry/NumericHelpers.h"
#include "geometry/devTrans.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// Preference: the text margin of styled lines follows the drawing factors.
constexpr int kPrefScaledTextMargin = 63;

// The fewest bytes one element takes in a stream: the length, two empty
// texts (length and zero byte each) and four doubles.
constexpr int64_t kMinElementBytes = 8 + 5 + 5 + 4 * 8;

const lineStyleElement& emptyStyleElement()
{
    static const lineStyleElement element;
    return element;
}

bool isNearlyZero(double value)
{
    return nearlyEqual(value, 0.0, 1000.0);
}
}

lineStyle::lineStyle() = default;

lineStyle::lineStyle(const lineStyle& other)
    : lobject(other), mElements(other.mElements), mName(other.mName), mDescription(other.mDescription),
      mSolid(other.mSolid)
{
}

lineStyle& lineStyle::operator=(const lineStyle& other)
{
    if (this != &other) {
        lobject::operator=(other);
        mElements = other.mElements;
        mName = other.mName;
        mDescription = other.mDescription;
        mSolid = other.mSolid;
    }
    return *this;
}

lineStyle::~lineStyle() = default;

const lineStyle& lineStyle::emptyStyle()
{
    static const lineStyle* const shared = new lineStyle();
    return *shared;
}

QV_DEFINE_ACCEPT(lineStyle, lobject)

lobject* lineStyle::copy() const
{
    return new lineStyle(*this);
}

int16_t lineStyle::which() const
{
    return typeId;
}

baseIOStream& lineStyle::read(baseIOStream& stream)
{
    const size_t count = stream.readCount(kMinElementBytes);
    std::vector<lineStyleElement> elements(count);
    for (lineStyleElement& element : elements) {
        stream.read8(element.length);
        stream.readString(element.text);
        stream.readString(element.font);
        stream.read8(element.scale);
        stream.read8(element.xOffset);
        stream.read8(element.yOffset);
        stream.read8(element.rotation);
    }
    std::string name;
    std::string description;
    uint8_t solid = 0;
    stream.readString(name);
    stream.readString(description);
    stream.read1(solid);
    mElements = std::move(elements);
    mName = std::move(name);
    mDescription = std::move(description);
    mSolid = solid != 0;
    return stream;
}

baseIOStream& lineStyle::write(baseIOStream& stream) const
{
    stream.write4(static_cast<int32_t>(mElements.size()));
    for (const lineStyleElement& element : mElements) {
        stream.write8(element.length);
        stream.writeString(element.text);
        stream.writeString(element.font);
        stream.write8(element.scale);
        stream.write8(element.xOffset);
        stream.write8(element.yOffset);
        stream.write8(element.rotation);
    }
    stream.writeString(mName);
    stream.writeString(mDescription);
    stream.write1(mSolid ? 1 : 0);
    return stream;
}

void lineStyle::drawInRect(wxDC& device, const IntRect& rect)
{
    // The sample line runs at mid height, 5 units in from both sides; one
    // repeat of the pattern spans it.
    const double left = static_cast<double>(rect.left) + 5.0;
    const double right = static_cast<double>(rect.right) - 5.0;
    const double sampleLength = right - left;
    if (sampleLength == 0.0 || patternLength() == 0.0)
        return;
    windContext context(static_cast<layerGroup*>(nullptr), windContext::makeHolder(&device, false));
    const double repeat = patternLength() * context.getScale();
    if (sampleLength == 0.0 || repeat == 0.0)
        return;
    context.setReferenceResolution(sampleLength / repeat);
    context.setModeByte(1);
    context.setThickLines(false);
    const double middle = (static_cast<double>(rect.top) + static_cast<double>(rect.bottom)) / 2.0;
    drawingContext::penSelector pen(&context, gdi::psSolid, 1, rgbColor(0, 0, 0));
    styledLine::renderSegment(context, *this, Location(left, middle), Location(right, middle), false, false);
}

bool lineStyle::hasPreviewImage() const
{
    return true;
}

bool lineStyle::operator==(const lineStyle& other) const
{
    return mSolid == other.mSolid && mElements == other.mElements;
}

void lineStyle::addElement(const lineStyleElement& element)
{
    mElements.push_back(element);
    if (mSolid && !(element.length > 0.0))
        mSolid = false;
}

const lineStyleElement& lineStyle::elementAt(size_t index) const
{
    if (mElements.empty())
        return emptyStyleElement();
    return mElements[index % mElements.size()];
}

bool lineStyle::isInvisible() const
{
    for (const lineStyleElement& element : mElements) {
        if (!(element.length < 0.0))
            return false;
    }
    return true;
}

double lineStyle::patternLength() const
{
    double total = 0.0;
    for (const lineStyleElement& element : mElements)
        total += std::fabs(element.length);
    return total;
}

double lineStyle::scaledElementLength(double scale, double dashFactor, double gapFactor, size_t index) const
{
    if (mElements.empty())
        return 0.0;
    if (index >= mElements.size())
        index = 0;
    const lineStyleElement& element = mElements[index];
    const double magnitude = std::fabs(element.length);
    if (!element.text.empty() || element.length >= 0.0)
        return scale * dashFactor * magnitude;
    return scale * gapFactor * magnitude;
}

bool lineStyle::hasText() const
{
    for (const lineStyleElement& element : mElements) {
        if (!element.text.empty())
            return true;
    }
    return false;
}

double lineStyle::maxTextScale() const
{
    double largest = 0.0;
    bool found = false;
    for (const lineStyleElement& element : mElements) {
        if (element.text.empty())
            continue;
        if (!found || element.scale > largest)
            largest = element.scale;
        found = true;
    }
    return largest;
}

double lineStyle::drawMargin(double a, double b) const
{
    const double factor = PrefMgr::getBoolPref(kPrefScaledTextMargin) ? a * b : 96.0;
    return maxTextScale() * 1.1 * factor * 0.5;
}

std::vector<std::pair<std::string, double>> lineStyle::collectTextFonts() const
{
    std::vector<std::pair<std::string, double>> fonts;
    for (const lineStyleElement& element : mElements) {
        if (!element.text.empty())
            fonts.emplace_back(element.font, element.scale);
    }
    return fonts;
}

void lineStyle::fitTextElements()
{
    // The first and the last element are never considered.
    for (size_t i = 1; i + 1 < mElements.size(); ++i) {
        if (mElements[i].text.empty())
            continue;
        lineStyleElement& previous = mElements[i - 1];
        lineStyleElement& next = mElements[i + 1];
        if (previous.length > 0.0 || next.length > 0.0)
            continue;
        const double half = mElements[i].length / 2.0;
        const double d = std::fabs(half);
        const double before = std::fabs(previous.length);
        const double after = std::fabs(next.length);
        if ((nearlyEqual(d, before, 1000.0) && nearlyEqual(d, after, 1000.0)) || (d < before && d < after)) {
            previous.length += half;
            next.length += half;
        }
        if (isNearlyZero(mElements[i + 1].length))
            mElements.erase(mElements.begin() + static_cast<std::ptrdiff_t>(i + 1));
        if (isNearlyZero(mElements[i - 1].length)) {
            mElements.erase(mElements.begin() + static_cast<std::ptrdiff_t>(i - 1));
            --i; // i now indexes the text element again; the walk goes on after it
        }
    }
}

// ---- lineStyleTextRun ----------------------------------------------------------

lineStyleTextRun::lineStyleTextRun(const Location& startPoint, const Location& endPoint,
                                   const lineStyleElement& element, double scaledLengthValue,
                                   double drawScaleValue, const lineStyle& owner)
    : start(startPoint), end(endPoint), text(element.text), textScale(element.scale),
      scaledLength(scaledLengthValue), drawScale(drawScaleValue), style(&owner), kind(0)
{
}

Location lineStyleTextRun::roundedStart() const
{
    return {std::round(start.x), std::round(start.y)};
}

bool lineStyleTextRun::isDegenerate() const
{
    return std::round(start.x) == std::round(end.x) && std::round(start.y) == std::round(end.y);
}
