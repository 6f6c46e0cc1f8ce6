// A floor-plan window's edit stack seen through its view: the tool of the
// top level, the current and move edits, what needs the edits' own code
// (taking down feedback, ending an edit, starting a tool), and the
// reference display toggled with no edit running.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gui/GuiPump.h"
#include "app/MenuManager.h"
#include "app/frameWindow.h"
#include "document/Document.h"
#include "editing/Edit.h"
#include "editing/EditInfo.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "views/FloorPlanWindow.h"
#include "views/VadreView.h"

namespace
{
using qvtest::pump;

// An edit session is only held here, never run: its own operations belong
// to the editing code.
class HeldEdit : public Edit
{
};

// The name of the missing piece that the work runs into, empty when it ran
// through.
template <class Work>
std::string missingPieceOf(Work work)
{
    try {
        work();
    } catch (const NotBuiltError& e) {
        return e.name();
    }
    return {};
}

class PlanWindowEditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (VadreView& view : viewTable())
            view.reset();
        frame = new frameWindow("Quorvane test");
        mLogOnly = std::make_unique<ScopedMessageMode>(modeLogOnly);
        pump();
        ASSERT_TRUE(frame->routeCommand(101));
        pump();
        window = dynamic_cast<FloorPlanWindow*>(frame->getActiveChild());
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        if (window != nullptr) {
            // The held edit is the test's; the window must not end it.
            window->getEditInfo().clearCurrentEdit();
            window->getEditInfo().setEMove(nullptr, false);
            if (Document* document = window->getView().getDocPtr())
                document->setModificationCount(0);
        }
        frame->Close(true);
        pump();
        if (gFrameWindow == frame) {
            frame->Destroy();
            pump();
        }
        mLogOnly.reset();
        MenuManager::destroyInstance();
        for (VadreView& view : viewTable())
            view.reset();
    }

    VadreView& view() const { return window->getView(); }

    frameWindow* frame = nullptr;
    FloorPlanWindow* window = nullptr;
    std::unique_ptr<ScopedMessageMode> mLogOnly;
};
} // namespace

TEST_F(PlanWindowEditsTest, theViewReachesTheWindowsEditStack)
{
    EXPECT_TRUE(view().isPlanWindow());
    EXPECT_EQ(view().getBasePlanWindow(), window);
    EXPECT_EQ(view().getBase3DWindow(), nullptr);
    EXPECT_EQ(getActivePlanView(), &view());
    EXPECT_EQ(&view().getEditInfo(), &window->getEditInfo());

    // A new window runs no tool and has no edits.
    EXPECT_EQ(view().getEditMode(), -1);
    EXPECT_EQ(view().getCurrentEdit(), nullptr);
    EXPECT_EQ(view().getMoveEdit(), nullptr);
    EXPECT_FALSE(window->hasEditInProgress());

    EditInfoEntry* top = view().setEditMode(359);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->mode, 359);
    EXPECT_EQ(view().getEditMode(), 359);
    EXPECT_EQ(window->getEditMode(), 359);

    HeldEdit edit;
    window->getEditInfo().setCurrentEdit(&edit);
    EXPECT_EQ(view().getCurrentEdit(), &edit);
    EXPECT_EQ(view().getMoveEdit(), nullptr);
    EXPECT_TRUE(window->hasEditInProgress());
    EXPECT_EQ(window->getEditInfo().getActiveEdit(), &edit);
    window->getEditInfo().clearCurrentEdit();
}

TEST_F(PlanWindowEditsTest, withoutAnEditTheWindowEndsNothingAndZoomsFreely)
{
    EXPECT_EQ(missingPieceOf([&] { window->endEditOf(); }), "");
    EXPECT_EQ(missingPieceOf([&] { endEditOf(nullptr); }), "");
    EXPECT_EQ(missingPieceOf([&] { window->takeDownFeedback(); }), "");
    view().setDeviceSize(400, 300);
    EXPECT_EQ(missingPieceOf([&] { view().zoomToRect(DoubleRect(10, 10, 110, 85)); }), "");

    // The reference display flips only with a reference floor.
    view().setReferenceFloor(-1);
    view().toggleReferenceDisplay();
    EXPECT_FALSE(view().mReferenceDisplay);
    view().setReferenceFloor(1);
    view().toggleReferenceDisplay();
    EXPECT_TRUE(view().mReferenceDisplay);
}

TEST_F(PlanWindowEditsTest, aCurrentEditIsAskedByTheEditingCode)
{
    HeldEdit edit;
    window->getEditInfo().setCurrentEdit(&edit);
    // Each road ends at the first operation of the edit itself.
    struct Case
    {
        const char* what;
        std::function<void()> work;
        const char* missing;
    };
    const Case cases[] = {
        {"zoom takes the feedback down", [&] { view().zoomToRect(DoubleRect(0, 0, 50, 50)); }, "Edit::hideFeedback"},
        {"ending the edit looks for a sticky pan first", [&] { window->endEditOf(); }, "Edit::getToolId"},
        {"the reference display ends the edit", [&] { view().toggleReferenceDisplay(); }, "Edit::getToolId"},
        {"a tool asks the running edit", [&] { view().selectTool(401, true); }, "Edit::getToolId"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(missingPieceOf(c.work), c.missing) << c.what;
    EXPECT_EQ(view().getCurrentEdit(), &edit);
}

TEST_F(PlanWindowEditsTest, aToolWithoutEditsIsStartedByTheEditStack)
{
    EXPECT_EQ(missingPieceOf([&] { view().selectTool(359, true); }), "EditInfo::startTool");
    // The terrain commands are the plan window's menu update.
    EXPECT_EQ(missingPieceOf([&] { view().refreshToolState(false, false); }),
              "basePlanWindow::updateFrameTerrainMenus");
    // A move edit is handed over with the mouse capture.
    HeldEdit edit;
    EXPECT_EQ(missingPieceOf([&] { window->getEditInfo().setEMove(&edit, false); }), "Edit::captureMouse");
    EXPECT_EQ(view().getMoveEdit(), nullptr);
}
