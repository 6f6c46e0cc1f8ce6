#include "geometry/Location.h"

#include <cfloat>
#include <cmath>

#include "geometry/NumericHelpers.h"
#include "geometry/Segment2D.h"
#include "geometry/transform.h"
#include "objectmodel/baseIOStream.h"

bool Location::nearlyEquals(const Location& other, double k) const
{
    return nearlyEqual(x, other.x, k) && nearlyEqual(y, other.y, k);
}

double Location::distance(const Location& other) const
{
    const double dx = other.x - x;
    const double dy = other.y - y;
    const double sum = dx * dx + dy * dy;
    if (!(sum > 0.0))
        return 0.0;
    return std::sqrt(sum);
}

void Location::applyTransform(const transform& t)
{
    *this = t.apply(*this);
}

void Location::scaleAbout(const Location& centre, double sx, double sy)
{
    const double s = (sy == 0.0) ? sx : sy;
    x = centre.x + (x - centre.x) * sx;
    y = centre.y + (y - centre.y) * s;
}

void Location::reflectAcross(const Segment2D& segment)
{
    const double dx = segment.direction.x;
    const double dy = segment.direction.y;
    const double e = (segment.start.y - y) * dx - (segment.start.x - x) * dy;
    x = x - 2.0 * e * dy;
    y = y + 2.0 * e * dx;
}

bool Location::isRightOf(const Segment2D& segment) const
{
    const double dx = segment.direction.x;
    const double dy = segment.direction.y;
    return (segment.start.y - y) * dx - (segment.start.x - x) * dy > 0.0;
}

bool Location::isInRect(const double r[4]) const
{
    return r[0] <= x && x <= r[2] && r[1] <= y && y <= r[3];
}

bool Location::isInTopBottomRect(const double r[4]) const
{
    return r[0] <= x && x <= r[2] && r[3] <= y && y <= r[1];
}

const Location& Location::nearestOf(const std::vector<Location>& points) const
{
    static const Location none;
    const Location* best = &none;
    double bestDistance = DBL_MAX;
    for (const Location& point : points) {
        const double d = distance(point);
        if (d < bestDistance) {
            bestDistance = d;
            best = &point;
        }
    }
    // Points at a NaN distance never win; when every distance is NaN the
    // first element is still the answer for a non-empty sequence.
    if (best == &none && !points.empty())
        best = &points.front();
    return *best;
}

void Location::add(const Direction2D& d)
{
    x += d.x * d.length;
    y += d.y * d.length;
}

void Location::subtract(const Direction2D& d)
{
    x -= d.x * d.length;
    y -= d.y * d.length;
}

Location Location::plus(const Direction2D& d) const
{
    return {x + d.x * d.length, y + d.y * d.length};
}

Location Location::minus(const Direction2D& d) const
{
    return {x - d.x * d.length, y - d.y * d.length};
}

Direction2D Location::asDirection2D() const
{
    return Direction2D(x, y);
}

void Location::read(baseIOStream& stream)
{
    if (stream.getVersion() < 300)
        stream.skip(4);
    stream.readValue(x);
    stream.readValue(y);
}

void Location::write(baseIOStream& stream) const
{
    stream.writeValue(x);
    stream.writeValue(y);
}
