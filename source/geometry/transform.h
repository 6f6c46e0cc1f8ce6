// The 2D affine transform: a 3 x 3 row-major matrix acting on column
// vectors (a point (x, y) maps to (m00 x + m01 y + m02, m10 x + m11 y + m12))
// with the products of the x and y scale factors applied so far.
//
// It is the forward and inverse map of the plan views, the zoom window of
// the 3D views, the placement of boxes and blocks and the 2D half of every
// conversion to and from transform3. Row 2 is (0, 0, 1) in every transform
// built here; it is stored and carried along but never used for mapping.
#pragma once

#include <cstdint>

#include "geometry/Direction2D.h"
#include "geometry/Location.h"
#include "geometry/Segment2D.h"

class baseIOStream;

class transform
{
public:
    // Kinds of applyOperation.
    enum : int16_t
    {
        translateOperation = 2,
        scaleOperation = 3,
        rotateOperation = 4,
    };

    // The identity.
    transform() { setIdentity(); }
    transform(const transform& other) = default;
    transform& operator=(const transform& other) = default;

    void setIdentity();
    // Copies the nine entries and both scales.
    void assign(const transform& source) { *this = source; }

    // Composes an operation on the output side (the new matrix is O x M):
    // translateOperation by (a, b); scaleOperation by (a, b), or uniformly by
    // a when b is 0; rotateOperation with a = cos and b = sin of the angle.
    // Other kinds change nothing.
    void applyOperation(int16_t kind, double a, double b);

    // The rotation about a centre: p maps to centre + R (p - centre).
    void setRotation(const Location& centre, double cosAngle, double sinAngle);

    // Sets this to the inverse of the source, the scales to their
    // reciprocals. A source whose linear part is singular has no inverse:
    // false, and this transform is left as it was.
    [[nodiscard]] bool invert(const transform& source);

    // The inverse of the source; the identity when it has none, with
    // *succeeded (when given) telling the two apart.
    static transform makeInverse(const transform& source, bool* succeeded = nullptr);

    // a x b: b is applied first, then a. The scales multiply.
    static transform multiply(const transform& a, const transform& b);

    // The rotation angle in radians, in (-pi, pi], also of a scaled matrix.
    // A zero xscale is reported as a failed assertion; the result is then 0.
    double getRotation() const;
    double getRotationDegrees() const;

    // The rigid motion that carries the segment from onto the segment to:
    // from's start lands on to's start and its direction on to's direction.
    void mapSegment(const Segment2D& from, const Segment2D& to);

    Location apply(const Location& point) const
    {
        return Location(m[0][0] * point.x + m[0][1] * point.y + m[0][2],
                        m[1][0] * point.x + m[1][1] * point.y + m[1][2]);
    }
    // A direction with its length through the linear part; lengths below
    // 1e-7 (tiny or negative) keep their own size, a negative one reversing
    // the mapped direction.
    Direction2D applyToDirection(const Direction2D& direction) const;
    Segment2D applyToSegment(const Segment2D& segment) const;

    double get(int row, int column) const { return m[row][column]; }
    void set(int row, int column, double value) { m[row][column] = value; }
    double getXScale() const { return xscale; }
    double getYScale() const { return yscale; }

    bool operator==(const transform& other) const;
    bool operator!=(const transform& other) const { return !(*this == other); }

    // The nine entries row by row, (below version 300: 12 unused bytes),
    // xscale and yscale; all doubles. A stored value that is NaN resets the
    // transform to the identity and reports message 272011607.
    baseIOStream& read(baseIOStream& stream);
    baseIOStream& write(baseIOStream& stream) const;

    double m[3][3];
    double xscale = 1.0;
    double yscale = 1.0;
};
