// Repairs after reading an older document that the document makes itself:
// the stored view transform, the layer sets, empty holes of outlines, and
// the stair and gutter steps on floors that hold no stairs or gutters.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ResourceStrings.h"
#include "cad/Line.h"
#include "cad/cadPlan.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "geometry/Segment2D.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"
#include "polygons/polyLineS.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// A closed square outline.
std::unique_ptr<polyLineS> square(double x0, double y0, double x1, double y1)
{
    const std::vector<Location> corners = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    auto outline = std::make_unique<polyLineS>();
    for (size_t i = 0; i < corners.size(); ++i)
        outline->appendSegment(new Line(Segment2D(corners[i], corners[(i + 1) % corners.size()])));
    outline->setClosed(true);
    return outline;
}

// A document with plan-wide defaults, its view layer sets present, and one
// empty floor.
std::unique_ptr<Document> makeDocument()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(new genPlanInfo(document.get(), false));
    document->setFloorPlan(1, new plan(document.get()));
    document->getFloorPlan(1)->setRoomParams(nullptr);
    document->checkViewLayerSets();
    return document;
}

std::vector<std::string> setNames(const layerGroup& group)
{
    std::vector<std::string> names;
    for (const auto& [name, set] : group.namedSets())
        names.push_back(name);
    return names;
}
} // namespace

TEST(DocumentRepairs, ViewTransformOfOldFilesIsResetWhenItIsNotAPlanView)
{
    Document document;
    document.resetViewTransform();
    const devTrans fresh = document.getViewTransform();
    EXPECT_GT(fresh.getXScale(), 0.0);
    EXPECT_LT(fresh.getYScale(), 0.0);

    struct Case
    {
        double sx;
        double sy;
        int32_t version;
        bool reset;
    };
    const Case cases[] = {
        {-1.0, 1.0, 1104, true},  // x mirrored
        {-1.0, 1.0, 1105, false}, // newer files are trusted
        {1.0, -1.0, 1104, true},  // y no longer flipped
        {2.0, 1.0, 900, false},   // a plain zoom is kept
        {NAN, 1.0, 1104, true},
    };
    for (const Case& c : cases) {
        devTrans odd = fresh;
        odd.scale(c.sx, c.sy);
        document.setViewTransform(odd);
        document.checkViewTransform(c.version);
        const double x = document.getViewTransform().getXScale();
        if (c.reset)
            EXPECT_EQ(x, fresh.getXScale()) << c.sx << " " << c.version;
        else
            EXPECT_EQ(x, odd.getXScale()) << c.sx << " " << c.version;
    }
}

TEST(DocumentRepairs, SheetLayerGroupGetsAndUsesTheThreeDimensionalSet)
{
    Document document;
    MainLayerGroup group(nullptr, true);
    const std::string defaultSet = getResString(8516);
    group.setName(defaultSet);
    ASSERT_TRUE(group.hasSet(defaultSet));

    document.addCadPlanLayerSet(group);
    EXPECT_EQ(group.getSetName(), getResString(8519));
    EXPECT_TRUE(group.hasSet(getResString(8519)));
    EXPECT_TRUE(group.hasSet(defaultSet));

    auto framing = std::make_shared<layerSet>(*group.lookupSet(defaultSet));
    framing->setName("Framing");
    group.addNamedSet(framing);
    group.setName("Framing");
    document.addCadPlanLayerSet(group);
    EXPECT_EQ(group.getSetName(), "Framing 3D");
    const size_t sets = group.namedSets().size();

    // Once more from the 3D set's base: the set exists, none is added.
    group.setName("Framing");
    document.addCadPlanLayerSet(group);
    EXPECT_EQ(group.namedSets().size(), sets);
    EXPECT_EQ(group.getSetName(), "Framing 3D");
}

// ---- layer sets -----------------------------------------------------------------------

TEST(DocumentRepairs, LayerSetUpgradeRestoresTheDefaultSetAndRenamesTheOldAerialSet)
{
    auto document = makeDocument();
    MainLayerGroup& main = document->getGenInfo()->getMainLayerGroup();
    const std::string defaultName = getDefaultLayerSet().getName();
    const std::string aerial = getResString(8521);
    ASSERT_FALSE(aerial.empty());
    main.getSetMap().erase(defaultName);
    main.getSetMap().erase(aerial);
    auto old = std::make_shared<layerSet>();
    old->setName("Aerial View");
    main.addNamedSet(old);

    document->upgradeLayerSets(Document::currentVersion);
    EXPECT_TRUE(main.hasSet(defaultName));
    EXPECT_TRUE(main.hasSet(aerial));
    EXPECT_FALSE(main.hasSet("Aerial View"));

    // A set of the new name already there: the old one keeps its name.
    auto again = std::make_shared<layerSet>();
    again->setName("Aerial View");
    main.addNamedSet(again);
    document->upgradeLayerSets(Document::currentVersion);
    EXPECT_TRUE(main.hasSet("Aerial View"));
    EXPECT_TRUE(main.hasSet(aerial));
}

TEST(DocumentRepairs, LayerSetUpgradeAddsTheSetsOlderFilesLack)
{
    struct Case
    {
        int32_t version;
        bool printSets;   // kinds 11 and 12, added below 1537
        bool sheetSets;   // sheets use their 3D set, below 1272
    };
    const Case cases[] = {
        {1537, false, false},
        {1536, true, false},
        {1272, true, false},
        {1271, true, true},
        {1100, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto document = makeDocument();
        MainLayerGroup& main = document->getGenInfo()->getMainLayerGroup();
        const std::string print = standardLayerSetName(11);
        const std::string allOn = standardLayerSetName(12);
        main.getSetMap().erase(print);
        main.getSetMap().erase(allOn);
        auto* sheet = new cadPlan(document.get());
        // The sheet looks its sets up in the document's group.
        sheet->mLayerGroup.setOwner(document.get());
        sheet->mLayerGroup.setName(getDefaultLayerSet().getName());
        document->addCadPlan(sheet, true);
        const std::vector<std::string> before = setNames(main);

        document->upgradeLayerSets(c.version);
        EXPECT_EQ(main.hasSet(print), c.printSets);
        EXPECT_EQ(main.hasSet(allOn), c.printSets);
        EXPECT_EQ(sheet->mLayerGroup.getSetName(),
                  c.sheetSets ? getResString(8519) : getDefaultLayerSet().getName());
        if (!c.printSets && !c.sheetSets) {
            EXPECT_EQ(setNames(main), before); // a current file changes nothing
        }
    }
}

TEST(DocumentRepairs, OldFilesShowTheFramingSetByItsThreeDimensionalLayers)
{
    auto document = makeDocument();
    const std::string framingName = getResString(8520);
    ASSERT_FALSE(framingName.empty());
    layerGroup& group = *document->getLayerGroup();
    std::shared_ptr<layerSet> framing = group.lookupSet(framingName);
    ASSERT_TRUE(framing);
    // Make the set disagree with its 3D bits.
    size_t disagreeing = 0;
    for (auto& [id, spec] : framing->mLayers) {
        spec->setDisplayed(!spec->is3D());
        ++disagreeing;
    }
    ASSERT_GT(disagreeing, 0u);

    document->upgradeLayerSets(1400); // a newer file keeps the set as it is
    for (const auto& [id, spec] : framing->layers())
        EXPECT_NE(spec->isDisplayed(), spec->is3D()) << id;

    document->upgradeLayerSets(1271);
    for (const auto& [id, spec] : framing->layers())
        EXPECT_EQ(spec->isDisplayed(), spec->is3D()) << id;
}

// ---- floors -----------------------------------------------------------------------------

TEST(DocumentRepairs, EmptyHolesOfOutlinesAreDeletedAfterARead)
{
    auto document = makeDocument();
    plan* floor = document->getFloorPlan(1);
    auto outline = square(0, 0, 100, 100);
    polyLineS* outer = outline.get();
    ASSERT_TRUE(outer->addContained(square(10, 10, 20, 20).release(), true));
    ASSERT_TRUE(outer->addContained(new polyLineS(), true)); // no segments
    ASSERT_TRUE(outer->addContained(square(30, 30, 40, 40).release(), true));
    ASSERT_TRUE(outer->addContained(new polyLineS(), true));
    ASSERT_EQ(outer->countHoles(), 4);
    floor->getCadPtr()->addCADObject(outline.release(), -1, false);

    document->fixFloorObjects(*floor, 1000);
    std::vector<polyLineS*> holes;
    outer->collectHoles(holes);
    ASSERT_EQ(holes.size(), 2u);
    for (polyLineS* hole : holes)
        EXPECT_EQ(hole->getSegmentCount(), 4);
    EXPECT_EQ(floor->getCadPtr()->countObjects(), 1);
}

TEST(DocumentRepairs, StepsOnFloorsWithoutStairsGuttersOrLabelsChangeNothing)
{
    auto document = makeDocument();
    plan* floor = document->getFloorPlan(1);
    picture* container = floor->getCadPtr();
    container->addCADObject(new Line(Segment2D(Location(0, 0), Location(10, 0)), floor), -1, false);
    auto outline = square(0, 0, 50, 50);
    ASSERT_TRUE(outline->addContained(square(5, 5, 10, 10).release(), true));
    polyLineS* outer = outline.get();
    container->addCADObject(outline.release(), -1, false);

    // None of these may reach the stairs, the roofs, the rooms or the text
    // objects, which hold nothing here.
    for (int32_t version : {899, 1064, 1537}) {
        SCOPED_TRACE(version);
        EXPECT_NO_THROW(document->afterReadFloor(floor, version));
        EXPECT_NO_THROW(document->deleteStepLessStairs(*floor));
        EXPECT_NO_THROW(document->repairStairLandingLinks(*container));
        EXPECT_NO_THROW(document->upgradeGutterMaterials(version));
        EXPECT_NO_THROW(document->upgradeRoomNames(version));
        EXPECT_EQ(container->countObjects(), 2);
        EXPECT_EQ(outer->countHoles(), 1);
    }
}

TEST(DocumentRepairs, AMissingFloorIsReported)
{
    Document document;
    qvtest::DiagnosticsCapture capture;
    document.afterReadFloor(nullptr, 1000);
    EXPECT_EQ(capture.assertions("pln != NULL"), 1u);
}
