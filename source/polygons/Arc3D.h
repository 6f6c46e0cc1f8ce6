// Arc3D: a circular arc in space, given by its start and end points, its
// centre and the unit normal of its plane; it runs counter-clockwise about
// the normal from start to end. The 3D polylines use it for their curved
// segments. A plain value; the radius is the distance from the centre to
// the start.
//
// Record: start, end, centre and normal, each three 8-byte doubles (96
// bytes).
#pragma once

#include <vector>

#include "geometry/Location3.h"

class baseIOStream;
class BoundingBox3D;
class cirArc;
class Edge3D;
class Line;
class transform3;

class Arc3D
{
public:
    // Bytes of the record.
    static constexpr int32_t recordSize = 96;
    // The step of the tessellation (degrees).
    static constexpr double tessellationStepDegrees = 7.5;
    // The CAD flag bit that marks arcs that are not parallel to the plan.
    static constexpr int32_t tiltedArcFlagBit = 5;

    Arc3D() = default;
    Arc3D(const Location3& startPoint, const Location3& endPoint, const Location3& centrePoint,
          const Location3& normalVector);
    Arc3D(const Arc3D&) = default;
    Arc3D& operator=(const Arc3D&) = default;

    void set(const Location3& startPoint, const Location3& endPoint, const Location3& centrePoint,
             const Location3& normalVector);
    void assign(const Arc3D& other) { *this = other; }
    // Exact equality of all four members.
    bool equals(const Arc3D& other) const;
    bool operator==(const Arc3D& other) const { return equals(other); }

    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    double getRadius() const;
    // The arc's plane frame (u, v) and the angles of its ends in it; the end
    // angle is at least the start angle.
    void getFrame(Location3& u, Location3& v, double& startAngle, double& endAngle) const;
    double getLength() const;
    // The ends and every axis extreme of the circle that the arc passes.
    void addToBox(BoundingBox3D& box) const;
    double distanceTo(const Location3& point) const;

    // ---- transformations --------------------------------------------------------
    // Start and end exchanged, normal negated: the same curve.
    void reverse();
    void translate(const Location3& vector);
    void transform(const transform3& t);
    // Every point p becomes (p - c) * s + c per axis; the normal is scaled
    // per axis and normalised.
    void scaleAbout(const Location3& c, const Location3& s);
    // Mirrored in the plane (delta: its normal, start: a point of it); the
    // mirrored arc still runs from its start to its end.
    void mirror(const Edge3D& plane);
    // The similarity that keeps fixed, takes moving to target and is applied
    // to the whole arc.
    void fitEnds(const Location3& fixed, const Location3& moving, const Location3& target);
    // One end moved to the point; the arc keeps its shape (scaled and turned
    // about the other end).
    void moveStart(const Location3& point);
    void moveEnd(const Location3& point);

    // ---- plan arcs --------------------------------------------------------------
    // The plan arc of the arc through the transform; a tilted arc gets the
    // tilted-arc flag.
    void toPlanArc(cirArc& arc, const transform3& t) const;
    // The arc of a plan arc segment, climbing from the start height to the
    // end height; segments with the tilted-arc flag leave the arc as it is.
    void fromPlanArc(const Line& segment, double startHeight, double endHeight, const transform3& t);

    // ---- views ------------------------------------------------------------------
    // The point of the arc under a point of a view.
    Location3 pointUnderView(const transform3& view, const Location3& point) const;
    // This arc ends at the point under the view point; second runs from
    // there to the old end.
    void splitAt(Arc3D& second, const transform3& view, const Location3& point);
    // Appends the start, the points of the circle at the multiples of 7.5
    // degrees between the ends, and the end.
    void tessellate(std::vector<Location3>& points) const;

    Location3 start;
    Location3 end;
    Location3 centre;
    Location3 normal;
};
