#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "geometry/PointOnSurface.h"

namespace
{
// The plane z = height with the parameters (u, v) = (x / 2, y / 2), counting
// its mappings.
class ScaledPlane : public ShapeSurface
{
public:
    explicit ScaledPlane(double heightValue) : height(heightValue) {}
    Location3 pointAt(const Location& uv) const override
    {
        ++pointAtCalls;
        return Location3(uv.x * 2.0, uv.y * 2.0, height);
    }
    Location parameterOf(const Location3& point) const override
    {
        ++parameterOfCalls;
        return Location(point.x / 2.0, point.y / 2.0);
    }
    std::unique_ptr<ShapeSurface> copy() const override { return std::make_unique<ScaledPlane>(*this); }

    double height;
    mutable int pointAtCalls = 0;
    mutable int parameterOfCalls = 0;
};

// The failed check's message names the member; its text is the run-time
// error of a failed condition check.
std::string failedCheck(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

bool names(const std::string& message, const char* member)
{
    return message.find(std::string("'") + member + "'") != std::string::npos &&
           message.find("PointOnSurface") != std::string::npos;
}
} // namespace

TEST(PointOnSurface, PointMadeFrom3DLocation)
{
    PointOnSurface point(ScaledPlane(3.0), Location3(4, 6, 3));
    Location uv;
    point.getParametric(uv);
    EXPECT_EQ(uv, Location(2, 3));
    EXPECT_FALSE(point.mParametric.has_value()); // neither read nor written

    Location3 xyz;
    EXPECT_TRUE(names(failedCheck([&] { point.get3D(xyz); }), "mParametric"));

    // The cached accessor stores the parameter point; then get3D answers.
    EXPECT_EQ(point.getParametricCached(), Location(2, 3));
    ASSERT_TRUE(point.mParametric.has_value());
    point.m3DLoc.reset();
    point.get3D(xyz);
    EXPECT_EQ(xyz, Location3(4, 6, 3));
    EXPECT_FALSE(point.m3DLoc.has_value());
    EXPECT_EQ(point.get3DCached(), Location3(4, 6, 3));
    EXPECT_TRUE(point.m3DLoc.has_value());
}

TEST(PointOnSurface, CachedAccessorsComputeOnlyOnce)
{
    PointOnSurface point(ScaledPlane(0.0), Location(1, 1));
    const auto& surface = static_cast<const ScaledPlane&>(point.getSurface());
    EXPECT_EQ(point.get3DCached(), Location3(2, 2, 0));
    EXPECT_EQ(point.get3DCached(), Location3(2, 2, 0));
    EXPECT_EQ(surface.pointAtCalls, 1);
    // A stored member is answered as it is, not recomputed.
    point.mParametric = Location(5, 5);
    EXPECT_EQ(point.get3DCached(), Location3(2, 2, 0));
    EXPECT_EQ(point.getParametricCached(), Location(5, 5));
    EXPECT_EQ(surface.parameterOfCalls, 0);
}

TEST(PointOnSurface, WithoutSurfaceTheSurfaceCheckFailsFirst)
{
    PointOnSurface point;
    point.mParametric = Location(1, 2);
    point.m3DLoc = Location3(1, 2, 3);
    Location uv;
    Location3 xyz;
    EXPECT_TRUE(names(failedCheck([&] { point.getSurface(); }), "mSurface"));
    EXPECT_TRUE(names(failedCheck([&] { point.getParametric(uv); }), "mSurface"));
    EXPECT_TRUE(names(failedCheck([&] { point.get3D(xyz); }), "mSurface"));

    PointOnSurface empty;
    EXPECT_TRUE(names(failedCheck([&] { empty.get3D(xyz); }), "mSurface"));
    EXPECT_TRUE(names(failedCheck([&] { empty.getParametricCached(); }), "mSurface"));

    PointOnSurface noPoint;
    noPoint.setSurface(ScaledPlane(1.0));
    EXPECT_TRUE(names(failedCheck([&] { noPoint.getParametric(uv); }), "m3DLoc"));
    EXPECT_TRUE(names(failedCheck([&] { noPoint.get3D(xyz); }), "mParametric"));
    // Nothing was stored by the failed calls.
    EXPECT_FALSE(noPoint.mParametric.has_value());
    EXPECT_FALSE(noPoint.m3DLoc.has_value());
}

TEST(PointOnSurface, CopiesOwnTheirSurface)
{
    PointOnSurface original(ScaledPlane(7.0), Location(1, 2));
    PointOnSurface copy = original;
    original.clearSurface();
    EXPECT_FALSE(original.hasSurface());
    ASSERT_TRUE(copy.hasSurface());
    EXPECT_EQ(copy.get3DCached(), Location3(2, 4, 7));

    PointOnSurface assigned;
    assigned = copy;
    copy.setSurface(ScaledPlane(-1.0));
    Location3 xyz;
    assigned.get3D(xyz);
    EXPECT_EQ(xyz.z, 7.0);
}
