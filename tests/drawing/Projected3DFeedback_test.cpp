// Edit feedback of 3D points drawn through a 2D context.
#include <gtest/gtest.h>

#include "drawing/Projected3DFeedback.h"
#include "geometry/devTrans.h"
#include "layers/LayerGroup.h"
#include "support/RecordingContext.h"

using qvtest::RecordingContext;

namespace
{
class ProjectedFeedback : public ::testing::Test
{
protected:
    ProjectedFeedback() : view(800, 600, 400, 300) {}
    MainLayerGroup group{nullptr, true};
    RecordingContext context{&group, RecordingContext::Device::bookkeeping};
    devTrans view;
};
} // namespace

TEST_F(ProjectedFeedback, PlanViewRoundTripKeepsPoints)
{
    projectedSegmentDrawer drawer(&context, view, view);
    const Location p = drawer.project(Location3(12.5, -40.25, 99));
    EXPECT_NEAR(p.x, 12.5, 1e-9);
    EXPECT_NEAR(p.y, -40.25, 1e-9);
    drawer.draw(Location3(0, 0, 5), Location3(10, 20, -5));
    const auto lines = context.callsOf("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].points[1].x, 10, 1e-9);
    EXPECT_NEAR(lines[0].points[1].y, 20, 1e-9);
}

TEST_F(ProjectedFeedback, WithoutProjectionPointsKeepXAndY)
{
    devTrans shifted(view);
    shifted.translate(100, 100);
    context.setProjects3D(false);
    projectedSegmentDrawer drawer(&context, shifted, view);
    const Location p = drawer.project(Location3(3, 4, 5));
    EXPECT_EQ(p, Location(3, 4));
    context.setProjects3D(true);
    const Location q = drawer.project(Location3(3, 4, 5));
    EXPECT_NE(q, Location(3, 4));
    projectedSegmentDrawer none(&context);
    EXPECT_EQ(none.project(Location3(3, 4, 5)), Location(3, 4));
}

TEST_F(ProjectedFeedback, FillsTheOutlineAndFaces)
{
    projectedSegmentDrawer drawer(&context, view, view);
    const std::vector<Location3> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const std::vector<Location> outline = drawer.clippedOutline(square);
    // Every edge is visible: each contributes its start, the held end of
    // the last open edge comes before the closing edge's start.
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_NEAR(outline[0].x, 0, 1e-9);
    EXPECT_NEAR(outline[3].x, 0, 1e-9);
    EXPECT_NEAR(outline[3].y, 10, 1e-9);
    drawer.fillPolygon(square);
    EXPECT_EQ(context.callsOf("fill").size(), 1u);
    EXPECT_TRUE(drawer.clippedOutline({}).empty());

    gdi::GdiDevice device;
    drawFacePolygon(&device, {});
    EXPECT_TRUE(device.log().empty());
    drawFacePolygon(&device, {{1.4, 2.6, 0}, {5, 2, 0}, {3, 7.5, 0}});
    ASSERT_EQ(device.log().size(), 1u);
    EXPECT_EQ(device.log()[0].points[0], (gdi::Point{1, 3}));
}

TEST_F(ProjectedFeedback, ViewDirectionOfPlanView)
{
    projectedSegmentDrawer drawer(&context, view, view);
    EXPECT_TRUE(drawer.isAlongViewDirection(Location3(0, 0, 1)));
    EXPECT_FALSE(drawer.isAlongViewDirection(Location3(1, 0, 0)));
    EXPECT_FALSE(drawer.isAlongViewDirection(Location3(0, 0, 0)));
}
