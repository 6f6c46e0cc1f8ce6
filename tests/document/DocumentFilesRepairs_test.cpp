// Repairs after reading an older document that the document makes itself:
// the stored view transform and the 3D layer set of a sheet.
#include <cmath>

#include <gtest/gtest.h>

#include "app/ResourceStrings.h"
#include "document/Document.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"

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
