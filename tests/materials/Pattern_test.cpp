#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "layers/patterns/pattern.h"
#include "materials/matDesc.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;

// Whether a code was reported while the call ran.
template <typename F>
bool reports(int32_t code, F&& call)
{
    MessagingSystem& messaging = MessagingSystem::instance();
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = messaging.history().size();
    call();
    for (size_t i = before; i < messaging.history().size(); ++i) {
        if (messaging.history()[i].mCode == code)
            return true;
    }
    return false;
}

pattern twoFamilyPattern()
{
    pattern p;
    const double angles[2] = {0.25, 2.0};
    const double dashes[2] = {1.5, 0.5};
    const double gaps[2] = {0.5, 2.5};
    const double spacings[2] = {0.75, 3.0};
    const uint16_t styles[2] = {1, 2};
    const double ox[2] = {0.1, -0.2};
    const double oy[2] = {0.3, 0.4};
    const double st[2] = {0.05, 1.25};
    p.loadFamilies(2, angles, dashes, gaps, spacings, styles, ox, oy, st);
    const double dots[3] = {0.0, 0.4, 1.0};
    p.setDots(1, 3, dots);
    p.axisU = 1;
    p.axisV = 2;
    p.minU = -1.5;
    p.maxV = 7.25;
    p.phaseState = 1;
    p.currentFamily = 1;
    p.snapAxisSpacing = false;
    p.flipY = true;
    p.pointCount = 4;
    p.usePlaneTransform = 1;
    p.planeTransform.set(0, 3, 5.0);
    return p;
}

std::vector<Location3> square(double x0, double y0, double x1, double y1)
{
    // 2D polygons keep x and y in the second and third coordinates.
    return {{0, x0, y0}, {0, x1, y0}, {0, x1, y1}, {0, x0, y1}};
}

pattern oneFamily(double angle, double dash, double gap, double spacing, uint16_t style, double ox = 0,
                  double oy = 0, double stagger = 0)
{
    pattern p;
    p.loadFamilies(1, &angle, &dash, &gap, &spacing, &style, &ox, &oy, &stagger);
    return p;
}

std::vector<PlotLine> fill(pattern p, const std::vector<Location3>& polygon)
{
    p.setPolygon2D(static_cast<int32_t>(polygon.size()), polygon, {});
    p.fillArea(nullptr, 0, 0, true, nullptr);
    std::vector<PlotLine> lines;
    p.takePlotLines(lines);
    return lines;
}
} // namespace

TEST(MaterialsPattern, RecordRoundTripsAtTheCurrentVersion)
{
    const pattern original = twoFamilyPattern();
    memoryBufferIOStream stream;
    original.write(stream);
    stream.seek(0);
    pattern copy;
    copy.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(copy.families, original.families);
    EXPECT_EQ(copy.familyCount, 2);
    EXPECT_FALSE(copy.snapAxisSpacing);
    EXPECT_TRUE(copy.flipY);
    EXPECT_EQ(copy.phaseState, 1);
    EXPECT_EQ(copy.currentFamily, 1);
    EXPECT_EQ(copy.axisU, 1);
    EXPECT_EQ(copy.maxV, 7.25);
    EXPECT_EQ(copy.minU, -1.5);
    EXPECT_EQ(copy.pointCount, 4);
    EXPECT_EQ(copy.usePlaneTransform, 1);
    EXPECT_EQ(copy.planeTransform.get(0, 3), 5.0);
}

TEST(MaterialsPattern, EmptyPatternWritesEmptyArraysAndDrawsNothing)
{
    pattern empty;
    memoryBufferIOStream stream;
    empty.write(stream);
    stream.seek(0);
    pattern copy;
    copy.read(stream);
    EXPECT_EQ(copy.familyCount, 0);
    EXPECT_TRUE(fill(empty, square(0, 0, 1, 1)).empty());
}

TEST(MaterialsPattern, Version1300LayoutUsesWideFlagsSkipsAndFloats)
{
    memoryBufferIOStream s(1300);
    s.write2(1);             // snap flag, 2 bytes
    s.write2(0);             // currentFamily (nothing skipped from 1232 on)
    s.write2(-1);            // phaseState
    s.write2(1);             // flipY, 2 bytes
    s.write2(1);             // familyCount
    s.write1(0);             // useDeviceTransform (v > 548)
    s.write2(1);             // axisU
    s.write2(2);             // axisV
    for (float box : {0.5f, 1.5f, 2.5f, 3.5f})
        s.write4(box);       // floats below 1418
    transform3 identity;
    identity.write(s);       // transforms (v >= 1278: no skip before)
    identity.write(s);
    s.write2(0);             // usePlaneTransform
    s.write2(4);             // pointCount
    for (float value : {0.5f, 3.0f, 2.0f, 1.0f, 0.25f})
        s.write4(value);     // angle, period, dash, gap, spacing
    s.writeValue<uint16_t>(1);
    for (float value : {0.125f, -0.5f, 0.75f})
        s.write4(value);     // origins and stagger
    s.write2(2);             // dot count
    for (int i = 0; i < 10; ++i)
        s.write4(static_cast<float>(i) / 10.0f);
    const int64_t end = s.tell();
    s.seek(0);

    pattern p;
    p.read(s);
    EXPECT_EQ(s.tell(), end);
    EXPECT_TRUE(p.snapAxisSpacing);
    EXPECT_TRUE(p.flipY);
    EXPECT_EQ(p.maxV, 3.5);
    ASSERT_EQ(p.familyCount, 1);
    EXPECT_EQ(p.family(0).angle, 0.5);
    EXPECT_EQ(p.family(0).spacing, 0.25);
    EXPECT_EQ(p.family(0).style, 1);
    EXPECT_EQ(p.family(0).originY, -0.5);
    EXPECT_EQ(p.family(0).dots.count, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(p.family(0).dots.values[3]), 0.3f);
}

TEST(MaterialsPattern, DamagedCountsAreRejected)
{
    // Writes the two-family pattern, damages its bytes and reads them back,
    // which must fail; the pattern read into is returned.
    auto readDamaged = [](auto damage) {
        const pattern p = twoFamilyPattern();
        memoryBufferIOStream stream;
        p.write(stream);
        std::vector<unsigned char> bytes = stream.getData();
        damage(bytes);
        memoryBufferIOStream damaged;
        damaged.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
        pattern copy;
        EXPECT_THROW(copy.read(damaged), baseIOStream::exception);
        return copy;
    };
    // A negative family count.
    readDamaged([](std::vector<unsigned char>& bytes) {
        bytes[6] = 0xFF; // familyCount low byte
        bytes[7] = 0xFF;
    });
    // An array count that does not match the table.
    readDamaged([](std::vector<unsigned char>& bytes) {
        const size_t arrays = bytes.size() - (4 + 2 * 8) * 5 - (4 + 2 * 2) - (4 + 2 * 8) * 3 - (4 + 2 * 82);
        bytes[arrays] = 9; // the count of the angles
    });
    // A family count far beyond the bytes of the record.
    const pattern copy = readDamaged([](std::vector<unsigned char>& bytes) {
        bytes[6] = 0xFF;
        bytes[7] = 0x7F;
    });
    EXPECT_LE(copy.families.size(), 2u);
}

TEST(MaterialsPattern, ObjectRecordGoesThroughTheFactory)
{
    ObjectFactory::ScopedRegistration registration(pattern::typeId, &ObjectFactory::construct<pattern>);
    const pattern original = twoFamilyPattern();
    memoryBufferIOStream stream;
    writeObject(original, stream);
    stream.seek(0);
    std::unique_ptr<pattern> copy(readPatternObject(stream));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->families, original.families);
}

TEST(MaterialsPattern, ScaleAndRotateKeepsTheWidestSpacingAtTwoUnits)
{
    pattern p = oneFamily(0.0, 1.0, 0.5, 0.5, 0, 0.25, 0.0, 0.1);
    p.scaleAndRotate(1.0, 0.0);
    EXPECT_DOUBLE_EQ(p.family(0).spacing, 2.0);
    EXPECT_DOUBLE_EQ(p.family(0).dash, 4.0);
    EXPECT_DOUBLE_EQ(p.family(0).gap, 2.0);
    EXPECT_DOUBLE_EQ(p.family(0).period, 6.0);
    EXPECT_DOUBLE_EQ(p.family(0).originX, 1.0);
    EXPECT_DOUBLE_EQ(p.family(0).stagger, 0.4);

    pattern r = oneFamily(0.0, 1.0, 1.0, 4.0, 0, 1.0, 0.0);
    r.scaleAndRotate(1.0, 90.0);
    EXPECT_NEAR(r.family(0).angle, pi / 2, 1e-12);
    EXPECT_NEAR(r.family(0).originX, 0.0, 1e-12);
    EXPECT_NEAR(r.family(0).originY, 1.0, 1e-12);
}

TEST(MaterialsPattern, NormalisationLeavesPositiveSpacingsAndStaggersWithinTheRepeat)
{
    pattern p;
    const double angles[4] = {200 * deg, 100 * deg, 2 * pi, 30 * deg};
    const double dashes[4] = {1, 2, 1, 0.5};
    const double gaps[4] = {1, 1, 3, 0.5};
    const double spacings[4] = {-2, 1, 1, -1};
    const uint16_t styles[4] = {1, 1, 1, 1};
    const double ox[4] = {0, 0, 0, 0};
    const double oy[4] = {0, 0, 0, 0};
    const double st[4] = {-5.5, 0.5, -1e12, 0.25};
    p.loadFamilies(4, angles, dashes, gaps, spacings, styles, ox, oy, st);
    p.normalizeFamilies();
    for (int i = 0; i < 4; ++i) {
        const PatternFamily& f = p.family(i);
        const double repeat = std::fabs(f.dash) + std::fabs(f.gap);
        EXPECT_GT(f.spacing, 0.0) << i;
        EXPECT_GE(f.stagger, 0.0) << i;
        EXPECT_LT(f.stagger, repeat) << i;
        EXPECT_GE(f.angle, 0.0);
        EXPECT_LT(f.angle, pi);
    }
    // 200 degrees turns to 20 and its origin moves by the gap.
    EXPECT_NEAR(p.family(0).angle, 20 * deg, 1e-12);
    EXPECT_NEAR(p.family(0).originX, std::cos(20 * deg), 1e-12);
    EXPECT_NEAR(p.family(0).originY, std::sin(20 * deg), 1e-12);
    // At 100 degrees the spacing is negated, then made positive with the
    // stagger negated and brought back into the repeat.
    EXPECT_DOUBLE_EQ(p.family(1).spacing, 1.0);
    EXPECT_DOUBLE_EQ(p.family(1).stagger, 2.5);
}

TEST(MaterialsPattern, MirroringFlipsAnglesOriginsAndStaggers)
{
    pattern p = oneFamily(0.0, 1.0, 2.0, 1.0, 1, 0.5, 0.25, 0.5);
    p.mirrorFamilies(); // 0 -> pi -> folded to 0
    EXPECT_EQ(p.family(0).angle, 0.0);
    EXPECT_DOUBLE_EQ(p.family(0).originX, -1.5);
    EXPECT_DOUBLE_EQ(p.family(0).stagger, 2.5);

    pattern q = oneFamily(pi / 2, 1.0, 2.0, 1.0, 1, 0.5, 0.25, 0.5);
    q.mirrorFamilies();
    EXPECT_NEAR(q.family(0).angle, pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(q.family(0).originX, -0.5);
    EXPECT_DOUBLE_EQ(q.family(0).stagger, 2.5);
}

TEST(MaterialsPattern, FloorDivideSnapsNearMultiplesOutward)
{
    struct Case
    {
        double x, P;
        pattern::DivideMode mode;
        int64_t n;
    };
    using M = pattern::DivideMode;
    const Case cases[] = {
        {0.0, 0.25, M::lower, -1}, {1.0, 0.25, M::upper, 4},   {0.9, 0.25, M::lower, 3},
        {0.9, 0.25, M::upper, 3},  {-0.3, 0.25, M::lower, -2}, {1.0 - 1e-6, 0.25, M::upper, 4},
        {5.0, 0.0, M::lower, 0},
    };
    for (const Case& c : cases) {
        double remainder = 0.0;
        EXPECT_EQ(pattern::floorDivide(c.x, c.P, c.mode, &remainder), c.n) << c.x;
        if (c.P > 0) {
            EXPECT_NEAR(remainder, c.x - static_cast<double>(c.n) * c.P, 1e-12);
        }
    }
}

TEST(MaterialsPattern, SolidFamilyFillsTheUnitSquare)
{
    const std::vector<PlotLine> lines = fill(oneFamily(0.0, 0.25, 0.0, 0.25, 0), square(0, 0, 1, 1));
    std::vector<double> across;
    for (const PlotLine& line : lines) {
        EXPECT_DOUBLE_EQ(line.start.y, line.end.y);
        if (line.start.y > 1e-9 && line.start.y < 1 - 1e-9) {
            EXPECT_NEAR(line.start.x, 0.0, 1e-12);
            EXPECT_NEAR(line.end.x, 1.0, 1e-12);
            across.push_back(line.start.y);
        }
    }
    std::sort(across.begin(), across.end());
    ASSERT_EQ(across.size(), 3u);
    EXPECT_NEAR(across[0], 0.25, 1e-12);
    EXPECT_NEAR(across[1], 0.5, 1e-12);
    EXPECT_NEAR(across[2], 0.75, 1e-12);
}

TEST(MaterialsPattern, DashesStartAtTheFamilysPeriodStarts)
{
    // The line y = 0.5 crosses the box at x = 0.5 and x = 3.5.
    pattern p = oneFamily(0.0, 1.0, 1.0, 10.0, 1, 0.0, 0.5);
    p.snapAxisSpacing = false;
    const std::vector<PlotLine> lines = fill(p, square(0.5, 0.0, 3.5, 1.0));
    std::vector<std::pair<double, double>> pieces;
    for (const PlotLine& line : lines) {
        if (std::fabs(line.start.y - 0.5) < 1e-9)
            pieces.emplace_back(line.start.x, line.end.x);
    }
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].first, 0.5, 1e-12);
    EXPECT_NEAR(pieces[0].second, 1.0, 1e-12);
    EXPECT_NEAR(pieces[1].first, 2.0, 1e-12);
    EXPECT_NEAR(pieces[1].second, 3.0, 1e-12);
}

TEST(MaterialsPattern, AxisAlignedFamiliesOfA2DFillUseTheirDashAsSpacing)
{
    // Kind 6 at angle 0: both families axis aligned, dash a = 0.5 on family
    // 0 (spacing b = 0.25 replaced by 0.5).
    std::optional<pattern> work;
    const std::vector<Location3> box = square(0, 0, 2, 2);
    ASSERT_GT(pattern::setupForArea(work, nullptr, 4, box, 6, 0.5, 0.25, 0.0, {}), 0);
    work->fillArea(nullptr, 0, 0, true, nullptr);
    int horizontalInside = 0;
    for (const PlotLine& line : work->getPlotLines()) {
        if (std::fabs(line.start.y - line.end.y) < 1e-12 && line.start.y > 1e-9 && line.start.y < 2 - 1e-9)
            ++horizontalInside;
    }
    EXPECT_EQ(horizontalInside, 3); // y = 0.5, 1, 1.5

    std::optional<pattern> tilted;
    ASSERT_GT(pattern::setupForArea(tilted, nullptr, 4, box, 6, 0.5, 0.25, 30.0, {}), 0);
    EXPECT_DOUBLE_EQ(tilted->family(0).spacing, 0.25);
}

TEST(MaterialsPattern, FillKindsBelowTwoAreReported)
{
    std::optional<pattern> work;
    EXPECT_TRUE(reports(codeFillKindNotPattern, [&] {
        pattern::setupForArea(work, nullptr, 4, square(0, 0, 1, 1), 1, 1, 1, 0, {});
    }));
    EXPECT_FALSE(work.has_value());
}

TEST(MaterialsPatternDesigns, FillKindAnglesAndFolding)
{
    struct Case
    {
        int kind;
        int theta;
        double firstAngleDegrees;
    };
    const Case cases[] = {
        {2, 200, 20}, {3, 120, 30}, {3, 30, 120}, {4, 0, 135}, {4, 90, 45}, {5, 150, 15}, {7, 150, 15},
    };
    for (const Case& c : cases) {
        pattern p;
        EXPECT_GT(p.buildFillKind(c.kind, 2.0, 1.0, c.theta), 0) << c.kind;
        EXPECT_NEAR(p.family(0).angle, c.firstAngleDegrees * deg, 1e-12) << c.kind << " " << c.theta;
    }
    // Kind 2 at 200 degrees: folded to 20 with its origin moved by the gap.
    pattern lines;
    lines.buildFillKind(2, 2.0, 0.0, 200);
    EXPECT_NEAR(lines.family(0).originX, 2.0 * std::cos(20 * deg), 1e-12);
    EXPECT_NEAR(lines.family(0).originY, 2.0 * std::sin(20 * deg), 1e-12);
    EXPECT_TRUE(lines.snapAxisSpacing);
}

TEST(MaterialsPatternDesigns, FamilyCountsOfEveryKind)
{
    const int counts[20] = {0, 0, 1, 1, 1, 1, 2, 2, 13, 4, 6, 3, 14, 3, 3, 2, 48, 2, 6, 6};
    for (int kind = 2; kind <= 19; ++kind) {
        pattern p;
        EXPECT_EQ(p.buildFillKind(kind, 1.0, 0.5, 0), counts[kind]) << kind;
        EXPECT_EQ(p.familyCount, counts[kind]);
        EXPECT_EQ(p.snapAxisSpacing, kind <= 7) << kind;
        for (const PatternFamily& f : p.families) {
            EXPECT_GE(f.angle, 0.0);
            EXPECT_LT(f.angle, pi);
            EXPECT_DOUBLE_EQ(f.period, f.dash + f.gap);
        }
    }
    pattern unknown;
    EXPECT_TRUE(reports(codeUnknownFillKind, [&] { EXPECT_EQ(unknown.buildFillKind(20, 1, 1, 0), 0); }));
    EXPECT_EQ(unknown.familyCount, 0);
}

TEST(MaterialsPatternDesigns, IrregularDesignIgnoresTheAngle)
{
    pattern a, b;
    a.buildFillKind(8, 1.5, 0, 0);
    b.buildFillKind(8, 1.5, 0, 73);
    EXPECT_EQ(a.families, b.families);
    EXPECT_NEAR(a.family(0).angle, 50 * deg, 1e-12);
    EXPECT_DOUBLE_EQ(a.family(0).dash, 0.75 * 1.5);
    EXPECT_EQ(a.family(9).style, 2);
    EXPECT_EQ(a.family(9).dots.count, 3);
    EXPECT_DOUBLE_EQ(a.family(9).dots.values[1], 0.49319213313161875);
}

TEST(MaterialsPatternDesigns, HexagonsAndOctagonsHaveTheirGeometry)
{
    pattern hex;
    hex.buildFillKind(19, 2.0, 0, 0);
    EXPECT_DOUBLE_EQ(hex.family(1).dash, 2.0);
    EXPECT_DOUBLE_EQ(hex.family(1).gap, 4.0);
    EXPECT_DOUBLE_EQ(hex.family(1).spacing, std::sqrt(3.0) * 2.0);
    EXPECT_NEAR(hex.family(0).angle, 60 * deg, 1e-12);
    EXPECT_NEAR(hex.family(5).originY, 1.5 * std::sqrt(3.0) * 2.0, 1e-12);

    pattern oct;
    oct.buildFillKind(18, 1.0, 0, 0);
    const double g = std::sqrt(2.0) + 1.0;
    EXPECT_DOUBLE_EQ(oct.family(0).gap, g);
    EXPECT_DOUBLE_EQ(oct.family(0).spacing, std::sqrt(2.0) / 2 + 1.0);
    EXPECT_DOUBLE_EQ(oct.family(4).originY, g);
}

TEST(MaterialsPatternDesigns, MaterialPatterns)
{
    DraftUnitsScope imperial(false);
    matDesc brick;
    brick.mType = matDesc::brick;
    brick.mUnitLength = 40;
    brick.mUnitWidth = 128;
    brick.mJointWidth = 6;
    pattern p;
    ASSERT_EQ(p.buildMaterialPattern(brick, 1.0, 0.0), 1);
    ASSERT_EQ(p.familyCount, 2);
    EXPECT_DOUBLE_EQ(p.family(0).dash, 0.0625 * 134);
    EXPECT_DOUBLE_EQ(p.family(0).spacing, 0.0625 * 46);
    EXPECT_EQ(p.family(0).style, 0);
    EXPECT_NEAR(p.family(1).angle, pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(p.family(1).spacing, 0.0625 * 134 / 2);
    EXPECT_DOUBLE_EQ(p.family(1).stagger, 0.0625 * 46);
    EXPECT_EQ(p.family(1).style, 1);
    EXPECT_FALSE(p.snapAxisSpacing);

    matDesc flat = brick;
    flat.mUnitWidth = 0;
    flat.mJointWidth = 0;
    pattern none;
    EXPECT_EQ(none.buildMaterialPattern(flat, 1.0, 0.0), 0);

    matDesc strip;
    strip.mType = matDesc::strip;
    strip.mUnitLength = 96;
    EXPECT_EQ(none.buildMaterialPattern(strip, 1.0, 0.0), 0);
    strip.mStripCount = 2;
    pattern strips;
    ASSERT_EQ(strips.buildMaterialPattern(strip, 2.0, 0.0), 1);
    EXPECT_DOUBLE_EQ(strips.family(0).spacing, 2.0 * 0.0625 * 96 / 2);

    matDesc area;
    EXPECT_EQ(none.buildMaterialPattern(area, 1.0, 0.0), 0);

    DraftUnitsScope metric(true);
    pattern metricStrips;
    ASSERT_EQ(metricStrips.buildMaterialPattern(strip, 1.0, 0.0), 1);
    EXPECT_DOUBLE_EQ(metricStrips.family(0).spacing, 0.1 * 96 / 2);
}

TEST(MaterialsPatternDesigns, HerringboneFoldsItsAngleIntoAQuarterTurn)
{
    matDesc m;
    m.mType = matDesc::herringbone;
    m.mUnitLength = 32;
    m.mUnitWidth = 16;
    struct Case
    {
        double theta;
        double expected;
    };
    for (const Case c : {Case{270, 90}, Case{90, 0}, Case{180, 0}, Case{-10, 80}, Case{100, 10}, Case{45, 45}}) {
        pattern p;
        ASSERT_EQ(p.buildMaterialPattern(m, 1.0, c.theta), 1);
        // Family 0 runs at the folded angle (folded again into [0, pi)).
        const double expected = std::fmod(c.expected * deg, pi);
        EXPECT_NEAR(p.family(0).angle, expected, 1e-12) << c.theta;
    }
}

TEST(MaterialsPatternPlane, AxesOfAxisAlignedFaces)
{
    struct Case
    {
        Location3 normal;
        int16_t u, v;
        bool mirrored;
    };
    const Case cases[] = {
        {{-1, 0, 0}, 1, 2, true}, {{1, 0, 0}, 1, 2, false}, {{0, 1, 0}, 0, 2, true},
        {{0, -1, 0}, 0, 2, false}, {{0, 0, 1}, 0, 1, false}, {{0, 0, -1}, 0, 1, true},
    };
    for (const Case& c : cases) {
        const PatternPlane plane = planeAxesFromNormal(c.normal);
        EXPECT_EQ(plane.axisU, c.u);
        EXPECT_EQ(plane.axisV, c.v);
        EXPECT_EQ(plane.mirrored, c.mirrored);
        EXPECT_FALSE(plane.usesTransform);
    }
    const double h = std::sqrt(0.5);
    const PatternPlane roof = planeAxesFromNormal({0, -h, h});
    EXPECT_TRUE(roof.usesTransform);
    EXPECT_EQ(roof.axisU, 0);
    EXPECT_EQ(roof.axisV, 2);
    EXPECT_FALSE(roof.mirrored);
}
