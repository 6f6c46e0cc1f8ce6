#include "geometry/SegmentClip.h"

#include <cmath>
#include <utility>

namespace
{
constexpr int kMaxRounds = 25;
constexpr double kSlackFactor = 2.220446049250313e-15 * 0.5;

// The rectangle in normal form with the points mirrored to match, and the
// mirroring undone on the points afterwards.
struct Normalised
{
    DoubleRect rect;
    bool flipY = false;
    bool flipX = false;

    explicit Normalised(const DoubleRect& given) : rect(given)
    {
        if (rect.bottom < rect.top) {
            flipY = true;
            rect = DoubleRect(rect.left, -rect.top, rect.right, -rect.bottom);
        }
        if (rect.right < rect.left) {
            flipX = true;
            rect = DoubleRect(-rect.left, rect.top, -rect.right, rect.bottom);
        }
    }

    void apply(Location& p) const
    {
        if (flipY)
            p.y = -p.y;
        if (flipX)
            p.x = -p.x;
    }
};

// The coordinates of the iteration: x, and y' = -y.
struct Point
{
    double x;
    double y;
};

uint32_t outcode(const Point& p, double yTop, double yBottom, const DoubleRect& rect, double slack)
{
    uint32_t code = 0;
    if (p.y > yTop + slack)
        code |= clipAboveTop;
    else if (p.y < yBottom - slack)
        code |= clipBelowBottom;
    if (p.x > rect.right + slack)
        code |= clipRightOfRight;
    else if (p.x < rect.left - slack)
        code |= clipLeftOfLeft;
    return code;
}

// Cohen-Sutherland on a rectangle in normal form.
bool clipNormalised(Location& p1, Location& p2, const DoubleRect& rect)
{
    // In y' = -y the rectangle runs from -bottom up to -top.
    const double yTop = -rect.top;
    const double yBottom = -rect.bottom;
    Point a{p1.x, -p1.y};
    Point b{p2.x, -p2.y};
    uint32_t codeA = outcode(a, yTop, yBottom, rect, 0.0);
    uint32_t codeB = outcode(b, yTop, yBottom, rect, 0.0);
    if ((codeA & codeB) != 0)
        return false;
    if ((codeA | codeB) == 0)
        return true;

    const double eps = std::fabs(((b.x - a.x) + (b.y - a.y)) * kSlackFactor);
    bool inside = true;
    for (int round = 0; round < kMaxRounds; ++round) {
        if ((codeA & codeB) != 0) {
            inside = false;
            break;
        }
        if ((codeA | codeB) == 0)
            break;
        // Work on the end that is outside.
        const bool swapped = codeA == 0;
        Point& out = swapped ? b : a;
        const Point& other = swapped ? a : b;
        uint32_t& code = swapped ? codeB : codeA;
        const double dx = other.x - out.x;
        const double dy = other.y - out.y;
        // A segment parallel to the edge can only be here when the end
        // passes the edge by less than the slack: it is put on the edge.
        Point moved = out;
        if (code & clipAboveTop) {
            if (dy != 0.0)
                moved.x = out.x + dx * (yTop - out.y) / dy;
            moved.y = yTop;
        } else if (code & clipBelowBottom) {
            if (dy != 0.0)
                moved.x = out.x + dx * (yBottom - out.y) / dy;
            moved.y = yBottom;
        } else if (code & clipRightOfRight) {
            if (dx != 0.0)
                moved.y = out.y + dy * (rect.right - out.x) / dx;
            moved.x = rect.right;
        } else {
            if (dx != 0.0)
                moved.y = out.y + dy * (rect.left - out.x) / dx;
            moved.x = rect.left;
        }
        out = moved;
        code = outcode(out, yTop, yBottom, rect, eps);
    }
    if (inside) {
        p1 = Location(a.x, -a.y);
        p2 = Location(b.x, -b.y);
    }
    return inside;
}
} // namespace

uint32_t clipOutcode(const Location& point, const DoubleRect& rect, double slack)
{
    return outcode(Point{point.x, -point.y}, -rect.top, -rect.bottom, rect, slack);
}

bool clipSegmentToRect(Location& p1, Location& p2, const DoubleRect& rect)
{
    const Normalised normal(rect);
    Location a = p1;
    Location b = p2;
    normal.apply(a);
    normal.apply(b);
    const bool inside = clipNormalised(a, b, normal.rect);
    if (!inside)
        return false;
    normal.apply(a);
    normal.apply(b);
    p1 = a;
    p2 = b;
    return true;
}

bool segmentTriviallyOutside(const Location& p1, const Location& p2, const DoubleRect& rect)
{
    const Normalised normal(rect);
    Location a = p1;
    Location b = p2;
    normal.apply(a);
    normal.apply(b);
    return (clipOutcode(a, normal.rect) & clipOutcode(b, normal.rect)) != 0;
}

bool rectTriviallyOutside(const DoubleRect& a, const DoubleRect& b)
{
    return segmentTriviallyOutside(Location(a.left, a.top), Location(a.right, a.bottom), b) &&
           segmentTriviallyOutside(Location(a.left, a.bottom), Location(a.right, a.top), b);
}
