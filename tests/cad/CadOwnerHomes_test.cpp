// CAD objects calling into the homes of other subsystems: owner-data
// records made by their own classes, old owner-data records, arrow defaults
// of the plan, line styles moved between documents, bearing angle texts,
// the picture's box part and the extents of arrow marks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "cad/CADObject.h"
#include "cad/Line.h"
#include "cad/LineOwnerData.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/Checks.h"
#include "error/NotBuilt.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/NumberText.h"
#include "objectmodel/LineStyleTable.h"
#include "objectmodel/pictIO.h"
#include "support/TestFolders.h"
#include "CadTestSupport.h"

namespace fs = std::filesystem;

namespace
{
struct PlanFixture
{
    PlanFixture()
    {
        document = std::make_unique<Document>();
        document->setGenInfo(new genPlanInfo(nullptr, false));
        floor = std::make_unique<plan>(document.get());
    }
    genPlanInfo& info() { return *document->getGenInfo(); }
    std::unique_ptr<Document> document;
    std::unique_ptr<plan> floor;
};

lineStyle styleOf(const lineStyleDefinition& definition)
{
    return lineStyleFromDefinition(definition.header, definition.pattern);
}
} // namespace

TEST(LegacyOwnerData, EachKindIsMadeByItsOwnClass)
{
    // Kinds whose classes are in the program give their records.
    struct Made
    {
        int32_t kind;
        int16_t type;
    };
    for (const Made& m : {Made{utilityPlatEd, platEd::typeId}, Made{utilityTreadEdge, treadEdge::typeId},
                          Made{utilityTrussPolyEdge, trussPolyEdge::typeId}}) {
        SCOPED_TRACE(m.kind);
        std::unique_ptr<utility> record(createLegacyUtility(m.kind));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getUtilityType(), m.kind);
        EXPECT_EQ(record->which(), m.type);
    }
    // Kinds of subsystems still to come reach their class's constructor.
    for (int32_t kind : {utilityRoomLine, utilityWallPolyEdge, utilityLineBox, utilityLandEdge, utilityRoofEd,
                         utilityTrussInfo, utilityRoadEdge}) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(std::unique_ptr<utility>(createLegacyUtility(kind)), NotBuiltError);
    }
    // Kinds without a class, and the soffit edge of later files only.
    for (int32_t kind : {0, 9, 10, 13, 99, -1})
        EXPECT_EQ(createLegacyUtility(kind), nullptr) << kind;
}

TEST(LegacyOwnerData, OwnerDataBodyInTheNextRecordOfAnOldFile)
{
    const fs::path folder = qvtest::freshFolder("lineTrailing");
    const fs::path path = folder / "old.pl1";
    {
        // One record: length 5 (head included), kind 279, the flag byte.
        std::ofstream out(path, std::ios::binary);
        const unsigned char record[] = {0x05, 0x00, 0x17, 0x01, 0x03};
        out.write(reinterpret_cast<const char*>(record), sizeof record);
    }
    {
        Line line(Segment2D(Location(0, 0), Location(1, 0)));
        ASSERT_NE(line.ensureTreadEdge(), nullptr);
        pictIO io;
        ASSERT_GE(io.open(path.string(), 0), 0);
        io.setVersion(350);
        line.readTrailingRecords(io);
        auto* edge = dynamic_cast<treadEdge*>(line.getUtility());
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->flags, 3);
        EXPECT_EQ(edge->getUtilityOwner(), &line);
        EXPECT_EQ(io.getRecordFileWord(), 0);

        // The file has no further record: the reader is told so.
        Line second(Segment2D(Location(0, 0), Location(1, 0)));
        ASSERT_NE(second.ensureTreadEdge(), nullptr);
        second.readTrailingRecords(io);
        EXPECT_EQ(io.getRecordFileWord(), 1);
        EXPECT_EQ(dynamic_cast<treadEdge*>(second.getUtility())->flags, 0);
    }
    {
        // From version 404 on the body is inside the line's own record.
        Line line(Segment2D(Location(0, 0), Location(1, 0)));
        ASSERT_NE(line.ensureTreadEdge(), nullptr);
        pictIO io;
        ASSERT_GE(io.open(path.string(), 0), 0);
        io.setVersion(404);
        line.readTrailingRecords(io);
        EXPECT_EQ(dynamic_cast<treadEdge*>(line.getUtility())->flags, 0);
        int16_t length = 0;
        EXPECT_NE(io.readRecord(length, false), nullptr); // still unread
    }
}

TEST(ArrowDefaults, NewRecordsTakeThePlansArrowDefaults)
{
    PlanFixture fixture;
    // Without an arrow prototype the built-in defaults stand.
    {
        ArrowRecord record(fixture.floor.get());
        EXPECT_EQ(record.kind, ArrowRecord::defaultKind);
        EXPECT_EQ(record.value, -1);
    }
    auto* prototype = new Line(Segment2D(Location(0, 0), Location(1, 0)));
    prototype->ensureEndData(nullptr);
    prototype->getArrowRecord()->kind = 13;
    prototype->getArrowRecord()->size = 40;
    prototype->getArrowRecord()->value = 7;
    prototype->getArrowRecord()->color = colorInfo(rgbColor(10, 20, 30));
    fixture.info().setDefaultObject(ArrowRecord::arrowDefaultsSlot, prototype);
    {
        ArrowRecord record(fixture.floor.get());
        EXPECT_EQ(record.kind, 13);
        EXPECT_EQ(record.size, 40);
        EXPECT_EQ(record.value, 7);
        EXPECT_EQ(record.color.color.green, 20);
        EXPECT_FALSE(record.color.useDefault);
    }
    // A kind outside 11 to 15 becomes 11.
    prototype->getArrowRecord()->kind = 4;
    EXPECT_EQ(ArrowRecord(fixture.floor.get()).kind, ArrowRecord::defaultKind);
    // A line given arrows for the plan takes them too.
    prototype->getArrowRecord()->kind = 15;
    Line line(Segment2D(Location(0, 0), Location(5, 0)));
    line.ensureEndData(fixture.floor.get());
    ASSERT_NE(line.getArrowRecord(), nullptr);
    EXPECT_EQ(line.getArrowRecord()->kind, 15);
}

TEST(LineStyleRemap, StylesMoveToTheTargetDocumentsTable)
{
    PlanFixture source;
    PlanFixture target;
    LineStyleTable& from = source.info().getLineStyleTable();
    from.clear();
    from.addLineStyle(styleOf(solidLineStyleDefinition));
    from.addLineStyle(styleOf(dashLineStyleDefinition));
    from.addLineStyle(styleOf(centerLineStyleDefinition));
    LineStyleTable& to = target.info().getLineStyleTable();
    to.clear();
    to.addLineStyle(styleOf(solidLineStyleDefinition));
    to.addLineStyle(styleOf(centerLineStyleDefinition));

    struct Case
    {
        int16_t style;
        int16_t expected;
        size_t targetSize;
    };
    // The centre style is found; the dashed one is added at the end;
    // by-layer stays by layer.
    for (const Case& c : {Case{2, 1, 2}, Case{1, 2, 3}, Case{-1, -1, 3}, Case{1, 2, 3}}) {
        SCOPED_TRACE(c.style);
        Line line(Segment2D(Location(0, 0), Location(1, 0)));
        line.setLineStyle(c.style);
        line.remapLineStyle(&source.info(), target.document.get());
        EXPECT_EQ(line.getLineStyleRaw(), c.expected);
        EXPECT_EQ(to.size(), c.targetSize);
    }
    // Without a target table nothing changes.
    Document bare;
    Line line(Segment2D(Location(0, 0), Location(1, 0)));
    line.setLineStyle(1);
    line.remapLineStyle(&source.info(), &bare);
    EXPECT_EQ(line.getLineStyleRaw(), 1);
}

TEST(LineLabels, AngleTextsUseThePicturesFormatAndNorth)
{
    picture owner(nullptr);
    auto* line = new Line(Segment2D(Location(0, 0), Location(1, 1)));
    ASSERT_GE(owner.addCADObject(line, -1, false), 0);
    const Segment2D diagonal(Location(0, 0), Location(1, 1));
    EXPECT_EQ(line->formatAngleText(diagonal), formatAngle(45.0, angleTextDegreesMinutesSeconds, 324000));

    owner.setOptions(1);
    owner.setNorthAngle(300000);
    const std::string bearing = line->formatAngleText(diagonal);
    EXPECT_EQ(bearing, formatAngle(45.0, angleTextBearing, 300000));
    EXPECT_NE(bearing, formatAngle(45.0, angleTextBearing, 324000));
    // Flag B bit 2 measures the reversed direction.
    line->setFlagB2(true);
    EXPECT_EQ(line->formatAngleText(diagonal), formatAngle(225.0, angleTextBearing, 300000));
}

TEST(PictureBox, ThePictureIsABoxAndItsBoxPartRoundTrips)
{
    picture source(nullptr);
    BoxInterface* box = &source;
    box->setWidth(12.5);
    box->setBoxAxis(Segment2D(Location(1, 2), Location(4, 6)));
    box->setFillAngle(30);
    const std::vector<unsigned char> bytes = cadtest::bytesOf(source);

    picture back(nullptr);
    cadtest::readInto(back, bytes, baseIOStream::currentVersion);
    EXPECT_EQ(back.getWidth(), 12.5);
    EXPECT_EQ(back.getBoxAxis().start, Location(1, 2));
    EXPECT_DOUBLE_EQ(back.getBoxAxis().length(), 5.0);
    EXPECT_EQ(back.getFillAngle(), 30);
    EXPECT_EQ(cadtest::bytesOf(back), bytes);
}

TEST(ArrowExtent, BoxMarksCoverSquaresAndPlanSizesNeedAPlan)
{
    Line line(Segment2D(Location(0, 0), Location(10, 0)));
    line.ensureEndData(nullptr);
    line.getArrowRecord()->size = 16; // one unit
    line.getArrowRecord()->kind = 19;
    BoundingBox3D squares;
    line.addArrowExtent(nullptr, squares);
    EXPECT_DOUBLE_EQ(squares.minX, -1.0);
    EXPECT_DOUBLE_EQ(squares.maxX, 11.0);
    EXPECT_DOUBLE_EQ(squares.minY, -1.0);
    EXPECT_DOUBLE_EQ(squares.maxY, 1.0);

    line.getArrowRecord()->kind = 11;
    BoundingBox3D normals;
    line.addArrowExtent(nullptr, normals);
    EXPECT_DOUBLE_EQ(normals.minX, 0.0);
    EXPECT_DOUBLE_EQ(normals.maxX, 10.0);
    EXPECT_DOUBLE_EQ(normals.maxY, 1.0);

    // The plan's size: without a plan the null check stops it.
    line.getArrowRecord()->size = ArrowRecord::unscaledSize;
    BoundingBox3D none;
    EXPECT_THROW(line.addArrowExtent(nullptr, none), ArtException);

    PlanFixture fixture;
    fixture.floor->setDimensionStyle(11, 32, rgbColor());
    auto* placed = new Line(Segment2D(Location(0, 0), Location(10, 0)));
    ASSERT_GE(fixture.floor->getCadPtr()->addCADObject(placed, -1, false), 0);
    placed->ensureEndData(nullptr);
    placed->getArrowRecord()->size = ArrowRecord::unscaledSize;
    BoundingBox3D planSized;
    placed->addArrowExtent(nullptr, planSized);
    EXPECT_DOUBLE_EQ(planSized.maxY, 2.0);
}

TEST(PathEdges, ALineOutsideAPathAnswersPlainEdges)
{
    Line line(Segment2D(Location(0, 0), Location(4, 0)));
    Line out;
    EXPECT_EQ(line.getPathEdge(1, &out, nullptr, 0.0), &out);
    std::unique_ptr<Line> made(line.getPathEdge(0, nullptr, nullptr, 0.0));
    EXPECT_NE(made, nullptr);
    // Without a path box the sides are the segment and its reverse.
    EXPECT_EQ(line.getSideAxis(0).start, Location(0, 0));
    EXPECT_EQ(line.getSideAxis(2).start, Location(4, 0));
    EXPECT_DOUBLE_EQ(line.getSideAxis(2).direction.x, -1.0);
    EXPECT_EQ(line.getOutlinePointCount(), 2);
    int32_t side = 0;
    EXPECT_EQ(line.getLandingPath(side), nullptr);
    EXPECT_EQ(side, 4);
}
