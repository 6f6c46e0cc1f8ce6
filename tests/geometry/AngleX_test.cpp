#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "error/MessagingSystem.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "geometry/AngleX.h"
#include "geometry/Direction2D.h"
#include "geometry/Location.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

Direction2D unitAt(double degrees)
{
    return Direction2D(std::cos(degrees * kPi / 180.0), std::sin(degrees * kPi / 180.0), 1.0);
}

// Every test starts and ends with the built-in table only.
class AngleXTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        AngleX::initTable();
        AngleX::setUserAngleReader(nullptr);
    }
};
} // namespace

TEST_F(AngleXTest, TableHoldsTheBuiltInAnglesWithEntryTwoMarked)
{
    const int tenths[13] = {0, 3150, -1, 3300, 3450, 150, 300, 3225, 3375, 3525, 75, 225, 375};
    const int degreesTimesTen[13] = {0, 3150, 450, 3300, 3450, 150, 300, 3225, 3375, 3525, 75, 225, 375};
    for (int i = 0; i < 13; ++i) {
        const AngleX::Entry e = AngleX::entry(i);
        EXPECT_EQ(e.tenths, tenths[i]) << i;
        const double radians = degreesTimesTen[i] * kPi / 1800.0;
        EXPECT_DOUBLE_EQ(e.cosine, std::cos(radians)) << i;
        EXPECT_DOUBLE_EQ(e.sine, std::sin(radians)) << i;
        EXPECT_NEAR(e.tangent, std::tan(radians), 1e-12) << i;
    }
    EXPECT_EQ(AngleX::activeCodeCount(), 26);
}

TEST_F(AngleXTest, CodesToAngles)
{
    struct Case
    {
        int16_t code;
        double degrees;
    };
    const Case cases[] = {
        {1, 0.0},    {2, 90.0},  {-1, 180.0}, {-2, 270.0}, {3, 315.0},  {4, 45.0},
        {-3, 135.0}, {-4, 225.0}, {11, 15.0}, {12, 105.0}, {-11, 195.0}, {21, 7.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleX::codeToDegrees(c.code), c.degrees, 1e-12) << c.code;
        EXPECT_NEAR(AngleX::codeToRadians(c.code), c.degrees * kPi / 180.0, 1e-12) << c.code;
        const double r = c.degrees * kPi / 180.0;
        EXPECT_NEAR(AngleX::codeCosine(c.code), std::cos(r), 1e-12) << c.code;
        EXPECT_NEAR(AngleX::codeSine(c.code), std::sin(r), 1e-12) << c.code;
    }
    // The tangent ignores the sign: odd codes give sin/cos, even ones the
    // ratio dx/dy of the perpendicular.
    EXPECT_NEAR(AngleX::codeTangent(11), std::tan(15 * kPi / 180), 1e-12);
    EXPECT_NEAR(AngleX::codeTangent(-11), std::tan(15 * kPi / 180), 1e-12);
    EXPECT_NEAR(AngleX::codeTangent(12), -std::tan(15 * kPi / 180), 1e-12);
    EXPECT_NEAR(AngleX::codeTangent(-12), -std::tan(15 * kPi / 180), 1e-12);
}

TEST_F(AngleXTest, CodeValidityAndOutOfTableLookups)
{
    EXPECT_TRUE(AngleX::isValidCode(0));
    EXPECT_TRUE(AngleX::isValidCode(44));
    EXPECT_TRUE(AngleX::isValidCode(-44));
    EXPECT_FALSE(AngleX::isValidCode(45));
    EXPECT_FALSE(AngleX::isValidCode(-45));
    EXPECT_FALSE(AngleX::isValidCode(INT16_MIN));

    // Index 22 falls back to entry 0 (traced only when internal errors are shown).
    EXPECT_EQ(AngleX::codeTangent(45), 0.0);
    EXPECT_EQ(AngleX::codeCosine(45), 1.0);
    EXPECT_EQ(AngleX::codeSine(46), 1.0);
    EXPECT_EQ(AngleX::codeToDegrees(INT16_MAX), 0.0);
}

TEST_F(AngleXTest, EscapementTenthsKeepTextReadable)
{
    struct Case
    {
        int16_t code;
        bool anyDirection;
        int16_t tenths;
    };
    const Case cases[] = {
        {1, false, 0},    {-1, false, 0},   {-1, true, 1800}, {3, false, 3150},  {-3, true, 1350},
        {2, false, 900},  {2, true, 900},   {-2, true, 2700}, {-2, false, 900},  {4, false, 450},
        {4, true, 450},   {-4, true, 2250}, {6, false, 899},  {24, false, 2925}, {-23, true, 2025},
        {12, false, 2850}, {12, true, 1050},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AngleX::codeToTenths(c.code, c.anyDirection), c.tenths) << c.code << " " << c.anyDirection;
}

TEST_F(AngleXTest, FindAngleCodeOfDirections)
{
    struct Case
    {
        double degrees;
        int16_t code;
    };
    const Case cases[] = {
        {0.0, 1},   {90.0, 2},   {180.0, -1},  {270.0, -2}, {315.0, 3}, {45.0, 4},
        {135.0, -3}, {225.0, -4}, {15.0, 11},  {105.0, 12}, {195.0, -11}, {7.5, 21},
        {330.0, 7}, {60.0, 8},   {10.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AngleX::findAngleCode(unitAt(c.degrees), 0.0001), c.code) << c.degrees;

    // The direction (0, -1) exactly, and the method of the direction type.
    EXPECT_EQ(AngleX::findAngleCode(Direction2D(0.0, -1.0, 1.0), 0.0001), -2);
    EXPECT_EQ(Direction2D(0.0, -1.0, 1.0).standardAngleCode(), -2);

    // 45 degrees is never code 5.
    for (double tolerance : {0.0001, 0.01, 0.05})
        EXPECT_EQ(AngleX::findAngleCode(unitAt(45.0), tolerance), 4) << tolerance;
}

TEST_F(AngleXTest, WideToleranceTakesTheClosestMatch)
{
    // 5 degrees matches 0 degrees within 0.1: with a tolerance of 0.1 or
    // less that first match is taken; above 0.1 the search goes on and the
    // closer 7.5 degrees wins.
    EXPECT_EQ(AngleX::findAngleCode(unitAt(5.0), 0.1), 1);
    EXPECT_EQ(AngleX::findAngleCode(unitAt(5.0), 0.2), 21);
    EXPECT_NEAR(AngleX::snappedAngleDegrees(unitAt(5.0), 0.2), 7.5, 1e-12);
    EXPECT_NEAR(AngleX::snappedAngleDegrees(unitAt(10.0), 0.0001), 10.0, 1e-9);
}

TEST_F(AngleXTest, SnapPointToStandardAngle)
{
    struct Case
    {
        bool fine;
        Location to;
        int16_t code;
        Location snapped;
    };
    const Case cases[] = {
        {false, {10, 1.4}, 11, {10, 2.679491924311227}},
        {true, {10, 1.4}, 21, {10, 1.3165249758739585}},
        {true, {-10, 0}, -1, {-10, 0}},
        {true, {10, 10.2}, 4, {10.2, 10.2}},   // 45 degrees: code 4, never 5
        {true, {-10, -10.2}, -4, {-10.2, -10.2}},
        {true, {-10, 10.1}, -3, {-10.1, 10.1}}, // 135 degrees: -3, never 6
        {true, {10, -10.1}, 3, {10.1, -10.1}},  // 315 degrees
        {true, {0.1, 10}, 2, {0, 10}},
        {true, {0.1, -10}, -2, {0, -10}},
        {true, {0, 0}, 0, {0, 0}},
        {false, {-10, -2.5}, -11, {-10, -2.679491924311227}},
    };
    for (const Case& c : cases) {
        AngleX::setAngleSet(c.fine, static_cast<const std::array<double, 8>*>(nullptr));
        Location to = c.to;
        EXPECT_EQ(AngleX::snapPointToStandardAngle(Location(0, 0), to), c.code) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(to.x, c.snapped.x, 1e-9) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(to.y, c.snapped.y, 1e-9) << c.to.x << "," << c.to.y;
    }

    // Relative to a start point other than the origin.
    AngleX::setAngleSet(false, static_cast<const std::array<double, 8>*>(nullptr));
    Location to(105, 201.4);
    EXPECT_EQ(AngleX::snapPointToStandardAngle(Location(95, 200), to), 11);
    EXPECT_NEAR(to.y, 200 + 10 * std::tan(15 * kPi / 180), 1e-9);
}

TEST_F(AngleXTest, UserAnglesExtendTheSearchesAndTheCount)
{
    const std::array<double, 8> angles = {10 * kPi / 180, 0.0, 0.01, 20 * kPi / 180, 0, 0, 0, 0};
    AngleX::setAngleSet(true, &angles);
    // Two angles qualify (0.0 and 0.01 are below 0.0174): entries 13 and 14.
    EXPECT_EQ(AngleX::activeCodeCount(), 30);
    EXPECT_EQ(AngleX::entry(13).tenths, 100);
    EXPECT_EQ(AngleX::entry(14).tenths, 200);
    EXPECT_EQ(AngleX::findAngleCode(unitAt(10.0), 0.0001), 27);
    EXPECT_EQ(AngleX::findAngleCode(unitAt(100.0), 0.0001), 28);
    EXPECT_EQ(AngleX::findAngleCode(unitAt(110.0), 0.0001), 30);
    EXPECT_EQ(AngleX::findAngleCode(unitAt(200.0), 0.0001), -29);

    Location to(10, 1.8);
    EXPECT_EQ(AngleX::snapPointToStandardAngle(Location(0, 0), to), 27);
    EXPECT_NEAR(to.y, 10 * std::tan(10 * kPi / 180), 1e-9);

    // The coarse set hides them again; the fine set without a document keeps
    // only the built-in angles active.
    AngleX::setAngleSet(false, static_cast<const Document*>(nullptr));
    EXPECT_EQ(AngleX::activeCodeCount(), 14);
    AngleX::setAngleSet(true, static_cast<const Document*>(nullptr));
    EXPECT_EQ(AngleX::activeCodeCount(), 26);
    EXPECT_EQ(AngleX::findAngleCode(unitAt(10.0), 0.0001), 0);

    // An index outside the nine user entries is refused.
    {
        ScopedMessageMode logOnly(modeLogOnly);
        AngleX::setUserAngle(9, 1.0);
        AngleX::setUserAngle(-1, 1.0);
    }
    EXPECT_EQ(AngleX::activeCodeCount(), 26);
}

namespace {
// A document whose plan-wide defaults hold two user angles.
class AnglesDocument : public Document
{
public:
    AnglesDocument() { mInfo.extraAngles = {0.01, 0.7, 0, 0, 0, 0, 0, -0.3}; }
    genPlanInfo* getGenInfo() const override { return &mInfo; }

private:
    mutable genPlanInfo mInfo;
};
}

TEST_F(AngleXTest, DocumentUserAnglesComeFromThePlanWideDefaults)
{
    // Angles of 0.0174 radians or less are not taken.
    AnglesDocument document;
    AngleX::setAngleSet(true, &document);
    EXPECT_EQ(AngleX::activeCodeCount(), 30);
}

TEST_F(AngleXTest, DocumentUserAnglesComeThroughTheRegisteredReader)
{
    AnglesDocument owner;
    const Document* document = &owner;

    AngleX::setUserAngleReader([](const Document&, std::array<double, 8>& angles) {
        angles = {0, 0, 0.5, 0, 0, 0, 0, 0};
        return true;
    });
    AngleX::setAngleSet(true, document);
    EXPECT_EQ(AngleX::activeCodeCount(), 28);
    EXPECT_EQ(AngleX::entry(13).tenths, 286); // 28.648 degrees

    AngleX::setUserAngleReader([](const Document&, std::array<double, 8>&) { return false; });
    AngleX::setAngleSet(true, document);
    EXPECT_EQ(AngleX::activeCodeCount(), 26);
}

TEST_F(AngleXTest, AppendStandardAnglesGivesEveryMultipleOnce)
{
    std::vector<double> angles = {-1.0};
    AngleX::appendStandardAngles(angles);
    ASSERT_EQ(angles.size(), 49u);
    EXPECT_EQ(angles[0], -1.0); // not cleared
    std::set<long> seen;
    for (size_t i = 1; i < angles.size(); ++i) {
        const double steps = angles[i] / 7.5;
        EXPECT_NEAR(steps, std::round(steps), 1e-9) << angles[i];
        seen.insert(std::lround(steps));
    }
    EXPECT_EQ(seen.size(), 48u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 47);

    AngleX::setAngleSet(false, static_cast<const std::array<double, 8>*>(nullptr));
    angles.clear();
    AngleX::appendStandardAngles(angles);
    EXPECT_EQ(angles.size(), 24u); // multiples of 15 degrees
}

TEST_F(AngleXTest, AnglesBetweenDirections)
{
    EXPECT_NEAR(AngleX::signedAngleBetween(unitAt(0), unitAt(270)), -90.0, 1e-12);
    EXPECT_NEAR(AngleX::signedAngleBetween(unitAt(0), unitAt(180)), 180.0, 1e-12);
    EXPECT_NEAR(AngleX::signedAngleBetween(unitAt(170), unitAt(-170)), 20.0, 1e-9);
    EXPECT_EQ(AngleX::signedAngleBetween(unitAt(0), Direction2D(0.00001, -0.00002, 1.0)), 0.0);
    EXPECT_EQ(AngleX::angleFromTo(Direction2D(0.0, 0.00005, 1.0), unitAt(30)), 0.0);
    EXPECT_NEAR(AngleX::signedAngleBetween(Direction2D(), unitAt(30)), -60.0, 1e-12); // (0, 1) is a direction
    EXPECT_NEAR(AngleX::angleFromTo(unitAt(0), unitAt(270)), 270.0, 1e-12);
    EXPECT_NEAR(AngleX::angleFromTo(unitAt(90), unitAt(0)), 270.0, 1e-12);
    EXPECT_NEAR(AngleX::angleFromTo(unitAt(10), unitAt(10)), 0.0, 1e-12);
}

TEST_F(AngleXTest, QuadrantsAndMirroredAngles)
{
    struct Case
    {
        double radians;
        int quadrant;
    };
    const Case cases[] = {
        {0.0, 1}, {kPi / 2, 2}, {kPi, 3}, {3 * kPi / 2, 4}, {2 * kPi, 4}, {-0.1, 4}, {7.0, 1}, {-7.0, 4},
        {1e6, 1 + int(std::fmod(1e6, 2 * kPi) / (kPi / 2))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AngleX::quadrant(c.radians), c.quadrant) << c.radians;
    // Values that are not numbers do not hang the normalisation.
    EXPECT_EQ(AngleX::quadrant(NAN), 1);
    EXPECT_EQ(AngleX::quadrant(INFINITY), 1);

    EXPECT_NEAR(AngleX::mirrorAngle(kPi / 6, 0), 2 * kPi - kPi / 6, 1e-12);
    EXPECT_NEAR(AngleX::mirrorAngle(kPi / 6, 1), kPi - kPi / 6, 1e-12);
    EXPECT_NEAR(AngleX::mirrorAngle(4 * kPi / 3, 1), 3 * kPi - 4 * kPi / 3, 1e-12);
    EXPECT_NEAR(AngleX::mirrorAngle(-kPi / 6, 7), 2 * kPi - kPi / 6, 1e-12);
}

TEST_F(AngleXTest, TextEscapement)
{
    struct Case
    {
        Direction2D direction;
        bool anyDirection;
        int16_t tenths;
    };
    const Case cases[] = {
        {unitAt(0), false, 0},
        {unitAt(180), false, 0},
        {unitAt(180), true, 1800},
        {unitAt(90), false, 900},
        {Direction2D(0.001, 0.001, 1.0), false, 0},
        {unitAt(10), false, 100},
        {unitAt(100), false, 2800},
        {unitAt(-100), false, 800},
        {unitAt(-100), true, 2600},
        {unitAt(-80), false, -800},
        {unitAt(-80), true, 2800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AngleX::textEscapement(c.direction, c.anyDirection), c.tenths)
            << c.direction.x << "," << c.direction.y << " " << c.anyDirection;
}

TEST_F(AngleXTest, ArcSweepFromLengthsByNewton)
{
    struct Case
    {
        double radius;
        double sweep;
    };
    const Case cases[] = {{10.0, kPi / 2}, {5.0, kPi / 3}, {3.0, 2.5}, {1.0, kPi},     {2.0, 0.3},
                          {100.0, 0.1},  {40.0, 0.05},   {7.0, 0.01}, {1.0, 1.9 * kPi}};
    for (const Case& c : cases) {
        const double arc = c.radius * c.sweep;
        const double chord = 2.0 * c.radius * std::sin(c.sweep / 2.0);
        EXPECT_NEAR(AngleX::arcSweepFromLengths(arc, chord), c.sweep, 1e-5) << c.sweep;
    }
    EXPECT_EQ(AngleX::arcSweepFromLengths(0.00005, 0.00001), 0.0);
    EXPECT_EQ(AngleX::arcSweepFromLengths(10.0, 10.0), 0.0); // a straight line
    EXPECT_EQ(AngleX::arcSweepFromLengths(10.0, 10.5), 0.0);
    // Impossible lengths end after at most 32 steps.
    const double nonsense = AngleX::arcSweepFromLengths(1.0, 5.0);
    (void)nonsense;
}
