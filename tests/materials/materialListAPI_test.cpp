#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/NotBuiltName.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "layers/LayerSet.h"
#include "materials/MaterialObject.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/materialListAPI.h"
#include "objectmodel/lobject.h"

namespace
{
// An object on a layer of a plan, with or without stored rows.
class ListedObject : public lobject
{
public:
    ListedObject(basePlan* owner, int16_t category, bool withComponent)
        : mOwner(owner), mCategory(category), mComponent(withComponent ? new materialListComponentObj : nullptr)
    {
    }
    basePlan* getBasePlanPtr() const override { return mOwner; }
    int32_t getStoredLayer() const override { return mLayer; }
    void setStoredLayer(int32_t layerId) override { mLayer = layerId; }
    int16_t getPrimaryCategory() const override { return mCategory; }
    materialListComponentObj* getMaterialListComponent() override { return mComponent.get(); }
    void addMaterialRows(matList&) override { ++mRowRequests; }

    int mRowRequests = 0;

private:
    basePlan* mOwner;
    int16_t mCategory;
    int32_t mLayer = 12;
    std::unique_ptr<materialListComponentObj> mComponent;
};

bool assertionReported(size_t before, const std::string& condition)
{
    MessagingSystem& messaging = MessagingSystem::instance();
    for (size_t i = before; i < messaging.history().size(); ++i) {
        if (messaging.history()[i].mText.find(condition) != std::string::npos)
            return true;
    }
    return false;
}

using qvtest::stopsAt;
} // namespace

TEST(MaterialsInterface, AnObjectWithoutRowsAnswersTheDefaults)
{
    ListedObject object(nullptr, 0, false);
    matRecord row;
    EXPECT_FALSE(object.getPrimaryRow(row));
    EXPECT_FALSE(object.isMaterialObj());
    EXPECT_EQ(object.getDescriptionText(0), "");
    uint8_t category = 9;
    EXPECT_EQ(object.describeRow(row, category), 0);
    EXPECT_EQ(category, 0);
    std::vector<lobject*> subObjects = {&object};
    object.collectListedSubObjects(subObjects);
    EXPECT_TRUE(subObjects.empty());
    EXPECT_EQ(object.getSubObjectCount(nullptr), 1);
    EXPECT_EQ(object.getListWidth() + object.getListDepth() + object.getListHeight() + object.getListSize4(), 0.0);
    std::vector<matRecord*> found = {nullptr};
    object.findStoredRowsByText("Stud", found);
    EXPECT_TRUE(found.empty());
    // Without stored rows nothing is asked of the row list.
    matList list;
    object.addStoredRows(list, 3);
    object.clearMaterialListCache();
    EXPECT_EQ(object.mRowRequests, 0);
}

TEST(MaterialsInterface, RefreshingWithoutStoredRowsFails)
{
    ListedObject object(nullptr, 13, false);
    MessagingSystem& messaging = MessagingSystem::instance();
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = messaging.history().size();
    EXPECT_EQ(object.refreshStoredRows(), nullptr);
    EXPECT_TRUE(assertionReported(before, "false"));
    matList list;
    const size_t beforeStore = messaging.history().size();
    object.storeRows(list);
    EXPECT_TRUE(assertionReported(beforeStore, "isMaterialObj()"));
    EXPECT_EQ(object.mRowRequests, 0);
}

TEST(MaterialsInterface, ThePrimaryRowIsLookedUpInTheObjectsOwnRows)
{
    // Category 13 without stored rows: a temporary list gets the object's
    // rows, then the list is searched.
    ListedObject object(nullptr, 13, false);
    matRecord row;
    EXPECT_EQ(stopsAt([&] { object.getPrimaryRow(row); }), "matList::getRows");
    EXPECT_EQ(object.mRowRequests, 1);
    // With stored rows they are refreshed through the materials manager.
    ListedObject stored(nullptr, 13, true);
    EXPECT_EQ(stopsAt([&] { stored.getPrimaryRow(row); }), "matCache::acquire");
}

TEST(MaterialsInterface, TheLayersMaterialsFlagDecidesWhetherAnObjectIsListed)
{
    ListedObject loose(nullptr, 0, false);
    EXPECT_TRUE(loose.isOnListedLayer(nullptr));

    auto document = std::make_unique<Document>();
    document->setGenInfo(new genPlanInfo(nullptr, false));
    plan floor(document.get());
    ListedObject object(&floor, 0, false);
    layerSpec* spec = document->getLayerSpec(object.getLayer());
    ASSERT_NE(spec, nullptr);
    const uint8_t flags = spec->mFlags;
    spec->setFlag(layerSpec::flagMaterials, true);
    EXPECT_TRUE(object.isOnListedLayer(nullptr));
    spec->setFlag(layerSpec::flagMaterials, false);
    EXPECT_FALSE(object.isOnListedLayer(nullptr));
    spec->mFlags = flags;
}

TEST(MaterialsInterface, StoredRowsKeepTheirPrototypeUntilTheNextRefresh)
{
    materialListComponentObj component;
    EXPECT_FALSE(component.isPrototypeValid());
    matRecord row;
    EXPECT_FALSE(component.getPrototype(row));
    component.setPrototype(matRecord());
    EXPECT_TRUE(component.isPrototypeValid());
    EXPECT_TRUE(component.getPrototype(row));
    // Handing out the stored list clears the flag: the rows may change.
    EXPECT_NE(component.getStoredRows(), nullptr);
    EXPECT_FALSE(component.isPrototypeValid());

    component.setPrototype(matRecord());
    component.registerWithPlan(nullptr, nullptr);
    EXPECT_TRUE(component.isPrototypeValid());
    EXPECT_EQ(component.furtherRowCount(), 0u);
}

TEST(MaterialsInterface, AdoptingACategoryOutOfRangeIsRefused)
{
    materialListComponentObj component;
    MessagingSystem& messaging = MessagingSystem::instance();
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = messaging.history().size();
    component.adoptRows(component.getStoredRows(), 32);
    EXPECT_TRUE(assertionReported(before, "Out of Range"));
    // Category 0 asks the list for its rows.
    EXPECT_EQ(stopsAt([&] { component.adoptRows(component.getStoredRows(), 0); }), "matList::getRows");
}

TEST(MaterialsInterface, StoredRowsAreReadFromVersion503AndFurtherRowsFrom1519)
{
    materialListComponentObj component;
    memoryBufferIOStream old(500);
    // Nothing of the component is in a version 500 record: the rows are
    // adopted at once.
    EXPECT_EQ(stopsAt([&] { component.readComponent(old); }), "matList::getRows");
    memoryBufferIOStream newer(1000);
    EXPECT_EQ(stopsAt([&] { component.readComponent(newer); }), "matExtra::read");
}

TEST(MaterialTransfer, MaterialsHandThemselvesAndWhatTheyCarryToTheRecordOnce)
{
    matDesc brick;
    brick.mName = "Brick";
    matDesc mortar;
    mortar.mName = "Mortar";
    brick.appendCarried(mortar);
    MaterialTransferRecord record;
    brick.transferMaterials(record, nullptr);
    brick.transferMaterials(record, nullptr);
    ASSERT_EQ(record.collected().size(), 2u);
    EXPECT_EQ(record.collected()[0], &brick);
    EXPECT_EQ(record.collected()[1]->mName, "Mortar");
}
