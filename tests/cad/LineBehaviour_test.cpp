// Lines as drafting objects: attributes, copies, geometry, picking,
// snapping, drawing and breaking.
#include <gtest/gtest.h>

#include "CadTestSupport.h"

#include <cfloat>
#include <cmath>
#include <memory>

#include "cad/FindInfo.h"
#include "cad/LineOwnerData.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/DraftUnits.h"
#include "layers/LayerSet.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/baseIOStream.h"
#include "support/RecordingContext.h"

namespace
{
Segment2D segmentFrom(double x1, double y1, double x2, double y2)
{
    return Segment2D(Location(x1, y1), Location(x2, y2));
}

using cadtest::PickToleranceScope;

} // namespace

TEST(CADObjectAttributes, LayoutPageIsClampedUnlessForced)
{
    struct Case
    {
        int32_t page;
        bool force;
        int16_t stored;
    };
    const Case cases[] = {{5, false, 1}, {5, true, 5}, {-3, true, 0}, {0, false, 0}, {1, false, 1}, {0x8001, true, 0}};
    for (const Case& c : cases) {
        Line line;
        line.setLayoutPage(c.page, c.force);
        EXPECT_EQ(line.getLayoutPage(), c.stored) << c.page << " " << c.force;
    }
}

TEST(CADObjectAttributes, EditCategoryBitsExcludeEachOtherOnlyWhenSet)
{
    Line line;
    line.setFlagB6(true);
    EXPECT_EQ(line.getEditCategory(), 13);
    line.setFlagB3(true);
    EXPECT_FALSE(line.getFlagB6());
    EXPECT_EQ(line.getEditCategory(), 1);
    line.setFlagB6(true);
    line.setFlagB3(false);
    EXPECT_TRUE(line.getFlagB6()) << "clearing bit 3 leaves bit 6";
    line.setFlagB6(false);
    EXPECT_EQ(line.getEditCategory(), 4);
    line.ensureEndData(nullptr);
    EXPECT_EQ(line.getEditCategory(), 11) << "lines with arrows";
}

TEST(CADObjectAttributes, ByLayerValuesComeFromTheLayer)
{
    layerSet& set = getDefaultLayerSet();
    layerSpec* spec = set.getLayerSpec(3);
    ASSERT_NE(spec, nullptr);
    const uint16_t oldWeight = spec->mLineWeight;
    const uint16_t oldStyle = spec->mLineStyle;
    const rgbColor oldColour = spec->mColor;
    spec->mLineWeight = 4;
    spec->mLineStyle = 2;
    spec->mColor = rgbColor(200, 10, 10);

    qvtest::RecordingContext ctx;
    Line line;
    line.setStoredLayer(3);
    EXPECT_EQ(line.getEffectiveLineStyle(&ctx), ctx.getLayerSpec(3)->mLineStyle);
    EXPECT_EQ(line.getEffectiveLineWeight(&ctx, true), ctx.getLayerSpec(3)->mLineWeight);
    EXPECT_EQ(line.getEffectiveLineWeight(&ctx, false), 0xffff);
    EXPECT_FALSE(line.getEffectiveColor(&ctx).rgbDiffers(ctx.getLayerSpec(3)->mColor));

    line.setLineStyle(7);
    line.setLineWeight(9);
    line.setColorByLayer(false);
    line.setColor(rgbColor(1, 2, 3));
    EXPECT_EQ(line.getEffectiveLineStyle(&ctx), 7);
    EXPECT_EQ(line.getEffectiveLineWeight(&ctx, true), 9);
    EXPECT_FALSE(line.getEffectiveColor(&ctx).rgbDiffers(rgbColor(1, 2, 3)));

    spec->mLineWeight = oldWeight;
    spec->mLineStyle = oldStyle;
    spec->mColor = oldColour;
}

TEST(CADObjectAttributes, ColourRecordCarriesTheByLayerFlag)
{
    Line line;
    line.setColorRecord(rgbColor(4, 5, 6), false);
    EXPECT_FALSE(line.isColorByLayer());
    EXPECT_FALSE(line.getColorRecord().isDefault());
    EXPECT_EQ(line.getColorRecord().red, 4);
    line.setColorRecord(rgbColor(7, 8, 9), true);
    EXPECT_TRUE(line.isColorByLayer());
    EXPECT_TRUE(line.getColorRecord().isDefault());
    EXPECT_EQ(line.getColorRecord().blue, 9);
}

TEST(LineCopy, CopyIsFreeButKeepsAttributesAndOwnRecords)
{
    picture owner(nullptr);
    auto* line = new Line(segmentFrom(0, 0, 5, 0));
    owner.addCADObject(line, -1, false);
    line->setFlagsA(0x50);
    line->setLineStyle(4);
    line->setAuxValue(17);
    line->setLineFlags(0x13);
    line->ensureEndData(nullptr);
    line->setTreadFlag1(true);

    std::unique_ptr<Line> copied(line->cloneLine());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getPicture(), nullptr);
    EXPECT_EQ(copied->getSequence(), -1);
    EXPECT_EQ(copied->getPolyLine(), nullptr);
    EXPECT_EQ(copied->getFlagsA() & 0xfe, 0x50);
    EXPECT_EQ(copied->getLineStyleRaw(), 4);
    EXPECT_EQ(copied->getAuxValue(), 17);
    EXPECT_EQ(copied->getLineFlags(), 0x13);
    ASSERT_NE(copied->getArrowRecord(), nullptr);
    EXPECT_NE(copied->getArrowRecord(), line->getArrowRecord());
    ASSERT_NE(copied->getUtility(), nullptr);
    EXPECT_NE(copied->getUtility(), line->getUtility());
    EXPECT_EQ(copied->getUtility()->getUtilityOwner(), copied.get());
    EXPECT_EQ(line->getUtility()->getUtilityOwner(), line);
    EXPECT_EQ(copied->getUtilityType(), utilityTreadEdge);
    EXPECT_TRUE(copied->isTreadFlag1());
}

TEST(LineOwnerData, EnsureReplacesARecordOfAnotherKind)
{
    Line line(segmentFrom(0, 0, 4, 0));
    trussPolyEdge* truss = line.ensureTrussPolyEdge();
    ASSERT_NE(truss, nullptr);
    EXPECT_EQ(truss->value, -1);
    EXPECT_EQ(truss->flags & 0x7f, 0);
    EXPECT_EQ(truss->getUtilityOwner(), &line);
    EXPECT_EQ(line.ensureTrussPolyEdge(), truss) << "a record of the kind is kept";

    treadEdge* tread = line.ensureTreadEdge();
    ASSERT_NE(tread, nullptr);
    EXPECT_EQ(line.getUtility(), tread);
    EXPECT_EQ(line.getUtilityType(), utilityTreadEdge);
    EXPECT_EQ(line.getPlatEd(), nullptr) << "a record of another kind is no platform edge";
    EXPECT_EQ(line.getOutlinePointCount(), 2);
    line.setTreadFlag0(true);
    EXPECT_TRUE(line.isTreadFlag0());
    EXPECT_FALSE(line.isTreadFlag1());
}

TEST(LineOwnerData, RecordTravelsWithTheLineRecord)
{
    Line line(segmentFrom(0, 0, 4, 0));
    trussPolyEdge* truss = line.ensureTrussPolyEdge();
    truss->flags = 0x45;
    truss->value = 12;
    memoryBufferIOStream out;
    line.write(out);
    Line back;
    memoryBufferIOStream in;
    in.assign(out.getData().data(), static_cast<uint32_t>(out.getData().size()));
    back.read(in);
    EXPECT_EQ(in.tell(), in.size());
    auto* read = dynamic_cast<trussPolyEdge*>(back.getUtility());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->flags, 0x45);
    EXPECT_EQ(read->value, 12);
    EXPECT_EQ(read->getUtilityOwner(), &back);
}

TEST(LineCopy, SwitchUnitsMovesByTheAxisStart)
{
    Line line(segmentFrom(10, 4, 20, 4));
    line.ensureEndData(nullptr);
    line.setArrowSize(nullptr, 10);
    line.switchUnits(true);
    EXPECT_DOUBLE_EQ(line.getStart().x, 25.0);
    EXPECT_DOUBLE_EQ(line.getStart().y, 10.0);
    EXPECT_DOUBLE_EQ(line.getLength(), 10.0);
    EXPECT_EQ(line.getArrowRecord()->size, 25);
    line.switchUnits(false);
    EXPECT_DOUBLE_EQ(line.getStart().x, 10.0);
    EXPECT_DOUBLE_EQ(line.getStart().y, 4.0);
    EXPECT_EQ(line.getArrowRecord()->size, 10);
}

TEST(LineGeometry, EndsDirectionsAndEdgeMoves)
{
    Line line(segmentFrom(0, 0, 10, 0));
    line.moveEdgeBy(3, 2.0);
    EXPECT_DOUBLE_EQ(line.getEnd().x, 8.0);
    EXPECT_DOUBLE_EQ(line.getEnd().y, 0.0);
    line.moveEdgeBy(2, -1.0);
    EXPECT_DOUBLE_EQ(line.getStart().x, 1.0);
    EXPECT_DOUBLE_EQ(line.getLength(), 7.0);

    line.setEnd(ENDV, Location(1, 5));
    EXPECT_DOUBLE_EQ(line.getLength(), 5.0);
    EXPECT_DOUBLE_EQ(line.getDirection(false).y, 1.0);
    EXPECT_DOUBLE_EQ(line.getLeftNormal().x, -1.0);
    EXPECT_DOUBLE_EQ(line.getRightNormal().x, 1.0);

    line.setEnd(ENDV, Location(1, 0));
    EXPECT_DOUBLE_EQ(line.getLength(), 0.0);
    EXPECT_DOUBLE_EQ(line.getSegment().direction.y, 1.0) << "a zero length points along +y";

    Line kept(segmentFrom(0, 0, 3, 4));
    kept.setEnd(7, Location(9, 9));
    EXPECT_DOUBLE_EQ(kept.getEnd().x, 3.0) << "an end other than 0 or 1 changes nothing";

    kept.reverseDirection();
    EXPECT_DOUBLE_EQ(kept.getStart().x, 3.0);
    EXPECT_DOUBLE_EQ(kept.getEnd().y, 0.0);
}

TEST(LineGeometry, SideOffsetHonoursTheLegacyFlag)
{
    Line line(segmentFrom(0, 0, 10, 0));
    line.offsetSideways(2.0);
    EXPECT_DOUBLE_EQ(line.getStart().y, 2.0);
    line.setFlagA(5, true);
    line.offsetSideways(2.0);
    EXPECT_DOUBLE_EQ(line.getStart().y, 2.0);
}

TEST(LinePicking, HitCodesOfTheBodyTheEndsAndBeyond)
{
    const PickToleranceScope tolerance(0.5);
    const Line line(segmentFrom(0, 0, 10, 0));
    struct Case
    {
        Location point;
        double distance;
        int16_t hitCode;
    };
    const Case cases[] = {
        {{5.0, -0.3}, 0.3, 2},  {{5.0, 0.3}, -0.3, 2},  {{0.2, -0.3}, 0.3, 0}, {{9.8, -0.3}, 0.3, 1},
        {{5.0, -0.6}, 0.6, 2},  {{10.4, -0.1}, 0.4, 1}, {{10.6, -0.1}, 0.6, 3}, {{-0.4, 0.1}, -0.4, 0},
    };
    for (const Case& c : cases) {
        FindInfoParameters parameters(10.0);
        parameters.point = c.point;
        FindInfoResult result(const_cast<Line*>(&line));
        line.findInfo(parameters, result);
        EXPECT_EQ(result.hitCode, c.hitCode) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(result.distance, c.distance, 1e-12) << c.point.x << "," << c.point.y;
    }

    FindInfoParameters beyond(10.0);
    beyond.point = Location(10.4, -0.1);
    FindInfoResult result(const_cast<Line*>(&line));
    line.findInfo(beyond, result);
    const double endDistance = std::fabs(10.0 - 10.4);
    EXPECT_EQ(result.distance, std::nextafter(endDistance, DBL_MAX)) << "one representable double above";
}

TEST(LinePicking, ExtentPrefilterDeclinesFarPoints)
{
    const Line line(segmentFrom(0, 0, 10, 0));
    FindInfoParameters parameters(100.0);
    parameters.extentPrefilter = 1;
    parameters.extentMargin = 2.0;
    parameters.point = Location(5, 12);
    FindInfoResult result(const_cast<Line*>(&line));
    result.distance = 1.0;
    line.findInfo(parameters, result);
    EXPECT_EQ(result.distance, DBL_MAX);
}

TEST(LinePicking, SnapKindsEndMidpointAndNearest)
{
    const Line line(segmentFrom(0, 0, 10, 0));
    Location snapped;
    std::vector<Line::SnapCross> crosses;
    ASSERT_TRUE(line.snap(snapped, 0, Location(9.7, 0.2), 1.0, &crosses));
    EXPECT_EQ(snapped, Location(10, 0));
    ASSERT_EQ(crosses.size(), 2u);
    EXPECT_EQ(crosses[0].codeA, 15);
    EXPECT_EQ(crosses[1].codeA, 8);
    EXPECT_EQ(crosses[1].codeB, 11);
    EXPECT_DOUBLE_EQ(std::fabs(crosses[1].angle), 180.0) << "the direction leaving the end";

    crosses.clear();
    ASSERT_TRUE(line.snap(snapped, 1, Location(5.2, 0.1), 1.0, &crosses));
    EXPECT_EQ(snapped, Location(5, 0));
    ASSERT_EQ(crosses.size(), 2u);
    EXPECT_EQ(crosses[0].codeA, 16);
    EXPECT_EQ(crosses[1].codeA, 9);
    EXPECT_EQ(crosses[1].codeB, 12);

    ASSERT_TRUE(line.snap(snapped, 17, Location(10.3, 0.2), 1.0));
    EXPECT_EQ(snapped, Location(10, 0));
    EXPECT_FALSE(line.snap(snapped, 17, Location(11.5, 0.2), 1.0));
    EXPECT_FALSE(line.snap(snapped, 5, Location(0, 0), 1.0));
}

TEST(LinePicking, RectangleSelectionWholeOrCrossing)
{
    qvtest::RecordingContext ctx;
    const Line line(segmentFrom(0, 0, 10, 0));
    const double around[4] = {-1, -1, 11, 1};
    const double endOnly[4] = {8, -1, 12, 1};
    const double apart[4] = {20, 20, 30, 30};
    EXPECT_TRUE(line.hitsRectangle(ctx, around, true));
    EXPECT_FALSE(line.hitsRectangle(ctx, endOnly, true));
    EXPECT_TRUE(line.hitsRectangle(ctx, endOnly, false));
    EXPECT_FALSE(line.hitsRectangle(ctx, apart, false));
    const double across[4] = {4, -1, 6, 1};
    EXPECT_TRUE(line.hitsRectangle(ctx, across, false)) << "crossing without an end inside";
    EXPECT_FALSE(line.hitsRectangle(ctx, across, true));
    const double besideDiagonal[4] = {0, 3, 2, 5};
    const Line diagonal(segmentFrom(0, 0, 10, 10));
    EXPECT_FALSE(diagonal.hitsRectangle(ctx, besideDiagonal, false)) << "the extents overlap, the line misses";
}

TEST(LineDrawing, DrawsOneLineFromStartToEnd)
{
    qvtest::RecordingContext ctx;
    Line line(segmentFrom(1, 2, 4, 6));
    line.draw(ctx);
    const auto lines = ctx.callsOf("line");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 2u);
    EXPECT_EQ(lines[0].points[0], Location(1, 2));
    EXPECT_EQ(lines[0].points[1], Location(4, 6));
}

TEST(LineDrawing, PlainDrawingSetsUpTheObjectsPen)
{
    qvtest::RecordingContext ctx;
    Line line(segmentFrom(0, 0, 5, 0));
    line.setLineStyle(0);
    line.setLineWeight(3);
    line.setColorByLayer(false);
    line.setColor(rgbColor(255, 0, 0));
    line.drawPlain(ctx);
    const auto lines = ctx.callsOf("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].colour.rgbDiffers(rgbColor(255, 0, 0)));
}

TEST(LineDrawing, ExtentCoversTheSegment)
{
    Line line(segmentFrom(-2, 1, 6, 3));
    BoundingBox3D box;
    line.getExtent(nullptr, box);
    EXPECT_DOUBLE_EQ(box.minX, -2.0);
    EXPECT_DOUBLE_EQ(box.maxX, 6.0);
    EXPECT_DOUBLE_EQ(box.minY, 1.0);
    EXPECT_DOUBLE_EQ(box.maxY, 3.0);
}

TEST(LineBreaking, BreakWithinThePickToleranceSplitsTheLine)
{
    const PickToleranceScope tolerance(0.5);
    picture owner(nullptr);
    auto* line = new Line(segmentFrom(0, 0, 10, 0));
    owner.addCADObject(line, -1, false);

    LineBreakRequest request;
    request.point = Location(4, 1e-9);
    request.breakOutline = true;
    Line* second = line->breakAtPoint(request);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(line->getEnd().x, 4.0);
    EXPECT_EQ(second->getStart(), request.point);
    EXPECT_NEAR(second->getEnd().x, 10.0, 1e-12);
    EXPECT_TRUE(second->getLineFlag(4)) << "the second piece never reconnects";
    EXPECT_FALSE(second->canConnectTo(*line));
    EXPECT_EQ(second->getPicture(), &owner);
    EXPECT_EQ(owner.getCADList().at(second->getSequence()), second);

    LineBreakRequest beyond;
    beyond.point = Location(12, 0);
    beyond.breakOutline = true;
    EXPECT_EQ(second->breakAtPoint(beyond), nullptr);

    LineBreakRequest atEnd;
    atEnd.point = line->getEnd();
    atEnd.breakOutline = true;
    EXPECT_EQ(line->breakAtPoint(atEnd), nullptr) << "a standalone line has nothing to break at its end";
}

TEST(LineBreaking, SplitGivesTwoPiecesMeetingAtThePoint)
{
    Line line(segmentFrom(0, 0, 0, 8));
    std::unique_ptr<Line> second(line.splitAt(Location(0, 3)));
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(line.getLength(), 3.0);
    EXPECT_DOUBLE_EQ(second->getLength(), 5.0);
    EXPECT_EQ(second->getStart(), Location(0, 3));
    EXPECT_EQ(second->getPolyLine(), nullptr);
}

TEST(LineBreaking, ReplaceTakesTheSameSlot)
{
    picture owner(nullptr);
    auto* first = new Line(segmentFrom(0, 0, 1, 0));
    auto* second = new Line(segmentFrom(0, 0, 2, 0));
    owner.addCADObject(first, -1, false);
    owner.addCADObject(second, -1, false);
    auto* replacement = new Line();
    first->replaceWith(*replacement);
    EXPECT_EQ(owner.getCADList().at(0), replacement);
    EXPECT_EQ(replacement->getSequence(), 0);
    EXPECT_DOUBLE_EQ(replacement->getLength(), 1.0);
    EXPECT_EQ(first->getPicture(), nullptr);
    EXPECT_EQ(first->getSequence(), -1);
    delete first;
    EXPECT_EQ(owner.countObjects(), 2);
}
