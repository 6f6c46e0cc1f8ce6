// The curve of a circular arc: the circle (centre and radius), the angles
// of its two ends and the end whose angle is the larger one.
//
// Angles are radians counter-clockwise from +x, as atan2 gives them. With
// k = upperEnd and o the other end, angles[k] >= angles[o] always holds
// after setAngles; the sweep of the arc is angles[k] - angles[o]. An
// upperEnd of ENDV means the arc runs counter-clockwise from its start to
// its end, STARTV that it runs clockwise.
//
// A plain value: copied as a whole, no allocation, no errors. Values read
// from a stream are made safe (a bad end index is repaired, non-finite
// numbers never make a loop run away).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Location.h"
#include "geometry/Segment2D.h"

class baseIOStream;

constexpr double kArcTwoPi = 6.283185307179586;
constexpr double kArcPi = 3.141592653589793;

class ArcGeometry
{
public:
    Location center;
    double radius = 0.0;
    double angles[2] = {kArcTwoPi, 0.0};
    int16_t upperEnd = STARTV;
    uint8_t keepCenter = 0;

    // ---- small accessors ------------------------------------------------------
    // upperEnd as a safe index (anything but STARTV counts as ENDV).
    int16_t upper() const { return upperEnd == STARTV ? STARTV : ENDV; }
    int16_t lower() const { return upperEnd == STARTV ? ENDV : STARTV; }
    bool isCounterClockwise() const { return upper() == ENDV; }
    double sweep() const { return angles[upper()] - angles[lower()]; }
    double arcLength() const { return radius * sweep(); }
    // The point of the circle at an angle.
    Location pointAtAngle(double angle) const;
    // The chord from the point of the start angle to the point of the end
    // angle.
    Segment2D chord() const;
    // The point at half the arc length from the start.
    Location midPoint() const;

    // ---- operations -------------------------------------------------------------
    // angles = (a, b); then, when angles[o] > angles[k], 2 pi is added to
    // angles[k] once.
    void setAngles(double a, double b);
    // centre c, upperEnd k, radius |p1 - c|, angles of p1 and p2 seen from c
    // (p2 only gives a direction).
    void setFromPoints(const Location& p1, const Location& p2, const Location& c, int16_t k);
    // The point of an end.
    Location pointAt(int16_t end) const;
    // The end slides along the circle to the direction of p.
    void setEndAngleFromPoint(int16_t end, const Location& p);
    // A positive x moves the arc to its left as seen along it; a radius that
    // would turn negative flips the arc through the centre.
    void changeRadius(double x);
    // The same curve, travelled the other way.
    void reverse();
    // Arc length from the start to the direction of p, signed (negative
    // before the start), in a window centred on the arc's middle.
    double signedArcDistanceFromStart(const Location& p) const;
    // Arc length from an end to the direction of p, in [0, 2 pi r).
    double arcDistanceFromEnd(int16_t end, const Location& p) const;
    // Angle from an end to the direction of p: negative beyond that end,
    // more than the sweep beyond the other end.
    double angularDistanceFromEnd(int16_t end, const Location& p) const;
    // The arc through the chord's two ends and p. False (nothing changed)
    // for a chord of 0.001 or shorter, p within 0.001 of the chord start or
    // three collinear points.
    bool setFromChordAndPoint(const Segment2D& chord, const Location& p);
    // Keeps the two ends and bends the arc through p.
    bool passThrough(const Location& p);
    // Where the infinite line of the segment meets the full circle: none, the
    // tangent point, or two points ordered along the segment's direction.
    std::vector<Location> lineIntersections(const Segment2D& segment) const;

    // centre, radius, the two angles, upperEnd (2 bytes), keepCenter (1 byte,
    // read from version 1326 on).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    bool operator==(const ArcGeometry& other) const;
};

// The angular step that tessellates an arc of a radius: pi/24 for a
// non-positive radius or a coarse arc, pi/60 for a large one, otherwise
// twice the drafting foot over the radius, snapped so that a whole number of
// steps fills a turn.
double facetStepForRadius(double radius);

// |a - b| < tolerance; passed as a comparison callback.
bool withinTolerance(double a, double b, double tolerance);
