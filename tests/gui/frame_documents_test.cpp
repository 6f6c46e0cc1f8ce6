// The main frame's document commands under a display: a new plan opens a
// floor-plan window, Save As writes the file, Open reads it back into a
// window of its own, the recent files follow, a damaged or foreign file
// opens nothing, closing asks to save, and the view table follows the
// windows.
#include "support/MessageCounts.h"
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "gui/GuiPump.h"
#include "app/AcceleratorManager.h"
#include "app/MenuManager.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/genPlanInfoBodies.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "objectmodel/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "support/GenPlanInfoStandIns.h"
#include "support/TestFolders.h"
#include "views/FloorPlanWindow.h"
#include "views/VadreView.h"
#include "Text/textEntryStrings.h"
#include "app/AppServices.h"

namespace
{
// The frame's commands are followed through a whole save and open with
// stand-ins for the parts of the plan-wide defaults not built yet.
using qvtest::ScopedBodyStandIns;

using qvtest::pump;

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool messageWasReported(int32_t code)
{
    for (const MessageRecord& record : MessagingSystem::instance().history())
        if (record.mCode == code)
            return true;
    return false;
}

// The messages of the test so far, for failure output.
std::string messagesSince(size_t from)
{
    std::string text;
    const auto& history = MessagingSystem::instance().history();
    for (size_t i = from; i < history.size(); ++i)
        text += std::to_string(history[i].mCode) + " " + history[i].mText + "\n";
    return text;
}

class FrameDocumentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (VadreView& view : viewTable())
            view.reset();
        folder = qvtest::freshFolder("FrameDocuments");
        historyStart = MessagingSystem::instance().history().size();
        frame = new frameWindow("Quorvane test");
        mLogOnly = std::make_unique<ScopedMessageMode>(modeLogOnly);
        // The dialogs a person would answer.
        frameWindow::setFileChooser([this](const frameWindow::FileChoice& choice) -> std::optional<std::string> {
            choices.push_back(choice);
            if (answers.empty())
                return std::nullopt;
            std::string answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        Document::FileUiHooks hooks = Document::getFileUiHooks();
        hooks.askSaveChanges = [this](Document&, const std::string& question) {
            questions.push_back(question);
            return saveAnswer;
        };
        Document::setFileUiHooks(hooks);
        pump();
    }

    void TearDown() override
    {
        saveAnswer = 7; // leave without saving
        frame->Close(true);
        pump();
        if (gFrameWindow == frame) {
            frame->Destroy();
            pump();
        }
        frameWindow::setFileChooser(nullptr);
        mLogOnly.reset();
        MenuManager::destroyInstance();
        for (VadreView& view : viewTable())
            view.reset();
    }

    std::vector<FloorPlanWindow*> planWindows() const
    {
        std::vector<FloorPlanWindow*> windows;
        for (mdiWindow* child : frame->children())
            if (auto* window = dynamic_cast<FloorPlanWindow*>(child); window && window->isOpen())
                windows.push_back(window);
        return windows;
    }

    FloorPlanWindow* onlyWindow() const
    {
        const std::vector<FloorPlanWindow*> windows = planWindows();
        EXPECT_EQ(windows.size(), 1u);
        return windows.empty() ? nullptr : windows.front();
    }

    std::string savedPlan(const std::string& name)
    {
        const std::string path = (folder / name).string();
        EXPECT_TRUE(frame->routeCommand(101));
        pump();
        auto* window = dynamic_cast<FloorPlanWindow*>(frame->getActiveChild());
        EXPECT_NE(window, nullptr);
        if (window == nullptr)
            return path;
        // Room parameters have no record in the program yet: the floor goes
        // without them, as the document's own file tests do.
        window->getView().getDocPtr()->getFloorPlan(1)->setRoomParams(nullptr);
        answers.push_back(path);
        wxCommandEvent saveAs(wxEVT_MENU, 104);
        window->GetEventHandler()->ProcessEvent(saveAs);
        pump();
        return path;
    }

    std::unique_ptr<ScopedBodyStandIns> bodies = std::make_unique<ScopedBodyStandIns>();
    std::filesystem::path folder;
    frameWindow* frame = nullptr;
    std::unique_ptr<ScopedMessageMode> mLogOnly;
    std::vector<frameWindow::FileChoice> choices;
    std::vector<std::string> answers;
    std::vector<std::string> questions;
    int32_t saveAnswer = 7;
    size_t historyStart = 0;
};

TEST_F(FrameDocumentsTest, newPlanOpensAFloorPlanWindowOnANewDocument)
{
    EXPECT_EQ(countLiveViews(), 0);
    ASSERT_TRUE(frame->routeCommand(101));
    pump();
    FloorPlanWindow* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    VadreView& view = window->getView();
    EXPECT_EQ(view.getType(), vwPLAN);
    ASSERT_NE(view.getDocPtr(), nullptr);
    EXPECT_TRUE(view.getDocPtr()->getPathName().empty());
    EXPECT_EQ(view.getDocPtr()->getModificationCount(), 0);
    ASSERT_NE(view.getDocPtr()->getFloorPlan(1), nullptr);
    EXPECT_EQ(view.getPlanPtr(), view.getDocPtr()->getFloorPlan(1));
    const std::string title = window->GetTitle().utf8_string();
    EXPECT_TRUE(startsWith(title, "Untitled")) << title;
    EXPECT_TRUE(endsWith(title, ": Floor Plan")) << title;
    EXPECT_EQ(countLiveViews(), 1);
    EXPECT_EQ(frame->getActiveChild(), window);
}

TEST_F(FrameDocumentsTest, saveAsWritesTheFileAndOpenReadsItIntoItsOwnWindow)
{
    const std::string path = savedPlan("House.plan");
    ASSERT_TRUE(std::filesystem::exists(path)) << messagesSince(historyStart);
    EXPECT_TRUE(Document::hasPlanFileSignature(path));
    ASSERT_FALSE(choices.empty());
    EXPECT_TRUE(choices.back().save);
    FloorPlanWindow* saved = onlyWindow();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getView().getDocPtr()->getPathName(), path);
    EXPECT_EQ(saved->GetTitle().utf8_string(), "House: Floor Plan");
    ASSERT_FALSE(MenuManager::instance().recentFiles().empty());
    EXPECT_EQ(MenuManager::instance().recentFiles().front(), path);

    // Open Plan reads the file into a second document and window; the saved
    // window has a path and stays.
    answers.push_back(path);
    ASSERT_TRUE(frame->routeCommand(102));
    pump();
    ASSERT_FALSE(choices.back().save);
    EXPECT_EQ(choices.back().filter, "Plan Files (*.plan;*.pl1),*.plan;*.pl1");
    const std::vector<FloorPlanWindow*> windows = planWindows();
    ASSERT_EQ(windows.size(), 2u);
    FloorPlanWindow* opened = windows[0] == saved ? windows[1] : windows[0];
    Document* first = saved->getView().getDocPtr();
    Document* second = opened->getView().getDocPtr();
    ASSERT_NE(first, second);
    EXPECT_EQ(second->getPathName(), path);
    EXPECT_EQ(second->getFloorCount(), first->getFloorCount());
    EXPECT_NE(second->getFloorPlan(1), nullptr);
    EXPECT_EQ(second->getModificationCount(), 0);
    // Two windows of the same name: the second is numbered.
    EXPECT_EQ(opened->GetTitle().utf8_string(), "House: Floor Plan - 2");
    EXPECT_EQ(frame->getActiveChild(), opened);
    EXPECT_EQ(countLiveViews(), 2);
}

TEST_F(FrameDocumentsTest, openingFromTheDialogReplacesAnUntouchedNewPlan)
{
    const std::string path = savedPlan("Cabin.plan");
    // Close the saved window; then a new, untouched plan.
    onlyWindow()->Close(false);
    pump();
    ASSERT_TRUE(planWindows().empty());
    ASSERT_TRUE(frame->routeCommand(101));
    pump();
    ASSERT_EQ(planWindows().size(), 1u);
    answers.push_back(path);
    ASSERT_TRUE(frame->routeCommand(102));
    pump(100);
    FloorPlanWindow* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getView().getDocPtr()->getPathName(), path);
    EXPECT_EQ(countLiveViews(), 1);
}

TEST_F(FrameDocumentsTest, shortExtensionsGetThePlanExtension)
{
    const std::string path = savedPlan("a.p.plan");
    const std::string plain = savedPlan("b.plan");
    for (FloorPlanWindow* window : planWindows())
        window->Close(false);
    pump();
    // "a.p" names "a.p.plan", "b" names "b.plan".
    for (const std::string& given : {(folder / "a.p").string(), (folder / "b").string()}) {
        mdiWindow* opened = nullptr;
        EXPECT_TRUE(frame->openPlanFile(given, false, false, &opened)) << given;
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getView().getDocPtr()->getPathName(), given + ".plan");
    }
    (void)path;
    (void)plain;
}

TEST_F(FrameDocumentsTest, aDamagedOrForeignFileOpensNothing)
{
    const std::string damaged = (folder / "Broken.plan").string();
    std::ofstream(damaged, std::ios::binary) << "this is not a plan";
    const std::string foreign = (folder / "Notes.txt").string();
    std::ofstream(foreign) << "notes";
    const std::deque<std::string> recentBefore = MenuManager::instance().recentFiles();
    const size_t documentsBefore = Document::documentCount();

    EXPECT_FALSE(frame->openPlanFile(damaged, false, true, nullptr));
    frame->requestOpenPath(foreign, true);
    pump(100);
    EXPECT_TRUE(messageWasReported(272001021));
    EXPECT_TRUE(planWindows().empty());
    EXPECT_EQ(countLiveViews(), 0);
    EXPECT_EQ(MenuManager::instance().recentFiles(), recentBefore);
    EXPECT_EQ(Document::documentCount(), documentsBefore);
}

TEST_F(FrameDocumentsTest, aPathHandedToTheFrameIsOpenedByItsKind)
{
    const std::string path = savedPlan("Handed.plan");
    onlyWindow()->Close(false);
    pump();
    // Posted: nothing happens until the event loop runs.
    frame->requestOpenPath(path, true);
    EXPECT_TRUE(planWindows().empty());
    pump(100);
    FloorPlanWindow* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getView().getDocPtr()->getPathName(), path);
    // The second start's hand-over takes the same road.
    window->Close(false);
    pump();
    EXPECT_EQ(frame->receivePath(path.c_str()), 1);
    pump();
    EXPECT_EQ(planWindows().size(), 1u);
}

TEST_F(FrameDocumentsTest, closingAChangedPlanAsksAndCancelKeepsTheWindow)
{
    const size_t documentsBefore = Document::documentCount();
    ASSERT_TRUE(frame->routeCommand(101));
    pump();
    FloorPlanWindow* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Document::documentCount(), documentsBefore + 1);
    window->getView().getDocPtr()->markModified();

    saveAnswer = 2; // cancel
    window->Close(false);
    pump();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions.front().find(" has been modified. Do you wish to save it?"), std::string::npos);
    ASSERT_EQ(planWindows().size(), 1u);
    EXPECT_EQ(countLiveViews(), 1);

    saveAnswer = 7; // no
    window->Close(false);
    pump();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(planWindows().empty());
    EXPECT_EQ(countLiveViews(), 0);
    // The last view let the document go.
    EXPECT_EQ(Document::documentCount(), documentsBefore);
}

TEST_F(FrameDocumentsTest, theViewTableFollowsOpenedAndClosedWindows)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(frame->routeCommand(119));
    pump();
    // Each new untouched plan replaced the one before it.
    ASSERT_EQ(planWindows().size(), 1u);
    planWindows().front()->getView().getDocPtr()->markModified();
    ASSERT_TRUE(frame->routeCommand(119));
    pump();
    std::vector<FloorPlanWindow*> windows = planWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(countLiveViews(), 2);
    int liveWithWindow = 0;
    for (VadreView& view : viewTable())
        if (view.isWindowValid() && view.getWindow() != nullptr)
            ++liveWithWindow;
    EXPECT_EQ(liveWithWindow, 2);
    for (FloorPlanWindow* window : windows) {
        const VadreView& view = window->getView();
        EXPECT_EQ(view.getWindow(), window);
        EXPECT_EQ(&getView(view.index()), &view);
    }
    windows.front()->Close(false);
    pump();
    EXPECT_EQ(countLiveViews(), 1);
    EXPECT_EQ(planWindows().size(), 1u);
}

TEST_F(FrameDocumentsTest, theNewPlanShortcutOpensAWindowThroughTheKeyboard)
{
    frame->setAccelerators(AcceleratorTable({wxAcceleratorEntry(wxACCEL_CTRL, 'N', 101)}));
    ASSERT_TRUE(frame->routeCommand(101));
    pump();
    FloorPlanWindow* first = onlyWindow();
    ASSERT_NE(first, nullptr);
    // A changed plan is not replaced by the new one.
    first->getView().getDocPtr()->markModified();
    frame->Raise();
    first->SetFocus();
    pump(200);
    wxUIActionSimulator simulator;
    simulator.MouseMove(first->GetScreenRect().GetPosition() + wxPoint(50, 50));
    pump(100);
    simulator.Char('n', wxMOD_CONTROL);
    pump(300);
    EXPECT_EQ(planWindows().size(), 2u);
}

// A part of the plan file that a later part of the program writes and
// reads: here it is not there, as in the running program today.
void writeMissingPart(const genPlanInfo&, baseIOStream&, int32_t) { QV_NOT_BUILT("laterPart::writeDefaults"); }
void readMissingPart(genPlanInfo&, baseIOStream&, int32_t) { QV_NOT_BUILT("laterPart::readDefaults"); }
int32_t oneEntry(const genPlanInfo&) { return 1; }

// The names and contents of the files of a folder.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        contents[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return contents;
}

class FrameRefusalTest : public FrameDocumentsTest
{
protected:
    // Every body of the plan-wide defaults needs the missing part.
    void withMissingPart(bool reading, bool writing)
    {
        bodies.reset();
        for (int32_t i = 0; i < static_cast<int32_t>(genPlanInfoBody::count); ++i) {
            const auto body = static_cast<genPlanInfoBody>(i);
            genPlanInfoBodyHooks hooks = genPlanInfoBodies::hooksOf(body);
            if (reading)
                hooks.read = &readMissingPart;
            if (writing) {
                hooks.write = &writeMissingPart;
                hooks.count = &oneEntry;
            }
            previous.emplace_back(body, genPlanInfoBodies::registerHooks(body, hooks));
        }
    }
    void TearDown() override
    {
        for (auto entry = previous.rbegin(); entry != previous.rend(); ++entry)
            genPlanInfoBodies::registerHooks(entry->first, entry->second);
        previous.clear();
        FrameDocumentsTest::TearDown();
    }

    // The message that names the missing part, when there is one.
    std::string notBuiltMessage() const
    {
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = historyStart; i < history.size(); ++i)
            if (history[i].mText.find("laterPart::") != std::string::npos)
                return history[i].mText;
        return std::string();
    }

    std::vector<std::pair<genPlanInfoBody, genPlanInfoBodyHooks>> previous;
};

TEST_F(FrameRefusalTest, saveAsThatNeedsAMissingPartWritesNothingAndKeepsTheDocument)
{
    withMissingPart(false, true);
    ASSERT_TRUE(frame->routeCommand(101));
    pump();
    FloorPlanWindow* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    Document& document = *window->getView().getDocPtr();
    document.markModified();
    const int32_t changes = document.getModificationCount();
    const std::string title = window->GetTitle().utf8_string();
    const std::deque<std::string> recentBefore = MenuManager::instance().recentFiles();
    const std::string path = (folder / "Refused.plan").string();
    answers.push_back(path);

    wxCommandEvent saveAs(wxEVT_MENU, 104);
    window->GetEventHandler()->ProcessEvent(saveAs);
    pump();

    EXPECT_TRUE(folderContents(folder).empty()) << messagesSince(historyStart);
    EXPECT_TRUE(document.getPathName().empty());
    EXPECT_EQ(document.getModificationCount(), changes);
    EXPECT_EQ(window->GetTitle().utf8_string(), title);
    EXPECT_EQ(MenuManager::instance().recentFiles(), recentBefore);
    const std::string message = notBuiltMessage();
    EXPECT_NE(message.find("\"laterPart::writeDefaults\""), std::string::npos) << messagesSince(historyStart);
    EXPECT_NE(message.find("cannot be saved"), std::string::npos) << message;
    EXPECT_NE(frame->lastStatusText().Find("laterPart::writeDefaults"), wxNOT_FOUND);
}

TEST_F(FrameRefusalTest, saveOverAFileThatNeedsAMissingPartLeavesTheFileAsItWas)
{
    const std::string path = savedPlan("Kept.plan");
    FloorPlanWindow* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    Document& document = *window->getView().getDocPtr();
    const std::map<std::string, std::string> before = folderContents(folder);
    ASSERT_EQ(before.count("Kept.plan"), 1u);

    withMissingPart(false, true);
    document.markModified();
    wxCommandEvent save(wxEVT_MENU, 105);
    window->GetEventHandler()->ProcessEvent(save);
    pump();

    EXPECT_EQ(folderContents(folder), before) << messagesSince(historyStart);
    EXPECT_EQ(document.getPathName(), path);
    EXPECT_GT(document.getModificationCount(), 0);
    EXPECT_NE(notBuiltMessage().find("laterPart::writeDefaults"), std::string::npos) << messagesSince(historyStart);
}

TEST_F(FrameRefusalTest, closingWithASaveThatNeedsAMissingPartKeepsTheWindow)
{
    withMissingPart(false, true);
    ASSERT_TRUE(frame->routeCommand(101));
    pump();
    FloorPlanWindow* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    window->getView().getDocPtr()->markModified();
    answers.push_back((folder / "Closing.plan").string());
    saveAnswer = 6; // yes, save

    window->Close(false);
    pump();

    EXPECT_EQ(questions.size(), 1u);
    ASSERT_EQ(planWindows().size(), 1u);
    EXPECT_EQ(countLiveViews(), 1);
    EXPECT_TRUE(planWindows().front()->getView().getDocPtr()->getPathName().empty());
    EXPECT_GT(planWindows().front()->getView().getDocPtr()->getModificationCount(), 0);
    EXPECT_TRUE(folderContents(folder).empty());
    EXPECT_NE(notBuiltMessage().find("laterPart::writeDefaults"), std::string::npos) << messagesSince(historyStart);
}

TEST_F(FrameRefusalTest, openingAFileThatNeedsAMissingPartOpensNothingAndLeavesTheFile)
{
    const std::string path = savedPlan("Later.plan");
    onlyWindow()->Close(false);
    pump();
    const std::map<std::string, std::string> before = folderContents(folder);
    const std::deque<std::string> recentBefore = MenuManager::instance().recentFiles();
    const size_t documentsBefore = Document::documentCount();

    withMissingPart(true, false);
    answers.push_back(path);
    ASSERT_TRUE(frame->routeCommand(102));
    pump(100);

    EXPECT_TRUE(planWindows().empty());
    EXPECT_EQ(countLiveViews(), 0);
    EXPECT_EQ(Document::documentCount(), documentsBefore);
    EXPECT_EQ(MenuManager::instance().recentFiles(), recentBefore);
    EXPECT_EQ(folderContents(folder), before);
    const std::string message = notBuiltMessage();
    EXPECT_NE(message.find("\"laterPart::readDefaults\""), std::string::npos) << messagesSince(historyStart);
    EXPECT_NE(message.find("cannot be opened"), std::string::npos) << message;
}

// The program's own parts of the plan-wide defaults, as the running program
// has them: no stand-ins, the bodies its start-up registers.
class FrameProgramPartsTest : public FrameDocumentsTest
{
protected:
    void SetUp() override
    {
        FrameDocumentsTest::SetUp();
        bodies.reset();
        previousTextEntry = textEntryStrings::registerPlanDefaultsBody();
    }
    void TearDown() override
    {
        genPlanInfoBodies::registerHooks(genPlanInfoBody::textEntryStrings, previousTextEntry);
        FrameDocumentsTest::TearDown();
    }

    // The parts a save or an open stopped at, by the messages that name them.
    std::string missingParts() const
    {
        std::string names;
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = historyStart; i < history.size(); ++i) {
            const std::string& text = history[i].mText;
            const size_t at = text.find("does not have \"");
            if (at != std::string::npos)
                names += text.substr(at + 15, text.find('"', at + 15) - at - 15) + " ";
        }
        return names;
    }

    genPlanInfoBodyHooks previousTextEntry;
};

TEST_F(FrameProgramPartsTest, newSaveAsCloseAndOpenRoundTripAPlan)
{
    ASSERT_TRUE(frame->routeCommand(101));
    pump();
    auto* window = dynamic_cast<FloorPlanWindow*>(frame->getActiveChild());
    ASSERT_NE(window, nullptr);
    Document* made = window->getView().getDocPtr();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->getGenInfo(), nullptr);
    const int16_t floors = made->getFloorCount();
    const size_t wallTypes = made->getGenInfo()->lineHead.size();
    const int32_t materials = made->getGenInfo()->materialCount();
    const int16_t patterns = made->getGenInfo()->getFilePatternCount();

    // Save As into a fresh folder through the window's menu command.
    const std::string path = (folder / "Round Trip.plan").string();
    answers.push_back(path);
    wxCommandEvent saveAs(wxEVT_MENU, 104);
    window->GetEventHandler()->ProcessEvent(saveAs);
    pump();
    ASSERT_TRUE(std::filesystem::is_regular_file(path))
        << "not built: " << missingParts() << "\n" << messagesSince(historyStart);
    EXPECT_TRUE(Document::hasPlanFileSignature(path));
    EXPECT_EQ(made->getPathName(), path);
    EXPECT_EQ(made->getModificationCount(), 0);

    window->Close(false);
    pump();
    ASSERT_TRUE(planWindows().empty());

    answers.push_back(path);
    ASSERT_TRUE(frame->routeCommand(102));
    pump(100);
    FloorPlanWindow* opened = onlyWindow();
    ASSERT_NE(opened, nullptr) << "not built: " << missingParts() << "\n" << messagesSince(historyStart);
    Document* read = opened->getView().getDocPtr();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPathName(), path);
    EXPECT_EQ(read->getFloorCount(), floors);
    ASSERT_NE(read->getFloorPlan(1), nullptr);
    ASSERT_NE(read->getGenInfo(), nullptr);
    EXPECT_EQ(read->getGenInfo()->lineHead.size(), wallTypes);
    EXPECT_EQ(read->getGenInfo()->materialCount(), materials);
    EXPECT_EQ(read->getGenInfo()->getFilePatternCount(), patterns);
    EXPECT_EQ(opened->GetTitle().utf8_string(), "Round Trip: Floor Plan");
    EXPECT_EQ(MenuManager::instance().recentFiles().front(), path);
    EXPECT_TRUE(missingParts().empty()) << missingParts();
}

// The File menu's web pages, toolbar, plan search, house wizard and
// command-state items.
class FrameFileItemsTest : public FrameDocumentsTest
{
protected:
    void SetUp() override
    {
        FrameDocumentsTest::SetUp();
        savedLinks = shellLinks();
        shellLinks().openUrl = [this](const std::string& url) {
            urls.push_back(url);
            return browserAccepts;
        };
        shellLinks().openFile = [this](const std::string& file) {
            urls.push_back(file);
            return browserAccepts;
        };
    }
    void TearDown() override
    {
        shellLinks() = savedLinks;
        FrameDocumentsTest::TearDown();
    }

    ShellLinks savedLinks;
    std::vector<std::string> urls;
    bool browserAccepts = true;
};

TEST_F(FrameFileItemsTest, pdfPagesOpenInTheBrowserAndARefusalIsReported)
{
    constexpr int32_t pageNotOpened = 272030035;
    struct Case
    {
        int id;
        const char* page;
    };
    const Case cases[] = {{349, "pdf_reader"}, {350, "pdf_printer"}};
    for (const Case& c : cases) {
        urls.clear();
        browserAccepts = true;
        size_t from = MessagingSystem::instance().history().size();
        EXPECT_TRUE(frame->routeCommand(c.id));
        pump();
        ASSERT_EQ(urls.size(), 1u) << c.id;
        EXPECT_TRUE(startsWith(urls[0], "https://")) << urls[0];
        EXPECT_NE(urls[0].find(c.page), std::string::npos) << urls[0];
        EXPECT_EQ(qvtest::reportsSince(from, pageNotOpened), 0u) << c.id;

        browserAccepts = false;
        from = MessagingSystem::instance().history().size();
        EXPECT_TRUE(frame->routeCommand(c.id));
        pump();
        EXPECT_EQ(qvtest::reportsSince(from, pageNotOpened), 1u) << c.id;
    }
    EXPECT_TRUE(planWindows().empty());
}

TEST_F(FrameFileItemsTest, itemsOfPartsNotInThisVersionSayNotAvailable)
{
    // The toolbar switch (415) and the plan search (577): handled, nothing
    // opened, and the status bar says the command is not available.
    struct Case
    {
        int id;
        const char* label;
    };
    const Case cases[] = {{415, "Command 415"}, {577, "Search For Plans..."}};
    for (const Case& c : cases) {
        frame->showStatusText(wxString());
        EXPECT_TRUE(frame->routeCommand(c.id)) << c.id;
        pump();
        EXPECT_EQ(frame->lastStatusText().utf8_string(), std::string(c.label) + ": not available yet") << c.id;
        EXPECT_TRUE(planWindows().empty()) << c.id;
        EXPECT_TRUE(urls.empty()) << c.id;
    }
}

TEST_F(FrameFileItemsTest, newPlanWithTheHouseWizardOpensThePlanThenTheWizard)
{
    frame->showStatusText(wxString());
    EXPECT_TRUE(frame->routeCommand(826));
    pump();
    // The plan window is made first; the wizard (449) is not in this
    // version and says so.
    FloorPlanWindow* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->getView().getDocPtr()->getPathName().empty());
    EXPECT_EQ(frame->getActiveChild(), window);
    EXPECT_NE(frame->lastStatusText().utf8_string().find("not available"), std::string::npos)
        << frame->lastStatusText().utf8_string();
}

TEST_F(FrameFileItemsTest, refreshingCommandStatesAsksThePlanEditingWindows)
{
    // A toolbar mode that no plan window gives (activation with the
    // "no menus" bit answers mode 11).
    constexpr int16_t foreignMode = 11;
    // Views activate once the program has started.
    frame->endStartup();
    pump();
    ASSERT_NE(frame->getMenuBar(), nullptr);
    getView(kViewCount - 1).activateView(0x8000);
    ASSERT_EQ(currentToolbarMode(), foreignMode);
    // The refresh is handled (no "not available" text) and leaves the
    // toolbar mode alone.
    const auto refreshLeavesTheModeAlone = [&] {
        frame->showStatusText(wxString());
        EXPECT_TRUE(frame->routeCommand(20135));
        pump();
        EXPECT_EQ(currentToolbarMode(), foreignMode);
        EXPECT_TRUE(frame->lastStatusText().empty()) << frame->lastStatusText().utf8_string();
    };
    // Without a plan window there is nothing to refresh; the command is
    // handled all the same.
    refreshLeavesTheModeAlone();

    // A floor plan window edits its plan: the refresh asks it, and its
    // activation brings back the plan toolbar mode.
    ASSERT_TRUE(frame->routeCommand(101));
    pump();
    FloorPlanWindow* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->asBasePlanWindow(), nullptr);
    window->getView().activateView(0x8000);
    ASSERT_EQ(currentToolbarMode(), foreignMode);
    frame->showStatusText(wxString());
    EXPECT_TRUE(frame->routeCommand(20135));
    pump();
    EXPECT_EQ(currentToolbarMode(), 0);
    EXPECT_TRUE(frame->lastStatusText().empty()) << frame->lastStatusText().utf8_string();
}
} // namespace
