// The document's view table over the program's ten views: what it answers
// for views without windows, and how floors reach the views.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/DocumentViewTable.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "utility/DiagnosticsCapture.h"
#include "views/VadreView.h"

namespace
{
// Lends one view of the program's table to a test and gives it back as it
// was.
class BorrowedView
{
public:
    explicit BorrowedView(int slot) : mView(getView(slot)), mSaved(mView.getState()), mReference(mView.getReferenceFloor())
    {
    }
    ~BorrowedView()
    {
        mView.mDocument = std::get<0>(mSaved);
        mView.mPlan = std::get<1>(mSaved);
        mView.mType = std::get<2>(mSaved);
        mView.setReferenceFloor(mReference);
    }
    BorrowedView(const BorrowedView&) = delete;
    BorrowedView& operator=(const BorrowedView&) = delete;

    VadreView& operator*() { return mView; }
    VadreView* operator->() { return &mView; }

private:
    VadreView& mView;
    VadreView::State mSaved;
    int16_t mReference;
};

std::shared_ptr<Document> documentWithFloors()
{
    auto document = std::make_shared<Document>();
    for (int16_t index : {1, 2, 3})
        document->setFloorPlan(index, new plan(document.get()));
    return document;
}
} // namespace

TEST(DocumentViewTable, AnswersForEachSlotFromTheProgramsViews)
{
    VadreViewTable table;
    BorrowedView view(4);
    auto document = documentWithFloors();
    view->mDocument = document;
    view->mPlan = document->getFloorPlan(2);
    view->mType = vwPLAN;

    EXPECT_EQ(table.view(4), &getView(4));
    EXPECT_EQ(table.documentOf(4), document.get());
    EXPECT_EQ(table.planOf(4), static_cast<const void*>(document->getFloorPlan(2)));
    EXPECT_EQ(table.viewType(4), vwPLAN);
    EXPECT_EQ(table.planNumber(4), 2);
    // A view without a window has none to refresh, close or send to.
    EXPECT_FALSE(table.hasWindow(4));
    EXPECT_FALSE(table.isPlanWindow(4));
    EXPECT_TRUE(table.requestClose(4));
    EXPECT_EQ(table.moveEdit(4), nullptr);
    EXPECT_FALSE(table.is3DView(4));
    EXPECT_FALSE(table.showsScene(4));
    EXPECT_EQ(table.attachSceneFloors(4), -1);

    // Slots outside the table answer nothing.
    for (int slot : {-1, Document::ViewTable::kSlotCount}) {
        EXPECT_EQ(table.view(slot), nullptr);
        EXPECT_EQ(table.documentOf(slot), nullptr);
        EXPECT_EQ(table.planOf(slot), nullptr);
        EXPECT_EQ(table.planNumber(slot), -1);
        EXPECT_EQ(table.previousFloor(slot), -1);
    }
}

TEST(DocumentViewTable, FloorsComeAndGoFromTheView)
{
    VadreViewTable table;
    BorrowedView view(6);
    auto document = documentWithFloors();
    view->mDocument = document;
    view->mPlan = document->getFloorPlan(1);
    view->mType = vwPLAN;

    table.setFloor(6, 3);
    EXPECT_EQ(view->getBasePlanPtr(), document->getFloorPlan(3));
    EXPECT_EQ(table.planNumber(6), 3);
    // A floor that is not there leaves the view as it is.
    table.setFloor(6, 7);
    EXPECT_EQ(table.planNumber(6), 3);

    table.detachPlan(6);
    EXPECT_EQ(table.planOf(6), nullptr);
    EXPECT_EQ(table.planNumber(6), -1);
    table.attachFloor(6, 2, 1);
    EXPECT_EQ(table.planNumber(6), 2);
    EXPECT_EQ(table.referenceFloor(6), 1);

    // A plan that is not one of the document's floors has no floor number.
    plan stray(document.get());
    view->mPlan = &stray;
    EXPECT_EQ(table.planNumber(6), -1);
}

TEST(DocumentViewTable, PreviousFloorBelongsToTheDocumentTheViewShowed)
{
    VadreViewTable table;
    BorrowedView view(8);
    auto first = documentWithFloors();
    view->mDocument = first;
    EXPECT_EQ(table.previousFloor(8), -1);
    table.setPreviousFloor(8, 2);
    EXPECT_EQ(table.previousFloor(8), 2);

    // The view takes another document: nothing is remembered for it.
    auto second = documentWithFloors();
    view->mDocument = second;
    EXPECT_EQ(table.previousFloor(8), -1);
    view->mDocument = first;
    EXPECT_EQ(table.previousFloor(8), 2);
}

TEST(DocumentViewTable, DocumentStepsAViewThroughTheTable)
{
    VadreViewTable table;
    Document::ViewTable* previous = Document::setViewTable(&table);
    {
        BorrowedView view(2);
        auto document = documentWithFloors();
        view->mDocument = document;
        view->mPlan = document->getFloorPlan(1);
        view->mType = vwPLAN;

        EXPECT_EQ(document->stepViewFloor(&*view, 1), 1);
        EXPECT_EQ(view->getBasePlanPtr(), document->getFloorPlan(2));
        EXPECT_EQ(document->stepViewFloor(&*view, 5), 0);
        // Step 0 goes back to the floor shown before.
        EXPECT_EQ(document->stepViewFloor(&*view, 0), 1);
        EXPECT_EQ(view->getBasePlanPtr(), document->getFloorPlan(1));

        // Removing the floor a view shows takes it from the view.
        document->setViewFloor(3, 1, &*view, false);
        EXPECT_EQ(view->getBasePlanPtr(), document->getFloorPlan(3));
        document->removeFloor(3);
        EXPECT_EQ(view->getBasePlanPtr(), nullptr);
    }
    Document::setViewTable(previous);
}

TEST(DocumentMaterialsList, NothingIsPreparedWhileEveryViewIsTaken)
{
    Document document;
    {
        std::vector<std::unique_ptr<BorrowedView>> views;
        std::vector<bool> detached;
        for (int slot = 0; slot < kViewCount; ++slot) {
            views.push_back(std::make_unique<BorrowedView>(slot));
            detached.push_back(getView(slot).isDetached());
            getView(slot).setDetached(true);
        }
        qvtest::DiagnosticsCapture capture;
        document.computeMaterialsList(nullptr, nullptr, nullptr, 0, 0);
        EXPECT_FALSE(document.hasPendingMaterialsList());
        bool told = false;
        for (const MessageRecord& record : capture.records())
            told = told || record.mCode == 272012035;
        EXPECT_TRUE(told);
        for (int slot = 0; slot < kViewCount; ++slot)
            getView(slot).setDetached(detached[static_cast<size_t>(slot)]);
    }
    // With a view free the calculator is asked; until the materials list
    // is in the program that is where it stops, and nothing stays pending.
    EXPECT_THROW(document.computeMaterialsList(nullptr, nullptr, nullptr, 0, 0), NotBuiltError);
    EXPECT_FALSE(document.hasPendingMaterialsList());
}
