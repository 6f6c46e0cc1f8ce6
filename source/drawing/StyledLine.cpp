#include "drawing/StyledLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "app/PrefMgr.h"
#include "drawing/TextDraw.h"
#include "drawing/drawingContext.h"
#include "error/MessagingSystem.h"
#include "geometry/SegmentClip.h"
#include "objectmodel/lineStyle.h"

namespace styledLine
{

namespace
{
constexpr const char* sourceName = "windContext";

bool nearlyEqual(double a, double b)
{
    const double m = std::max(std::fabs(a), std::fabs(b));
    if (m < 1000.0 * DBL_EPSILON)
        return true;
    return std::fabs(a - b) <= m * 1000.0 * DBL_EPSILON;
}

// Sets the device's background mode to transparent and restores it.
class TransparentBackground
{
public:
    explicit TransparentBackground(drawingContext& context) : mDevice(context.getHDC())
    {
        if (mDevice != nullptr)
            mPrevious = mDevice->setBkMode(gdi::bkTransparent);
    }
    ~TransparentBackground()
    {
        if (mDevice != nullptr)
            mDevice->setBkMode(mPrevious);
    }
    TransparentBackground(const TransparentBackground&) = delete;
    TransparentBackground& operator=(const TransparentBackground&) = delete;

private:
    gdi::GdiDevice* mDevice;
    int32_t mPrevious = gdi::bkOpaque;
};

// The re-entrance guard of one renderer.
class Guard
{
public:
    explicit Guard(bool& flag) : mFlag(flag), mEntered(!flag) { mFlag = true; }
    ~Guard()
    {
        if (mEntered)
            mFlag = false;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    bool entered() const { return mEntered; }

private:
    bool& mFlag;
    bool mEntered;
};

bool segmentRunning = false;
bool arcRunning = false;
std::vector<PlacedPiece>& segmentPieces()
{
    static std::vector<PlacedPiece> pieces;
    return pieces;
}
std::vector<PlacedPiece>& arcPieces()
{
    static std::vector<PlacedPiece> pieces;
    return pieces;
}

PlacedPiece makePiece(const DevicePattern& pattern, size_t element, double from, double to)
{
    PlacedPiece piece;
    piece.start = Location(from, 0.0);
    piece.end = Location(to, 0.0);
    piece.style = pattern.style;
    piece.elementIndex = static_cast<int32_t>(element);
    if (element < pattern.texts.size())
        piece.text = pattern.texts[element];
    if (!piece.text.empty()) {
        piece.textLength = pattern.lengths[element];
        if (pattern.style != nullptr && element < pattern.style->elementCount())
            piece.textHeight = pattern.style->getElements()[element].scale;
    }
    return piece;
}

// Merges the cap range running from a (at the line end) to b (inside).
void mergeCap(std::vector<PlacedPiece>& pieces, double a, double b)
{
    const bool forward = b >= a;
    // Positions measured from the cap's line end inwards.
    auto inward = [&](double x) { return forward ? x - a : a - x; };
    double reach = inward(b);
    bool complete = false;
    std::vector<PlacedPiece> kept;
    kept.reserve(pieces.size());
    for (PlacedPiece& piece : pieces) {
        const double u0 = inward(piece.start.x);
        const double u1 = inward(piece.end.x);
        const double lo = std::min(u0, u1);
        const double hi = std::max(u0, u1);
        if (lo >= -tolerance && hi <= inward(b) + tolerance) {
            continue; // wholly inside the cap
        }
        if (lo < inward(b) && hi > inward(b)) {
            // Reaches into the cap from outside.
            if (piece.text.empty()) {
                if (u0 <= u1)
                    piece.start.x = a;
                else
                    piece.end.x = a;
                complete = true;
            } else {
                reach = std::min(reach, std::max(lo, 0.0));
            }
        }
        kept.push_back(piece);
    }
    pieces.swap(kept);
    if (!complete && reach > 0.0) {
        PlacedPiece solid;
        solid.start = Location(a, 0.0);
        solid.end = Location(forward ? a + reach : a - reach, 0.0);
        solid.style = nullptr;
        pieces.push_back(solid);
    }
}

// A text piece whose chord holds its text is drawn as text, centred on
// the chord along the text direction, in the font of its height; any other
// piece is its chord.
void drawPiece(drawingContext& context, const PlacedPiece& piece, LineStyleFontSet& fonts, const Location& direction)
{
    if (!piece.text.empty() && drawsAsText(piece)) {
        fonts.select(piece.textHeight);
        const Location middle((piece.start.x + piece.end.x) / 2.0, (piece.start.y + piece.end.y) / 2.0);
        context.drawCenteredText(direction, middle, piece.text);
        return;
    }
    context.drawClippedDeviceSegment(piece.start, piece.end);
}

// The direction of p1 to p2 turned to point right on the device.
Location textDirection(const Location& p1, const Location& p2)
{
    const double L = p1.distance(p2);
    if (!(L > 0.0))
        return Location(1.0, 0.0);
    Location d((p2.x - p1.x) / L, (p2.y - p1.y) / L);
    if (std::fabs(d.x) <= 10.0 * DBL_EPSILON)
        return Location(0.0, -1.0);
    if (d.x < 0.0)
        d = Location(-d.x, -d.y);
    return d;
}
} // namespace

DevicePattern devicePattern(const lineStyle& style, double scale)
{
    DevicePattern pattern;
    pattern.style = &style;
    const size_t n = style.elementCount();
    pattern.lengths.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const lineStyleElement& element = style.getElements()[i];
        const double length = style.scaledElementLength(scale, 1.0, 1.0, i);
        pattern.lengths.push_back(length);
        pattern.drawn.push_back(!(element.length < 0.0) || !element.text.empty());
        pattern.texts.push_back(element.text);
        pattern.length += length;
    }
    pattern.length = std::max(pattern.length, 0.0);
    return pattern;
}

double patternScale(const drawingContext& context)
{
    return context.getReferenceResolution() * context.getScale();
}

double phase(const Location& start, const Location& direction, double patternLength, const Location& origin)
{
    const double P = patternLength;
    if (!(std::fabs(P) < DBL_MAX / 100.0)) {
        MessagingSystem::instance().reportAssertion(sourceName, 473, -1, "std::abs(patLen) < DBL_MAX/100");
        return 0.0;
    }
    if (P == 0.0)
        return 0.0;
    const double dx = direction.x;
    const double dy = direction.y;
    double d = 0.0;
    bool towards = false;
    if (std::fabs(dy) + 0.0001 < std::fabs(dx)) {
        // Distance from the crossing with x = origin.x to the start.
        const double t = (origin.x - start.x) / dx;
        d = std::fabs(t) * std::hypot(dx, dy);
        towards = (origin.x < start.x && dx > 0.0) || (origin.x > start.x && dx < 0.0);
    } else {
        if (dy == 0.0)
            return 0.0;
        const double t = (origin.y - start.y) / dy;
        d = std::fabs(t) * std::hypot(dx, dy);
        towards = (origin.y < start.y && dy > 0.0) || (origin.y > start.y && dy < 0.0);
    }
    if (!std::isfinite(d))
        return 0.0;
    const double m = std::fmod(d, P);
    return towards ? m : P - m;
}

bool layout(const DevicePattern& pattern, double L, double phi, std::vector<PlacedPiece>& pieces)
{
    pieces.clear();
    const size_t n = pattern.lengths.size();
    if (L <= 0.0 || n == 0) {
        pieces.push_back(makePiece(pattern, 0, 0.0, 0.0));
        return true;
    }
    const double P = pattern.length;
    if (!(P > 0.0) || !std::isfinite(P) || !std::isfinite(L) || L / P * static_cast<double>(n) > maxPieces) {
        pieces.push_back(makePiece(pattern, 0, 0.0, L));
        pieces.back().text.clear();
        return false;
    }
    if (!std::isfinite(phi))
        phi = 0.0;
    while (phi < 0.0)
        phi += P * std::ceil(-phi / P);
    phi = std::fmod(phi, P);

    const double lineEnd = phi + L;
    size_t i = 0;
    double g = 0.0;
    for (; i < n; ++i) {
        g += pattern.lengths[i];
        if (g > phi - tolerance)
            break;
    }
    if (i >= n) {
        i = n - 1;
    }
    if (g > lineEnd + tolerance)
        g = lineEnd;
    if (pattern.drawn[i])
        pieces.push_back(makePiece(pattern, i, 0.0, g - phi));

    double sum = g;
    size_t element = (i + 1) % n;
    while (sum < lineEnd - tolerance) {
        const double from = sum;
        const double to = std::min(sum + pattern.lengths[element], lineEnd);
        if (pattern.drawn[element])
            pieces.push_back(makePiece(pattern, element, from - phi, to - phi));
        sum += pattern.lengths[element];
        element = (element + 1) % n;
        if (pieces.size() > maxPieces) {
            pieces.clear();
            pieces.push_back(makePiece(pattern, 0, 0.0, L));
            pieces.back().text.clear();
            return false;
        }
    }
    return true;
}

void applyEndCaps(std::vector<PlacedPiece>& pieces, double L, double cap, bool noEndCap, bool noStartCap)
{
    if ((noEndCap && noStartCap) || pieces.empty() || !(cap > 0.0))
        return;
    const double c = std::min(L, cap);
    if (!noStartCap && L > 1.0)
        mergeCap(pieces, 0.0, c);
    if (!noEndCap)
        mergeCap(pieces, L, L - c);
}

bool drawsAsText(const PlacedPiece& piece)
{
    if (piece.text.empty())
        return false;
    return piece.start.distance(piece.end) >= 0.95 * piece.textLength;
}

bool orderEnds(Location& p1, Location& p2)
{
    const bool swap = (nearlyEqual(p1.y, p2.y) && p2.x < p1.x) || (nearlyEqual(p1.x, p2.x) && p2.y < p1.y) ||
                      (!nearlyEqual(p1.y, p2.y) && p1.y > p2.y);
    if (swap)
        std::swap(p1, p2);
    return swap;
}

int32_t arcChordCount(double turnDegrees, double chordLength, double resolution)
{
    double byTurn = std::ceil(std::fabs(turnDegrees) / 6.0);
    double byLength = resolution > 0.0 ? std::ceil(chordLength / resolution) : 1.0;
    if (!std::isfinite(byTurn))
        byTurn = 80.0;
    if (!std::isfinite(byLength))
        byLength = 80.0;
    const double n = std::min(std::max(byTurn, byLength), 80.0);
    return std::max(1, static_cast<int32_t>(n));
}

void renderSegment(drawingContext& context, const lineStyle& style, const Location& p1In, const Location& p2In,
                   bool noEndCap, bool noStartCap)
{
    Guard guard(segmentRunning);
    if (!guard.entered())
        return;
    if (style.isSolid()) {
        context.drawClippedDeviceSegment(p1In, p2In);
        return;
    }
    Location p1 = p1In;
    Location p2 = p2In;
    if (!std::isfinite(p1.x) || !std::isfinite(p1.y) || !std::isfinite(p2.x) || !std::isfinite(p2.y))
        return;
    if (segmentTriviallyOutside(p1, p2, context.getClipBounds()) || style.patternLength() <= 2.220446e-13)
        return;
    orderEnds(p1, p2);
    TransparentBackground transparent(context);
    // Text elements take the length of their text.
    lineStyle measured(style);
    const bool hasText = style.hasText();
    if (hasText)
        context.measureLineStyleTexts(measured);
    const lineStyle& used = hasText ? measured : style;

    const double L = p1.distance(p2);
    Location direction(1.0, 0.0);
    if (L > 0.0)
        direction = Location((p2.x - p1.x) / L, (p2.y - p1.y) / L);
    const Location textAlong = textDirection(p1, p2);
    LineStyleFontSet fonts(context);
    if (hasText)
        fonts.build(used, textAlong);

    const DevicePattern pattern = devicePattern(used, patternScale(context));
    double phi = 0.0;
    if (context.getModeByte() == 0)
        phi = phase(p1, direction, pattern.length, context.modelToDevice(Location(0.0, 0.0)));

    std::vector<PlacedPiece>& pieces = segmentPieces();
    layout(pattern, L, phi, pieces);
    if (!context.getThickLines()) {
        // Pieces wholly beyond the clip bounds are left out.
        const DoubleRect& clip = context.getClipBounds();
        std::erase_if(pieces, [&](const PlacedPiece& piece) {
            const Location a(p1.x + direction.x * piece.start.x, p1.y + direction.y * piece.start.x);
            const Location b(p1.x + direction.x * piece.end.x, p1.y + direction.y * piece.end.x);
            return segmentTriviallyOutside(a, b, clip);
        });
    }
    if (context.getModeByte() == 0) {
        const double cap = PrefMgr::getIntPref(drawingContext::prefLineEndcapLength) * context.getLineScale();
        applyEndCaps(pieces, L, cap, noEndCap, noStartCap);
    }
    for (PlacedPiece& piece : pieces) {
        const double s = piece.start.x;
        const double e = piece.end.x;
        piece.start = Location(p1.x + direction.x * s, p1.y + direction.y * s);
        piece.end = Location(p1.x + direction.x * e, p1.y + direction.y * e);
        if (piece.text.empty())
            context.drawClippedDeviceSegment(piece.start, piece.end);
        else
            drawPiece(context, piece, fonts, textAlong);
    }
}

namespace
{
// A text piece on an arc, one character at a time: each character takes
// the share of the piece that its advance has of the whole text, so the
// text follows the curve; each is drawn along its own chord.
template <typename PointAt>
void drawArcText(drawingContext& context, const PlacedPiece& piece, const PointAt& pointAt)
{
    const double s = piece.start.x;
    const double e = piece.end.x;
    LineStyleFontSet measuring(context);
    measuring.buildForHeight(piece.textHeight, Location(1.0, 0.0));
    std::vector<double> widths;
    double total = 0.0;
    for (char c : piece.text) {
        widths.push_back(measuring.textWidth(std::string(1, c), piece.textHeight));
        total += widths.back();
    }
    if (!(total > 0.0)) {
        context.drawClippedDeviceSegment(pointAt(s), pointAt(e));
        return;
    }
    double done = 0.0;
    for (size_t k = 0; k < piece.text.size(); ++k) {
        PlacedPiece one;
        one.text = piece.text.substr(k, 1);
        one.textHeight = piece.textHeight;
        one.textLength = piece.textLength * widths[k] / total;
        one.start = pointAt(s + (e - s) * done / total);
        done += widths[k];
        one.end = pointAt(s + (e - s) * done / total);
        const Location along = textDirection(one.start, one.end);
        LineStyleFontSet fonts(context);
        fonts.buildForHeight(one.textHeight, along);
        drawPiece(context, one, fonts, along);
    }
}
} // namespace

void renderArc(drawingContext& context, const lineStyle& style, const Location& centre, double radius,
               const Location& start, const Location& end, bool counterClockwise)
{
    Guard guard(arcRunning);
    if (!guard.entered())
        return;
    if (!std::isfinite(radius) || !(radius > 0.0) || context.circleMissesRect(centre, radius, context.getClipBounds()))
        return;
    TransparentBackground transparent(context);
    lineStyle measured(style);
    const bool hasText = style.hasText();
    if (hasText)
        context.measureLineStyleTexts(measured);
    const lineStyle& used = hasText ? measured : style;

    // The arc in plan angles, swept counter-clockwise from a0 by sweep (or
    // clockwise for the other direction).
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    const double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
    double sweep = counterClockwise ? a1 - a0 : a0 - a1;
    while (sweep <= 0.0)
        sweep += 2.0 * std::numbers::pi;
    const double sign = counterClockwise ? 1.0 : -1.0;
    const double deviceRadius = context.lengthToDevice(radius);
    const double L = deviceRadius * sweep;
    auto pointAt = [&](double distance) {
        const double angle = a0 + sign * (deviceRadius > 0.0 ? distance / deviceRadius : 0.0);
        return context.modelToDevice(Location(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)));
    };

    const DevicePattern pattern = used.isSolid() ? DevicePattern{} : devicePattern(used, patternScale(context));
    std::vector<PlacedPiece>& pieces = arcPieces();
    if (used.isSolid() || used.patternLength() <= 2.220446e-13) {
        pieces.clear();
        PlacedPiece whole;
        whole.start = Location(0.0, 0.0);
        whole.end = Location(L, 0.0);
        pieces.push_back(whole);
    } else {
        layout(pattern, L, 0.0, pieces);
    }
    const double resolution = context.getDeviceResolutionX();
    for (const PlacedPiece& piece : pieces) {
        const double s = piece.start.x;
        const double e = piece.end.x;
        const Location a = pointAt(s);
        const Location b = pointAt(e);
        if (!context.getThickLines() && segmentTriviallyOutside(a, b, context.getClipBounds()) &&
            std::fabs(e - s) < deviceRadius)
            continue;
        if (!piece.text.empty()) {
            drawArcText(context, piece, pointAt);
            continue;
        }
        const double turn = deviceRadius > 0.0 ? std::fabs(e - s) / deviceRadius * 180.0 / std::numbers::pi : 0.0;
        const int32_t n = arcChordCount(turn, a.distance(b), resolution);
        Location previous = a;
        for (int32_t k = 1; k <= n; ++k) {
            const Location next = pointAt(s + (e - s) * k / n);
            context.drawClippedDeviceSegment(previous, next);
            previous = next;
        }
    }
}

} // namespace styledLine
