#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/Segment3D.h"
#include "geometry/transform3.h"
#include "objectmodel/baseIOStream.h"
#include "render3d/Face.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

void expectNear(const Location3& actual, const Location3& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Direction3 unitDirection(double x, double y, double z, double length)
{
    Direction3 d(x, y, z, 1.0, false);
    d.normalize();
    d.setLength(length);
    return d;
}

// A face as the 3D model keeps it: the plane normal by Newell's sums with the
// orientation reversed (the normal points to the side from which the
// vertices run clockwise).
class NewellFace : public Face
{
public:
    explicit NewellFace(size_t n) : Face(n) {}

    void computeBoundsAndPlane() override
    {
        Location3 sum;
        const size_t n = vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const Location3& a = vertices[i];
            const Location3& b = vertices[(i + 1) % n];
            sum.x += (a.z + b.z) * (b.y - a.y);
            sum.y += (b.z - a.z) * (a.x + b.x);
            sum.z += (a.y + b.y) * (b.x - a.x);
        }
        const double length = sum.length();
        const Location3 unit = length > 0.0 ? sum.dividedBy(length) : Location3();
        normal = Direction3(unit.x, unit.y, unit.z, unit.length(), true);
        ++planeComputations;
    }

    void reverse() override
    {
        std::reverse(vertices.begin(), vertices.end());
        ++reversals;
        computeBoundsAndPlane();
    }

    int planeComputations = 0;
    int reversals = 0;
};

class FaceMakerScope
{
public:
    FaceMakerScope()
        : mPrevious(Face::setMaker([](size_t n) { return std::unique_ptr<Face>(new NewellFace(n)); }))
    {
    }
    ~FaceMakerScope() { Face::setMaker(mPrevious); }

private:
    Face::Maker mPrevious;
};
} // namespace

// ---- Segment3D -------------------------------------------------------------------

TEST(Segment3D, FromAndToPlanSegments)
{
    const Segment2D plan(Location(1, 2), Location(4, 6));
    const Segment3D s(plan, 7.5);
    EXPECT_EQ(s.origin, Location3(1, 2, 7.5));
    EXPECT_TRUE(s.direction.normalized);
    EXPECT_DOUBLE_EQ(s.direction.length, 5);
    expectNear(s.getEnd(), Location3(4, 6, 7.5));
    const Segment2D back = s.toSegment2D();
    EXPECT_EQ(back.start, Location(1, 2));
    EXPECT_NEAR(back.direction.length, 5, 1e-12);
    EXPECT_NEAR(back.direction.x, 0.6, 1e-12);

    const Segment3D fromEdge = Segment3D::fromEdge3D(Edge3D(Location3(0, 0, 3), Location3(1, 1, 1)));
    EXPECT_TRUE(fromEdge.direction.normalized);
    EXPECT_DOUBLE_EQ(fromEdge.length(), 3);
    expectNear(fromEdge.endPoint(ENDV), Location3(1, 1, 4));
    EXPECT_EQ(fromEdge.endPoint(STARTV), Location3(1, 1, 1));
}

TEST(Segment3D, PointsAlongAndDistances)
{
    const Segment3D s(unitDirection(0, 3, 4, 10), Location3(1, 0, 0));
    expectNear(s.pointAt(5, STARTV), Location3(1, 3, 4));
    expectNear(s.pointAt(2, ENDV), Location3(1, 4.8, 6.4)); // 8 from the start
    expectNear(s.pointAt(2, 2), Location3(1, 1.2, 1.6));    // only exactly 1 counts from the end
    EXPECT_NEAR(s.distanceAlong(Location3(7, 3, 4), STARTV), 5, 1e-12);
    EXPECT_NEAR(s.distanceAlong(Location3(7, 3, 4), ENDV), 5, 1e-12);
    EXPECT_NEAR(s.distanceFromLine(Location3(7, 3, 4)), 6, 1e-12);
    EXPECT_NEAR(s.distanceFromLine(Location3(1, 0, 0)), 0, 1e-12);

    const Segment3D r = s.reversed();
    expectNear(r.origin, Location3(1, 6, 8));
    expectNear(r.getEnd(), Location3(1, 0, 0));
    EXPECT_TRUE(r.direction.normalized);
}

TEST(Segment3D, ExtendKeepsTheSignAsItComes)
{
    Segment3D s(unitDirection(1, 0, 0, 10), Location3(0, 0, 0));
    s.extend(STARTV, -20);
    EXPECT_DOUBLE_EQ(s.length(), -10); // not repaired
    expectNear(s.origin, Location3(20, 0, 0));

    Segment3D t(unitDirection(1, 0, 0, 10), Location3(0, 0, 0));
    t.extend(ENDV, 5);
    EXPECT_DOUBLE_EQ(t.length(), 15);
    EXPECT_EQ(t.origin, Location3(0, 0, 0));

    Segment3D u(unitDirection(1, 0, 0, 10), Location3(0, 0, 0));
    u.extendToPoint(STARTV, Location3(-2, 5, 0));
    expectNear(u.origin, Location3(-2, 0, 0));
    EXPECT_DOUBLE_EQ(u.length(), 12);
    u.extendToPoint(ENDV, Location3(-5, 1, 1));
    EXPECT_DOUBLE_EQ(u.length(), -3); // stored unchanged
}

TEST(Segment3D, IntersectPlane)
{
    const Segment3D alongX(unitDirection(1, 0, 0, 1), Location3(0, 0, 0));
    int16_t parallel = -1;
    expectNear(alongX.intersectPlane(Direction3(1, 0, 0, 1, true), 5, parallel), Location3(5, 0, 0));
    EXPECT_EQ(parallel, 0);
    EXPECT_EQ(alongX.intersectPlane(Direction3(0, 1, 0, 1, true), 5, parallel), Location3(0, 0, 0));
    EXPECT_EQ(parallel, 1);

    // A slanted plane x + z = 4 (unit normal, offset 4 / sqrt 2) from (0, 0, 0) along +x.
    const double r = 1 / std::sqrt(2.0);
    expectNear(alongX.intersectPlane(Direction3(r, 0, r, 1, true), 4 * r, parallel), Location3(4, 0, 0), 1e-12);
    EXPECT_EQ(parallel, 0);

    // A direction that is not normalized is reported, and the point is still found.
    const Segment3D raw(Direction3(2, 0, 0, 1, false), Location3(0, 1, 0));
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = MessagingSystem::instance().history().size();
    expectNear(raw.intersectPlane(Direction3(1, 0, 0, 1, true), 3, parallel), Location3(3, 1, 0));
    ASSERT_EQ(MessagingSystem::instance().history().size(), before + 1);
    EXPECT_NE(MessagingSystem::instance().history().back().mText.find("getNormalized()"), std::string::npos);
}

TEST(Segment3D, IntersectLines)
{
    struct Case
    {
        Location3 o1, d1, o2, d2;
        int16_t parallel;
        Location3 point;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {5, -1, 0}, {0, 1, 0}, 0, {5, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 0, 0}, 1, {0, 0, 0}},      // parallel
        {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {-3, 0, 0}, 1, {0, 0, 0}},     // opposite
        {{1, 1, 1}, {1, 1, 1}, {3, 0, 3}, {0, 1, 0}, 0, {3, 3, 3}},      // slanted, meeting
        {{0, 0, 0}, {1, 0, 0}, {4, 7, 2}, {0, 0, 1}, 0, {4, 0, 0}},      // skew: matches in x
        {{0, 0, 0}, {0, 0, 2}, {1, 1, 5}, {-1, -1, 0}, 0, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        const Segment3D a(unitDirection(c.d1.x, c.d1.y, c.d1.z, 3), c.o1);
        const Segment3D b(unitDirection(c.d2.x, c.d2.y, c.d2.z, 2), c.o2);
        int16_t parallel = -1;
        expectNear(a.intersectLines(b, parallel), c.point, 1e-9);
        EXPECT_EQ(parallel, c.parallel);

        int16_t edgeParallel = -1;
        const Edge3D ea(c.d1 * 3.0, c.o1);
        const Edge3D eb(c.d2 * 0.5, c.o2);
        expectNear(ea.intersectLines(eb, edgeParallel), c.point, 1e-9);
        EXPECT_EQ(edgeParallel, c.parallel);
    }
    // A zero other direction is "parallel".
    int16_t parallel = -1;
    EXPECT_EQ(Edge3D(Location3(1, 0, 0), Location3()).intersectLines(Edge3D(), parallel), Location3(0, 0, 0));
    EXPECT_EQ(parallel, 1);
}

TEST(Segment3D, Overlap)
{
    const Segment3D base(unitDirection(1, 0, 0, 10), Location3(0, 0, 0));
    bool disjoint = true;
    Segment3D o = base.overlap(Segment3D(unitDirection(-1, 0, 0, 10), Location3(15, 2, 0)), disjoint);
    EXPECT_FALSE(disjoint);
    expectNear(o.origin, Location3(5, 0, 0));
    expectNear(o.getEnd(), Location3(10, 0, 0));

    o = base.overlap(Segment3D(unitDirection(1, 0, 0, 3), Location3(12, 1, 0)), disjoint);
    EXPECT_TRUE(disjoint);
    expectNear(o.origin, Location3(12, 0, 0));
    expectNear(o.getEnd(), Location3(10, 0, 0)); // back over the gap
}

TEST(Segment3D, ReadFormsAtVersion1413)
{
    // Version 1414: the direction as doubles and the flag, then three doubles.
    memoryBufferIOStream current(1414, baseIOStream::streamUpdate);
    for (double v : {0.0, 1.0, 0.0, 4.0})
        current.write8(v);
    current.write1(1);
    for (double v : {1.5, 2.5, 3.5})
        current.write8(v);
    current.seek(0);
    Segment3D s;
    s.read(current);
    EXPECT_EQ(current.tell(), 33 + 24);
    EXPECT_EQ(s.origin, Location3(1.5, 2.5, 3.5));
    EXPECT_EQ(s.direction.length, 4.0);

    // Version 1413: floats throughout.
    memoryBufferIOStream old(1413, baseIOStream::streamUpdate);
    for (float v : {0.0f, 0.0f, 1.0f, 2.0f})
        old.write4(v);
    old.write1(1);
    for (float v : {0.1f, -2.0f, 8.0f})
        old.write4(v);
    old.seek(0);
    s.read(old);
    EXPECT_EQ(old.tell(), 17 + 12);
    EXPECT_EQ(s.origin, Location3(double(0.1f), -2.0, 8.0));
    EXPECT_EQ(s.direction.z, 1.0);
}

// ---- Edge3D as a segment -----------------------------------------------------------

TEST(Edge3D, AssignmentCopyAndEquality)
{
    Edge3D e(Location3(1, 2, 3), Location3(4, 5, 6));
    Edge3D& alias = e;
    e = alias; // self-assignment keeps the value
    EXPECT_TRUE(e.equals(Edge3D(Location3(1, 2, 3), Location3(4, 5, 6))));
    EXPECT_FALSE(e.equals(Edge3D(Location3(1, 2, 3), Location3(4, 5, 6.0000001))));
    EXPECT_EQ(e.getPoint(STARTV), Location3(4, 5, 6));
    EXPECT_EQ(e.getPoint(ENDV), Location3(5, 7, 9));

    const Edge3D r = e.reversed();
    EXPECT_EQ(r.start, Location3(5, 7, 9));
    EXPECT_EQ(r.delta, Location3(-1, -2, -3));
    EXPECT_EQ(e.reversedByPoints(), r);

    Edge3D moved = e;
    moved.translate(Location3(1, 1, 1));
    EXPECT_EQ(moved.start, Location3(5, 6, 7));
    EXPECT_EQ(moved.delta, e.delta);

    const Segment2D plan = Edge3D(Location3(3, 4, 9), Location3(1, 2, 3)).toSegment2D();
    EXPECT_EQ(plan.start, Location(1, 2));
    EXPECT_DOUBLE_EQ(plan.direction.length, 5);
    const Segment2D vertical = Edge3D(Location3(0, 0, 9), Location3(1, 2, 3)).toSegment2D();
    EXPECT_EQ(vertical.direction.length, 0);
    EXPECT_EQ(vertical.direction.y, 1);
}

TEST(Edge3D, MeasuresAlongAndAcross)
{
    const Edge3D e(Location3(0, 0, 10), Location3(1, 1, 0));
    expectNear(e.pointAt(3, STARTV), Location3(1, 1, 3));
    expectNear(e.pointAt(3, ENDV), Location3(1, 1, 7));
    EXPECT_DOUBLE_EQ(e.distanceAlong(Location3(5, 5, 4)), 4);
    EXPECT_DOUBLE_EQ(e.distanceAlongFrom(Location3(5, 5, 4), ENDV), 6);
    EXPECT_DOUBLE_EQ(e.squaredDistanceFromLine(Location3(4, 5, 4)), 25);
    EXPECT_DOUBLE_EQ(e.distanceFromLine(Location3(4, 5, 4)), 5);
    EXPECT_DOUBLE_EQ(e.distanceFromLineByCross(Location3(4, 5, 4)), 5);
    EXPECT_GE(e.squaredDistanceFromLine(Location3(1, 1, 123456.789)), 0.0); // never negative
    // A zero delta measures from the start point.
    EXPECT_DOUBLE_EQ(Edge3D(Location3(), Location3(1, 1, 1)).distanceFromLine(Location3(1, 4, 5)), 5);

    Location3 normal;
    const Edge3D alongX(Location3(2, 0, 0), Location3(0, 0, 0));
    EXPECT_DOUBLE_EQ(alongX.sideOfUp(Location3(0, 0, 1), Location3(5, -3, 7), normal), 3); // right of the edge
    EXPECT_EQ(normal, Location3(0, -1, 0));
    EXPECT_DOUBLE_EQ(alongX.sideOfUp(Location3(0, 0, 1), Location3(5, 2, 0), normal), -2);
    const Edge3D tiny(Location3(0.01, 0, 0), Location3(0, 0, 0));
    EXPECT_DOUBLE_EQ(tiny.sideOfUp(Location3(0, 0, 1), Location3(0, -4, 0), normal), 4);
}

TEST(Edge3D, ExtendAndMoveEnds)
{
    Edge3D e(Location3(10, 0, 0), Location3(0, 0, 0));
    e.extend(STARTV, 5);
    EXPECT_EQ(e.start, Location3(-5, 0, 0));
    EXPECT_EQ(e.delta, Location3(15, 0, 0));
    e.extend(ENDV, -20); // past the start: the delta turns round
    EXPECT_EQ(e.start, Location3(-5, 0, 0));
    EXPECT_EQ(e.delta, Location3(-5, 0, 0));

    Edge3D f(Location3(10, 0, 0), Location3(0, 0, 0));
    f.extendToPoint(STARTV, Location3(4, 3, 0));
    EXPECT_EQ(f.start, Location3(4, 0, 0));
    EXPECT_EQ(f.delta, Location3(6, 0, 0));
    f.extendToPoint(ENDV, Location3(20, -1, 1));
    EXPECT_EQ(f.delta, Location3(16, 0, 0));

    struct Case
    {
        int16_t atEnd;
        Location3 p;
        Location3 start, delta;
        int16_t flipped;
    };
    const Case cases[] = {
        {ENDV, {-4, 1, 0}, {0, 0, 0}, {-4, 0, 0}, 1},  // behind the start
        {ENDV, {6, 1, 0}, {0, 0, 0}, {6, 0, 0}, 0},
        {STARTV, {13, 0, 0}, {13, 0, 0}, {-3, 0, 0}, 1}, // past the end
        {STARTV, {-2, 5, 5}, {-2, 0, 0}, {12, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Edge3D g(Location3(10, 0, 0), Location3(0, 0, 0));
        int16_t flipped = -1;
        g.moveEndTo(c.atEnd, c.p, flipped);
        EXPECT_EQ(flipped, c.flipped) << c.p.x;
        expectNear(g.start, c.start);
        expectNear(g.delta, c.delta);
    }
}

TEST(Edge3D, OverlapAndItsLength)
{
    const Edge3D base(Location3(10, 0, 0), Location3(0, 0, 0));
    bool disjoint = true;
    const Edge3D o = base.overlap(Edge3D(Location3(-6, 0, 0), Location3(8, 3, 0)), disjoint);
    EXPECT_FALSE(disjoint);
    EXPECT_EQ(o.start, Location3(2, 0, 0));
    EXPECT_EQ(o.delta, Location3(6, 0, 0));
    EXPECT_DOUBLE_EQ(base.overlapLength(Edge3D(Location3(-6, 0, 0), Location3(8, 3, 0))), 6);
    EXPECT_DOUBLE_EQ(base.overlapLength(Edge3D(Location3(3, 0, 0), Location3(12, 1, 0))), -2);
    EXPECT_DOUBLE_EQ(base.overlapLength(Edge3D(Location3(0, 0, 4), Location3(5, 0, 0))), 0); // across
}

TEST(Edge3D, TransformsAndMirrors)
{
    Edge3D e(Location3(1, 0, 0), Location3(1, 2, 3));
    e.applyTransform(transform3::makeTranslation(Location3(0, 0, 10)));
    EXPECT_EQ(e.start, Location3(1, 2, 13));
    EXPECT_EQ(e.delta, Location3(1, 0, 0)); // vectors do not move
    e.applyTransform(transform3::makeRotationZ(kPi / 2));
    expectNear(e.delta, Location3(0, 1, 0));
    expectNear(e.start, Location3(-2, 1, 13));

    Edge3D m(Location3(1, 1, 1), Location3(3, 0, 0));
    m.mirrorInPlane(Edge3D(Location3(2, 0, 0), Location3(1, 0, 0))); // the plane x = 1
    expectNear(m.start, Location3(-1, 0, 0));
    expectNear(m.delta, Location3(-1, 1, 1));
}

TEST(Edge3D, StreamFormIs48Bytes)
{
    const Edge3D e(Location3(1.25, -2.5, 1e300), Location3(-0.0, 7, 1.0 / 3.0));
    memoryBufferIOStream stream(baseIOStream::currentVersion, baseIOStream::streamUpdate);
    e.write(stream);
    ASSERT_EQ(stream.size(), 48);
    double first = 0;
    std::memcpy(&first, stream.getData().data(), 8);
    EXPECT_EQ(first, 1.25); // delta first
    stream.seek(0);
    Edge3D back;
    back.read(stream);
    EXPECT_TRUE(back.equals(e));
    EXPECT_TRUE(std::signbit(back.start.x));

    // Short data is the stream layer's end-of-data error.
    memoryBufferIOStream cut(baseIOStream::currentVersion, baseIOStream::streamUpdate);
    cut.assign(stream.getData().data(), 40);
    EXPECT_THROW(back.read(cut), baseIOStream::exception);
}

// ---- Edge3D as a plane ---------------------------------------------------------------

TEST(Edge3D, PlaneIntersections)
{
    const Edge3D ground(Location3(0, 0, 2), Location3(5, 5, 1)); // z = 1
    int16_t parallel = -1;
    expectNear(ground.intersectLine(Edge3D(Location3(1, 1, 1), Location3(0, 0, 0)), parallel), Location3(1, 1, 1));
    EXPECT_EQ(parallel, 0);
    expectNear(ground.intersectLine(Edge3D(Location3(2, 0, -4), Location3(0, 0, 5)), parallel), Location3(2, 0, 1));
    EXPECT_EQ(parallel, 0);
    EXPECT_EQ(ground.intersectLine(Edge3D(Location3(1, 1, 0), Location3(0, 0, 7)), parallel), Location3(5, 5, 1));
    EXPECT_EQ(parallel, 1);

    const Edge3D line(Location3(0, 0, 3), Location3(1, 2, 0));
    expectNear(line.intersectPlaneEquation(Location3(0, 0, 5), 4, parallel), Location3(1, 2, 4));
    EXPECT_EQ(parallel, 0);
    EXPECT_EQ(line.intersectPlaneEquation(Location3(1, 0, 0), 4, parallel), Location3(1, 2, 0));
    EXPECT_EQ(parallel, 1);
    // A zero line or a zero normal is parallel to everything.
    EXPECT_EQ(Edge3D(Location3(), Location3(1, 2, 0)).intersectPlaneEquation(Location3(0, 0, 1), 4, parallel),
              Location3(1, 2, 0));
    EXPECT_EQ(parallel, 1);
    line.intersectPlaneEquation(Location3(), 4, parallel);
    EXPECT_EQ(parallel, 1);
}

TEST(Edge3D, PlanesFromDirectionsAndOrientation)
{
    const Edge3D p = Edge3D::planeFromDirections(Location3(2, 0, 0), Location3(0, 3, 0), Location3(1, 1, 1));
    EXPECT_EQ(p.normal(), Location3(0, 0, 1));
    EXPECT_EQ(p.planePoint(), Location3(1, 1, 1));

    Edge3D q = p;
    q.orientTowards(Location3(0, 0, -5));
    EXPECT_EQ(q.normal(), Location3(0, 0, -1));
    q.orientTowards(Location3(0, 0, -5)); // already facing it
    EXPECT_EQ(q.normal(), Location3(0, 0, -1));
    q.orientTowards(Location3(9, 9, 1)); // on the plane: unchanged
    EXPECT_EQ(q.normal(), Location3(0, 0, -1));
}

TEST(Edge3D, BisectorPlane)
{
    const double r = 1 / std::sqrt(2.0);
    struct Case
    {
        Location3 p, q;
        Location3 normal;
    };
    const Case cases[] = {
        {{2, 0, 0}, {0, 5, 0}, {r, -r, 0}},   // the plane x = y between the axes
        {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}},    // same directions: normal along them
        {{0, 0, 3}, {0, 0, 1}, {0, 0, 1}},
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, 0}},   // opposite directions: no plane
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},    // zero directions
    };
    for (const Case& c : cases) {
        const Edge3D plane = Edge3D::bisectorPlane(c.p, c.q, Location3(1, 2, 3));
        expectNear(plane.normal(), c.normal);
        EXPECT_EQ(plane.planePoint(), Location3(1, 2, 3));
    }
    // Mirrored in the bisector plane, one direction becomes the other.
    const Location3 a(3, 1, 0), b(1, 2, 2);
    const Edge3D plane = Edge3D::bisectorPlane(a, b, Location3());
    Location3 mirrored = a.unitVector();
    mirrored.mirrorVector(plane.normal());
    expectNear(mirrored, b.unitVector(), 1e-12);
}

TEST(Edge3D, TwoPlaneLine)
{
    // z = 0 and x = 2.
    Edge3D line = Edge3D::twoPlaneLine(Location3(0, 0, 1), 0, Location3(1, 0, 0), 2);
    EXPECT_EQ(line.start, Location3(2, 0, 0));
    EXPECT_EQ(line.delta, Location3(0, 1, 0));

    // Parallel and identical planes: six zeros.
    EXPECT_EQ(Edge3D::twoPlaneLine(Location3(0, 0, 1), 0, Location3(0, 0, -3), 5), Edge3D());
    EXPECT_EQ(Edge3D::twoPlaneLine(Location3(1, 1, 0), 0, Location3(2, 2, 0), 0), Edge3D());
    // A zero normal is no plane: six zeros instead of a division by zero.
    EXPECT_EQ(Edge3D::twoPlaneLine(Location3(), 1, Location3(1, 0, 0), 2), Edge3D());
    EXPECT_EQ(Edge3D::twoPlaneLine(Location3(0, 1, 0), 1, Location3(), 2), Edge3D());

    // General planes (normals taken as unit vectors): the start lies on both
    // and the delta runs along both.
    struct Case
    {
        Location3 n1;
        double o1;
        Location3 n2;
        double o2;
    };
    const Case cases[] = {
        {{1, 2, 3}, 4, {-2, 0.5, 1}, -1},
        {{0, 5, 1}, 2, {3, 0, 1}, 7},
        {{0.1, 0.2, 9}, 3, {0, 1, 0}, -2},
        {{4, 0, 0}, 1, {0, 0, 2}, 2},
    };
    for (const Case& c : cases) {
        const Edge3D l = Edge3D::twoPlaneLine(c.n1, c.o1, c.n2, c.o2);
        const Location3 u1 = c.n1.unitVector();
        const Location3 u2 = c.n2.unitVector();
        EXPECT_NEAR(u1.dot(l.start), c.o1, 1e-12);
        EXPECT_NEAR(u2.dot(l.start), c.o2, 1e-12);
        EXPECT_NEAR(l.delta.length(), 1, 1e-12);
        EXPECT_NEAR(u1.dot(l.delta), 0, 1e-12);
        EXPECT_NEAR(u2.dot(l.delta), 0, 1e-12);
    }
}

TEST(Edge3D, ToXYTransformRoundTrip)
{
    const Location3 up(0, 0, 1);
    struct Case
    {
        Location3 normal, point;
    };
    const Case cases[] = {
        {{0, 0, 1}, {3, 4, 5}},     // already facing up: only lowered
        {{1, 0, 0}, {2, 1, 1}},
        {{1, 2, 2}, {-1, 0, 3}},
        {{0, -3, 0.1}, {5, 5, 5}},
        {{1e-7, 0, 1}, {0, 0, 2}},   // nearly up already
    };
    for (const Case& c : cases) {
        const Edge3D plane(c.normal, c.point);
        const transform3 t = plane.toXYTransform(up);
        // The normal turns to face up and points of the plane land at z = 0.
        const Location3 turned = t.transformVector(c.normal.unitVector());
        expectNear(turned, up, 1e-9);
        const Location3 d1 = c.normal.unitVector().perpendicular();
        const Location3 d2 = c.normal.unitVector().cross(d1);
        for (const Location3& p : {c.point, c.point + d1 * 3.0, c.point + d2 * -2.0 + d1}) {
            const Location3 mapped = t.transformPoint(p);
            EXPECT_NEAR(mapped.z, 0, 1e-9);
            // And back through the inverse.
            bool inverted = false;
            const transform3 back = transform3::inverse(t, &inverted);
            ASSERT_TRUE(inverted);
            expectNear(back.transformPoint(mapped), p, 1e-9);
        }
        // Distances are kept (a rigid motion).
        const Location3 a = t.transformPoint(c.point);
        const Location3 b = t.transformPoint(c.point + d1 * 3.0);
        EXPECT_NEAR((b - a).length(), 3, 1e-9);
    }
    // Equal directions (whose cosine may round past 1) give a finite lowering.
    const transform3 same = Edge3D(Location3(1, 1, 1), Location3(0, 0, 3)).toXYTransform(Location3(1, 1, 1));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(std::isfinite(same.get(r, c)));
    expectNear(same.transformPoint(Location3(0, 0, 3)), Location3(0, 0, 0));
    // The opposite direction gives only the lowering (no turn).
    const transform3 flat = Edge3D(Location3(0, 0, -1), Location3(0, 0, 7)).toXYTransform(up);
    expectNear(flat.transformPoint(Location3(1, 2, 7)), Location3(1, 2, 0));
}

TEST(Edge3D, TriangleFace)
{
    Location3 points[3];
    const Location3 p(1, 2, 3);
    ASSERT_TRUE(Edge3D(Location3(0, 0, 2), p).triangleFacePoints(points));
    EXPECT_EQ(points[0], p);
    expectNear(points[1], p + Location3(0, 1, 0));
    expectNear(points[2], p + Location3(-1, 0, 0));

    // A zero normal makes no face (and needs no 3D model).
    EXPECT_FALSE(Edge3D(Location3(0, 0, 1e-17), p).triangleFacePoints(points));
    EXPECT_EQ(Edge3D(Location3(), p).makeTriangleFace(), nullptr);

    // Without the 3D model no face can be made.
    EXPECT_THROW(Edge3D(Location3(0, 0, 2), p).makeTriangleFace(), NotBuiltError);

    // With it, the face lies in the plane and faces along the plane's normal.
    FaceMakerScope maker;
    const Location3 normals[] = {{0, 0, 2}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {1, 2, 3}, {-2, 0.5, -1}};
    for (const Location3& n : normals) {
        std::unique_ptr<Face> face = Edge3D(n, p).makeTriangleFace();
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(face->getVertexCount(), 3u);
        const Location3 u = n.unitVector();
        expectNear(face->normal.vector(), u, 1e-12);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(u.dot(face->vertexAt(i) - p), 0, 1e-12);
        const auto* newell = dynamic_cast<const NewellFace*>(face.get());
        ASSERT_NE(newell, nullptr);
        EXPECT_GE(newell->planeComputations, 1);
        // The face keeps the plane point and both offsets, in the turned order.
        EXPECT_EQ(face->vertexAt(2), p);
    }
    EXPECT_THROW(Face::make(2)->vertexAt(2), std::out_of_range);
}

// ---- LineSegment3D -------------------------------------------------------------------

TEST(LineSegment3D, DistanceToTheSegment)
{
    const LineSegment3D s(Location3(0, 0, 0), Location3(10, 0, 0));
    struct Case
    {
        Location3 p;
        double distance;
    };
    const Case cases[] = {
        {{5, 3, 4}, 5},      // beside the middle
        {{-3, 4, 0}, 5},     // before the first point
        {{13, 0, 4}, 5},     // beyond the second point
        {{10, 0, 0}, 0},
        {{0, 0, 0}, 0},
        {{10.00000001, 2, 0}, 2}, // within FLT_EPSILON of the end: still the line
    };
    for (const Case& c : cases)
        EXPECT_NEAR(s.distanceTo(c.p), c.distance, 1e-9) << c.p.x;
    EXPECT_NEAR(s.distanceTo(Location3(20, 0, 0)), 10, 1e-12); // beyond: distance to second
    EXPECT_NEAR(LineSegment3D(Location3(1, 1, 1), Location3(1, 1, 1)).distanceTo(Location3(1, 4, 5)), 5, 1e-12);
}

TEST(LineSegment3D, EditsAndStreamForm)
{
    LineSegment3D s(Location3(1, 2, 3), Location3(4, 6, 3));
    EXPECT_DOUBLE_EQ(s.length(), 5);
    EXPECT_TRUE(s.equals(LineSegment3D(Location3(1, 2, 3), Location3(4, 6, 3))));
    s.swapEnds();
    EXPECT_EQ(s.first, Location3(4, 6, 3));
    s.translate(Location3(1, 1, 1));
    EXPECT_EQ(s.second, Location3(2, 3, 4));
    s.scaleAbout(Location3(2, 3, 4), Location3(2, 2, 2));
    EXPECT_EQ(s.first, Location3(8, 11, 4));
    EXPECT_EQ(s.second, Location3(2, 3, 4));
    s.mirrorInPlane(Edge3D(Location3(0, 0, 1), Location3(0, 0, 0)));
    EXPECT_EQ(s.first, Location3(8, 11, -4));
    s.applyTransform(transform3::makeTranslation(Location3(0, 0, 4)));
    EXPECT_EQ(s.first, Location3(8, 11, 0));

    BoundingBox3D box;
    box.setEmpty(BoundingBox3D::spatialMode);
    s.addToBox(box);
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.minimum(), Location3(2, 3, 0));
    EXPECT_EQ(box.maximum(), Location3(8, 11, 0));

    memoryBufferIOStream stream(baseIOStream::currentVersion, baseIOStream::streamUpdate);
    s.write(stream);
    EXPECT_EQ(stream.size(), 48);
    stream.seek(0);
    LineSegment3D back;
    back.read(stream);
    EXPECT_EQ(back, s);
}
