// The 3D transform: a 4 x 4 homogeneous matrix (row-major, acting on
// column vectors) with the products of the x, y and z scale factors applied
// so far. A point (x, y, z) maps to (X / W, Y / W, Z / W) with
// (X, Y, Z, W) = M (x, y, z, 1); a vector maps through the upper-left 3 x 3
// part; the translation is column 3. The product A x B applies B first.
//
// It places symbols, meshes and imported models, carries the camera and
// projection matrices of the 3D views and converts to the 2D transform and
// to the modelling kernel's gp_Trsf. It is a persistent object (type id 82)
// that most holders embed by value.
#pragma once

#include <cstdint>

#include "geometry/DoubleRect.h"
#include "geometry/Location3.h"
#include "geometry/transform.h"
#include "objectmodel/lobject.h"

class baseIOStream;
class Edge3D;
class gp_Trsf;
class gp_GTrsf;

class transform3 : public lobject
{
public:
    // The object type id.
    static constexpr int16_t typeId = 82;

    // The identity, all three scales 1.0.
    transform3() { setIdentity(); }
    transform3(const transform3& other) = default;
    transform3& operator=(const transform3& other) = default;
    ~transform3() override;
    // The 2D transform embedded in the x-y plane: rows 0 and 1 become
    // (t_i0, t_i1, 0, t_i2), row 3 becomes (t_20, t_21, 0, t_22); z passes.
    explicit transform3(const transform& t);

    int16_t which() const override { return typeId; }

    // The 2D transform of rows and columns 0, 1 and 3.
    transform toTransform() const;

    void setIdentity();
    // Replaces the matrix (16 values row by row); the scales are kept.
    void setMatrix(const double values[16]);
    void assign(const transform3& source) { *this = source; }
    double get(int row, int column) const { return m[row][column]; }
    void set(int row, int column, double value) { m[row][column] = value; }
    Location3 getTranslation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // The scales, then the 16 entries, each nearlyEqual with factor 100.
    bool isNearlyEqual(const transform3& other) const;

    // The modelling kernel's transform of this matrix. Only a uniformly
    // scaled rigid motion (no projective row, non-zero determinant) fits a
    // gp_Trsf: anything else gives false and leaves the target untouched.
    [[nodiscard]] bool toGpTrsf(gp_Trsf& target) const;
    // Any affine matrix (no projective row) as the kernel's general
    // transform, for non-uniform scalings; false otherwise.
    [[nodiscard]] bool toGpGTrsf(gp_GTrsf& target) const;

    // ---- applying -----------------------------------------------------------
    // Homogeneous map with the divide; W = 0 gives the origin.
    Location3 transformPoint(const Location3& point) const;
    // The upper-left 3 x 3 part only.
    Location3 transformVector(const Location3& vector) const;
    // Delta as a vector, start as a point.
    Edge3D transformEdge(const Edge3D& edge) const;
    // A plane given by its normal and a point: the normal through the 3 x 3
    // part of the inverse of the transposed matrix (through the cofactors
    // when that has no inverse), the point through transformPoint. The
    // normal is not normalised.
    void transformPlane(const Location3& normal, const Location3& point, Location3& normalOut,
                        Location3& pointOut) const;

    // ---- in-place changes ---------------------------------------------------
    // Rows 0, 1, 2 multiplied by sx, sy, sz; the scales likewise.
    void scale(double sx, double sy, double sz);
    // this = R x this with the rotation about the x (0), y (1) or z (2) axis;
    // 0, or non-zero (and no change) for any other axis.
    int rotateAbout(int axis, double angle);
    int rotateAboutDegrees(int axis, double angle);
    void transpose();
    // Replaces the matrix by its inverse and each scale by its reciprocal (a
    // zero scale stays 0). A singular matrix is not inverted: false, and the
    // transform is left unchanged.
    [[nodiscard]] bool invert();

    // ---- new transforms -----------------------------------------------------
    static transform3 multiply(const transform3& a, const transform3& b);
    static transform3 transposed(const transform3& t);
    // The inverse; an unchanged copy when t is singular, with *succeeded
    // (when given) telling the two apart.
    static transform3 inverse(const transform3& t, bool* succeeded = nullptr);
    static transform3 makeTranslation(const Location3& v);
    // The scale fields stay 1.0.
    static transform3 makeScale(const Location3& s);
    static transform3 makeRotationX(double angle);
    static transform3 makeRotationY(double angle);
    static transform3 makeRotationZ(double angle);
    // About an axis through the origin, counter-clockwise seen from the
    // axis tip; the identity for the zero axis.
    static transform3 makeAxisRotation(const Location3& axis, double angle);
    // About an axis through a point.
    static transform3 makeRotation(const Location3& point, const Location3& axis, double angle);
    // The rotation that turns one direction into another (by pi about a
    // perpendicular axis for opposite directions).
    static transform3 makeRotationBetween(const Location3& from, const Location3& to);
    // Works on this transform as set by the caller (normally the identity):
    // becomes the rotation about n turning a's projection on the plane normal
    // to n into b's, or stays unchanged when they already agree.
    void makeRotationInPlane(const Location3& n, const Location3& a, const Location3& b);
    // Rotation and translation from one frame to another. Each frame is a
    // direction (delta) and a point (start); the references fix the turn
    // about the direction. The rotations act about the origin.
    static transform3 makeFrameAlignment(const Edge3D& frame1, const Location3& reference1, const Edge3D& frame2,
                                         const Location3& reference2);
    // The viewing matrix: the eye maps to the origin, the line of sight to
    // -z, up into the y-z half-plane of +y. An eye equal to the target gives
    // the plain translation by -eye; an up along the line of sight is
    // replaced by a perpendicular of the line of sight.
    static transform3 makeLookAt(const Location3& eye, const Location3& target, const Location3& up);
    // Orthographic projection of the rectangle (left, top, right, bottom)
    // and the depth range; the identity when the rectangle is empty or
    // far <= near.
    static transform3 makeOrtho(const DoubleRect& rect, double nearDistance, double farDistance);
    // Perspective projection; the identity when the rectangle is empty or
    // far == near (far < near is accepted).
    static transform3 makePerspective(const DoubleRect& rect, double nearDistance, double farDistance);

    bool operator==(const transform3& other) const;
    bool operator!=(const transform3& other) const { return !(*this == other); }

    // The 16 entries row by row and the three scales, as doubles from
    // version 900 on and floats before; below version 300 16 unused bytes
    // follow the entries, below 1262 two after the scales. A NaN value
    // resets the transform to the identity and reports message 272011607.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    double xscale = 1.0;
    double yscale = 1.0;
    double zscale = 1.0;
    double m[4][4];
};

// A unit vector perpendicular to both a and b; for parallel vectors one
// perpendicular to a in the plane normal to b.
Location3 perpendicularUnit(const Location3& a, const Location3& b);
