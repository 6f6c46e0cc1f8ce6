#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "support/RecordingContext.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

void expectPoint(const Location& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

// The chord always runs from the curve's start point to its end point.
void expectChordInSync(const cirArc& arc, double tolerance = 1e-9)
{
    const ArcGeometry& g = arc.getGeometry();
    const Location s = g.pointAt(STARTV);
    const Location e = g.pointAt(ENDV);
    expectPoint(arc.getStart(), s.x, s.y, tolerance);
    expectPoint(arc.getEnd(), e.x, e.y, tolerance);
}

// Quarter circle of radius 10 about the origin from (10, 0) to (0, 10).
cirArc quarter(bool clockwise = false)
{
    return clockwise ? cirArc({0.0, 0.0}, 10.0, kPi / 2, 0.0, true) : cirArc({0.0, 0.0}, 10.0, 0.0, kPi / 2, false);
}

TEST(cirArcTest, IdentityAndDefaults)
{
    cirArc arc;
    EXPECT_EQ(arc.which(), 40);
    EXPECT_EQ(arc.getNameStringId(), 6040);
    EXPECT_EQ(arc.getHelpTopicId(), 6040);
    EXPECT_TRUE(arc.isArc());
    EXPECT_DOUBLE_EQ(arc.getGeometry().sweep(), kTwoPi);
    EXPECT_EQ(arc.getGeometry().radius, 0.0);
    EXPECT_FALSE(arc.getAutoFacetAngle());
    EXPECT_DOUBLE_EQ(arc.getStoredFacetAngle(), kPi / 24);

    std::unique_ptr<lobject> made(createObjectByType(40, nullptr));
    ASSERT_NE(dynamic_cast<cirArc*>(made.get()), nullptr);
}

TEST(cirArcTest, ConstructionSyncsTheChordAndCopiesKeepTheCurve)
{
    cirArc arc = quarter();
    expectChordInSync(arc);
    EXPECT_EQ(arc.getGeometry().upperEnd, ENDV);
    arc.setAutoFacetAngle(true);
    arc.setFacetAngle(0.2);
    std::unique_ptr<lobject> copied(arc.copy());
    auto* other = dynamic_cast<cirArc*>(copied.get());
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->getGeometry() == arc.getGeometry());
    EXPECT_TRUE(other->getAutoFacetAngle());
    EXPECT_DOUBLE_EQ(other->getStoredFacetAngle(), 0.2);
    // The straight copy is a plain Line on the chord.
    std::unique_ptr<Line> straight(arc.cloneLine());
    EXPECT_EQ(straight->which(), 31);
    expectPoint(straight->getEnd(), 0.0, 10.0);
}

TEST(cirArcTest, MeasuresAlongTheCurve)
{
    const cirArc arc = quarter();
    EXPECT_NEAR(arc.getSegmentLength(), 5.0 * kPi, 1e-12);
    const Location mid(10.0 * std::cos(kPi / 4), 10.0 * std::sin(kPi / 4));
    expectPoint(arc.pointAtDistance(5.0 * kPi / 2, false), mid.x, mid.y);
    expectPoint(arc.pointAtDistance(0.0, true), 0.0, 10.0);
    expectPoint(arc.pointAtDistance(5.0 * kPi / 2, true), mid.x, mid.y);
    EXPECT_DOUBLE_EQ(arc.getRadius(), 10.0);
    expectPoint(arc.getPosition(), 0.0, 0.0);

    // containsPoint looks at the direction only.
    EXPECT_TRUE(arc.containsPoint({1000.0, 1000.0}));
    EXPECT_FALSE(arc.containsPoint({10.0, -0.001}));
    EXPECT_TRUE(arc.containsPoint({10.0, 0.0}));

    // Signed distance of the centre: -r counter-clockwise, +r clockwise.
    EXPECT_NEAR(arc.signedDistance({0.0, 0.0}), -10.0, 1e-12);
    EXPECT_NEAR(quarter(true).signedDistance({0.0, 0.0}), 10.0, 1e-12);

    int16_t end = -1;
    EXPECT_NEAR(arc.projectPoint(end, {10.0, 1.0}), -10.0 * std::atan(0.1), 1e-9);
    EXPECT_EQ(end, STARTV);
    EXPECT_NEAR(arc.projectPoint(end, {-1.0, 10.0}), 10.0 * std::atan(0.1), 1e-9);
    EXPECT_EQ(end, ENDV);

    // Offset lengths and the centroid of the curve.
    EXPECT_NEAR(arc.getLength(2.0), 12.0 * kPi / 2, 1e-12);
    const double f = 2.0 * 10.0 * std::sin(kPi / 4) / (kPi / 2);
    const Location c = arc.getPositionPoint();
    expectPoint(c, f * std::cos(kPi / 4), f * std::sin(kPi / 4));
}

TEST(cirArcTest, TangentsFollowTheDirectionOfTravel)
{
    const cirArc ccw = quarter();
    const Direction2D atStart = ccw.unitDirectionAt(STARTV);
    EXPECT_NEAR(atStart.x, 0.0, 1e-12);
    EXPECT_NEAR(atStart.y, 1.0, 1e-12);
    const Direction2D atEnd = ccw.unitDirectionAt(ENDV); // pointing back into the arc
    EXPECT_NEAR(atEnd.x, 1.0, 1e-12);
    EXPECT_NEAR(atEnd.y, 0.0, 1e-12);
    const cirArc cw = quarter(true); // from (0, 10) clockwise to (10, 0)
    const Direction2D cwStart = cw.unitDirectionAt(STARTV);
    EXPECT_NEAR(cwStart.x, 1.0, 1e-12);
    EXPECT_NEAR(cwStart.y, 0.0, 1e-12);
    const Direction2D right = ccw.getRightNormalAt({10.0, 0.0});
    EXPECT_NEAR(right.x, 1.0, 1e-12); // outward for a counter-clockwise arc
}

TEST(cirArcTest, SetFromChordConstructions)
{
    const Segment2D chord(Location(0, 0), Location(2, 0));
    cirArc byPoint;
    ASSERT_TRUE(byPoint.setFromChordAndPoint(chord, {1.0, 1.0}));
    EXPECT_EQ(byPoint.getGeometry().upperEnd, STARTV);
    expectChordInSync(byPoint);
    const ArcGeometry before = byPoint.getGeometry();
    EXPECT_FALSE(byPoint.setFromChordAndPoint(chord, {5.0, 0.0}));
    EXPECT_TRUE(byPoint.getGeometry() == before);

    // Radius: minor arcs sweep at most a half turn, major arcs at least.
    for (int16_t k : {STARTV, ENDV}) {
        cirArc minor;
        minor.setFromChordAndRadius(chord, k, 2.0, true);
        EXPECT_NEAR(minor.getRadius(), 2.0, 1e-12);
        EXPECT_LE(minor.getGeometry().sweep(), kPi);
        expectChordInSync(minor);
        cirArc major;
        major.setFromChordAndRadius(chord, k, 2.0, false);
        EXPECT_GE(major.getGeometry().sweep(), kPi);
        expectChordInSync(major);
    }
    // Too small a radius changes nothing.
    cirArc unchanged = quarter();
    unchanged.setFromChordAndRadius(chord, ENDV, 0.5, true);
    EXPECT_DOUBLE_EQ(unchanged.getRadius(), 10.0);

    // Tangent at the end: a direction of 45 degrees over a horizontal chord.
    cirArc tangent;
    tangent.setFromChordAndTangent(chord, ENDV, -kPi / 4, 1);
    EXPECT_NEAR(tangent.getRadius(), std::sqrt(2.0), 1e-9);
    expectChordInSync(tangent);
}

TEST(cirArcTest, EditingKeepsChordAndCurveTogether)
{
    // Mirror: a counter-clockwise arc becomes clockwise with the mirrored chord.
    cirArc mirrored = quarter();
    mirrored.mirror(Segment2D(Location(0, 0), Location(0, 1)));
    EXPECT_EQ(mirrored.getGeometry().upperEnd, STARTV);
    expectPoint(mirrored.getStart(), -10.0, 0.0);
    expectPoint(mirrored.getEnd(), 0.0, 10.0);
    expectChordInSync(mirrored);

    // setEnd doubling the chord doubles the radius and keeps the sweep.
    cirArc grown = quarter();
    const Location far(10.0 - 20.0, 20.0);
    grown.setEnd(ENDV, far);
    EXPECT_NEAR(grown.getRadius(), 20.0, 1e-9);
    EXPECT_NEAR(grown.getGeometry().sweep(), kPi / 2, 1e-9);
    expectChordInSync(grown);

    // moveEnds with keepCenter clear keeps the height: a half circle of
    // radius r on a chord of 4r gets radius 2.5r.
    cirArc half({0.0, 0.0}, 1.0, 0.0, kPi, false);
    half.moveEnds({2.0, 0.0}, {-2.0, 0.0});
    EXPECT_NEAR(half.getRadius(), 2.5, 1e-9);
    expectChordInSync(half);

    // Reverse: the same curve the other way.
    cirArc reversed = quarter();
    reversed.reverse();
    EXPECT_EQ(reversed.getGeometry().upperEnd, STARTV);
    expectPoint(reversed.getStart(), 0.0, 10.0);
    expectChordInSync(reversed);

    // Offset sideways changes the radius; flag A bit 5 refuses it.
    cirArc offset = quarter();
    offset.offset(2.0);
    EXPECT_NEAR(offset.getRadius(), 12.0, 1e-12);
    expectChordInSync(offset);
    offset.setFlagA(5, true);
    offset.offset(2.0);
    EXPECT_NEAR(offset.getRadius(), 12.0, 1e-12);

    // Moving moves the centre with the chord.
    cirArc moved = quarter();
    moved.offsetBy(Direction2D(3.0, 4.0));
    expectPoint(moved.getPosition(), 3.0, 4.0);
    expectChordInSync(moved);

    // An end slides along the circle.
    cirArc slid = quarter();
    slid.setEndFromPoint(ENDV, {-5.0, 0.0});
    EXPECT_NEAR(slid.getSegmentLength(), 10.0 * kPi, 1e-9);
    expectChordInSync(slid);

    // Extending along the circle.
    cirArc longer = quarter();
    longer.extend(ENDV, 10.0 * kPi / 2);
    EXPECT_NEAR(longer.getSegmentLength(), 10.0 * kPi, 1e-9);
    expectChordInSync(longer);
}

TEST(cirArcTest, BoundingRectTakesTheQuadrantPointsOnTheArc)
{
    const cirArc arc({0.0, 0.0}, 1.0, -kPi / 4, kPi * 3 / 4, false);
    double rect[4];
    arc.getBoundingRect(rect);
    EXPECT_NEAR(rect[0], -std::sqrt(0.5), 1e-12); // left
    EXPECT_NEAR(rect[1], 1.0, 1e-12);             // top: the quadrant point at 90 degrees
    EXPECT_NEAR(rect[2], 1.0, 1e-12);             // right: the quadrant point at 0 degrees
    EXPECT_NEAR(rect[3], -std::sqrt(0.5), 1e-12); // bottom
}

TEST(cirArcTest, FacetAngle)
{
    DraftUnitsScope imperial(false);
    cirArc arc({0.0, 0.0}, 300.0, 0.0, 1.0, false);
    EXPECT_DOUBLE_EQ(arc.getFacetAngle(), kPi / 24); // stored value while automatic is off
    arc.setAutoFacetAngle(true);
    EXPECT_DOUBLE_EQ(arc.getFacetAngle(), kTwoPi / 79.0);
    EXPECT_DOUBLE_EQ(arc.getStoredFacetAngle(), kTwoPi / 79.0);
}

TEST(cirArcTest, DrawsTheCurveAndItsLabels)
{
    cirArc arc = quarter(true);
    qvtest::RecordingContext ctx;
    arc.draw(ctx);
    ASSERT_EQ(ctx.calls().size(), 1u);
    const qvtest::RecordedCall& call = ctx.calls()[0];
    EXPECT_EQ(call.kind, "arc");
    EXPECT_DOUBLE_EQ(call.radius, 10.0);
    EXPECT_EQ(call.flags, 0u); // clockwise
    expectPoint(call.points[1], 0.0, 10.0);
    expectPoint(call.points[2], 10.0, 0.0);

    // With the label flag in a picture: the length and radius labels on
    // opposite sides of the band through the arc's midpoint.
    picture owner(nullptr);
    arc.setPicture(&owner, false);
    arc.setFlagA7(true);
    ctx.clearCalls();
    arc.draw(ctx);
    std::vector<qvtest::RecordedCall> texts;
    for (const auto& c : ctx.calls())
        if (c.kind == "text")
            texts.push_back(c);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text.rfind("r=", 0), 0u);
    const Location mid(10.0 * std::cos(kPi / 4), 10.0 * std::sin(kPi / 4));
    const double a = (texts[0].points[0].x - mid.x) + (texts[0].points[0].y - mid.y);
    const double b = (texts[1].points[0].x - mid.x) + (texts[1].points[0].y - mid.y);
    EXPECT_LT(a * b, 0.0);
    arc.setPicture(nullptr, false);
}

// ---- the record ---------------------------------------------------------------------------

std::vector<unsigned char> writeArc(const cirArc& arc)
{
    std::vector<unsigned char> bytes;
    Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
    arc.write(out);
    return bytes;
}

TEST(cirArcTest, RecordRoundTripIsByteExact)
{
    cirArc arc({1.5, -2.0}, 4.0, 0.25, 2.5, true);
    arc.setArcFlag(true);
    arc.setAutoFacetAngle(true);
    arc.setFacetAngle(0.05);
    const std::vector<unsigned char> bytes = writeArc(arc);

    std::vector<unsigned char> input = bytes;
    Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
    cirArc back;
    back.read(in);
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_TRUE(back.getGeometry() == arc.getGeometry());
    EXPECT_TRUE(back.getArcFlag());
    EXPECT_TRUE(back.getAutoFacetAngle());
    EXPECT_DOUBLE_EQ(back.getStoredFacetAngle(), 0.05);
    EXPECT_EQ(writeArc(back), bytes);

    // The tail of the record: geometry, facet flag, facet angle.
    ASSERT_GE(bytes.size(), 52u);
    const size_t tail = bytes.size() - 52;
    double facet = 0.0;
    std::memcpy(&facet, bytes.data() + bytes.size() - 8, 8);
    EXPECT_DOUBLE_EQ(facet, 0.05);
    EXPECT_EQ(bytes[bytes.size() - 9], 1);  // autoFacetAngle
    EXPECT_EQ(bytes[bytes.size() - 10], 1); // keepCenter
    double cx = 0.0;
    std::memcpy(&cx, bytes.data() + tail, 8);
    EXPECT_DOUBLE_EQ(cx, 1.5);
}

// The arc part of an older record, built after the Line part of the
// current record (the Line part's own old forms belong to the Line tests).
struct OldTail
{
    double radius = 2.0;
    double a0 = 0.0;
    double a1 = 1.0;
    int16_t upper = ENDV;
    bool keepByte = false; // version >= 1326
    bool skip2 = false;    // version < 1302
    int legacyFlag = -1;   // versions 945 ... 1402: the flag byte
    bool facet = false;    // version >= 1536
};

std::vector<unsigned char> arcTail(const OldTail& t)
{
    std::vector<unsigned char> bytes;
    Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
    out.write8(0.0);
    out.write8(0.0);
    out.write8(t.radius);
    out.write8(t.a0);
    out.write8(t.a1);
    out.write2(t.upper);
    if (t.keepByte)
        out.write1(1);
    if (t.skip2)
        out.write2(0x7777);
    if (t.legacyFlag >= 0)
        out.write1(static_cast<uint8_t>(t.legacyFlag));
    if (t.facet) {
        out.write1(1);
        out.write8(0.125);
    }
    return bytes;
}

// Reads only the arc part of a record of a version through a small
// subclass that exposes it.
class ArcPartReader : public cirArc
{
public:
    using cirArc::readArcPart;
    void setChord(const Segment2D& chord) { mSegment = chord; }
};

TEST(cirArcTest, OldRecordVersions)
{
    struct Case
    {
        int32_t version;
        OldTail tail;
        bool wantKeep;
        bool wantRebuilt;
        double wantRadius;
    };
    OldTail v1301;
    v1301.radius = 0.0;
    v1301.skip2 = true;
    v1301.legacyFlag = 0x02; // keepCenter in the flag byte before 1326
    OldTail v1302 = v1301;
    v1302.skip2 = false;
    OldTail v1400;
    v1400.keepByte = true;
    v1400.legacyFlag = 0x01; // rebuild
    OldTail v1403;
    v1403.keepByte = true;
    OldTail v1536;
    v1536.keepByte = true;
    v1536.facet = true;
    const Case cases[] = {
        {1301, v1301, true, false, 0.00001},
        {1302, v1302, true, false, 0.0},
        {1400, v1400, true, true, -1.0},
        {1403, v1403, true, false, 2.0},
        {1536, v1536, true, false, 2.0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = arcTail(c.tail);
        Dyn_BuffIOStream in(bytes, c.version, baseIOStream::streamRead);
        ArcPartReader arc;
        arc.setChord(Segment2D(Location(0, 0), Location(2, 0)));
        arc.readArcPart(in);
        EXPECT_EQ(in.bytesLeft(), 0) << c.version;
        EXPECT_EQ(arc.getArcFlag(), c.wantKeep) << c.version;
        if (c.wantRebuilt) {
            // The flat clockwise arc over the chord that was read.
            EXPECT_EQ(arc.getGeometry().upperEnd, STARTV);
            EXPECT_NEAR(arc.getRadius(), std::hypot(1.0, 200.0), 1e-9);
            expectPoint(arc.getGeometry().pointAt(ENDV), 2.0, 0.0, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(arc.getRadius(), c.wantRadius) << c.version;
        }
        EXPECT_DOUBLE_EQ(arc.getStoredFacetAngle(), c.tail.facet ? 0.125 : kPi / 24) << c.version;
        EXPECT_EQ(arc.getAutoFacetAngle(), c.tail.facet) << c.version;
    }
}

TEST(cirArcTest, VeryOldRecordsTakeTheirFlagsFromTheLegacyWordAndFixTheAngles)
{
    // Below 905: stored angles in the wrong order for the upper end are exchanged.
    OldTail t;
    t.a0 = 2.0;
    t.a1 = 1.0;
    t.upper = ENDV;
    std::vector<unsigned char> bytes = arcTail(t);
    // Below version 300 four bytes precede the centre.
    bytes.insert(bytes.begin(), {0, 0, 0, 0});
    bytes.insert(bytes.end(), {0, 0}); // the two bytes of records before 1302
    Dyn_BuffIOStream in(bytes, 299, baseIOStream::streamRead);
    ArcPartReader arc;
    arc.readArcPart(in);
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_DOUBLE_EQ(arc.getGeometry().angles[STARTV], 1.0);
    EXPECT_DOUBLE_EQ(arc.getGeometry().angles[ENDV], 2.0);
}

TEST(cirArcTest, ShortRecordThrows)
{
    const std::vector<unsigned char> full = writeArc(quarter());
    std::vector<unsigned char> cut(full.begin(), full.end() - 5);
    Dyn_BuffIOStream in(cut, baseIOStream::currentVersion, baseIOStream::streamRead);
    cirArc arc;
    EXPECT_ANY_THROW(arc.read(in));
}

} // namespace
