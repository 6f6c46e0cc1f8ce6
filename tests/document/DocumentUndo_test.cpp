// Undo steps on disk: which file each step writes and each undo or redo
// reads, trimming at the levels preference, redo files dropped by a new
// step, the undo delay, and failures that must not damage the document.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PrefMgr.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kPrefUndoLevels = 81;
constexpr int kPrefUndoDelay = 142;
constexpr int kPrefUndoPath = 130;

int32_t stepOf(const std::string& path)
{
    const size_t underscore = path.find_last_of('_');
    return std::stoi(path.substr(underscore + 1));
}

// The disk side of undo steps in place of the whole-document writer: each
// step file holds the document signature, the version and the change count
// of the document when it was written; reads are recorded.
struct UndoDisk
{
    std::vector<int32_t> written;
    std::vector<int32_t> read;
    bool failWrites = false;
    int failReads = 0;

    Document::UndoFileAccess access()
    {
        Document::UndoFileAccess access;
        access.write = [this](Document& document, const std::string& path) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write("\x01\xCA\x01\x06\x00\x00", 6);
            out << document.getChangeCount();
            if (failWrites)
                return false;
            written.push_back(stepOf(path));
            return true;
        };
        access.read = [this](Document&, const std::string& path) {
            read.push_back(stepOf(path));
            if (failReads > 0) {
                --failReads;
                return false;
            }
            return true;
        };
        return access;
    }
};

class DocumentUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = qvtest::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const char* previous = PrefMgr::instance().text(kPrefUndoPath);
        mPreviousUndoPath = previous ? previous : "";
        PrefMgr::instance().setText(kPrefUndoPath, mFolder.string() + "/");
        mPreviousLevels = PrefMgr::getIntPref(kPrefUndoLevels);
        mPreviousDelay = PrefMgr::getIntPref(kPrefUndoDelay);
        PrefMgr::setIntPref(kPrefUndoLevels, 10);
        PrefMgr::setIntPref(kPrefUndoDelay, 0);
        mPreviousServices = Document::undoServices();
        Document::undoServices() = {};
        mDocument = std::make_unique<Document>();
        mDocument->setUndoFileAccess(mDisk.access());
    }
    void TearDown() override
    {
        mDocument.reset();
        Document::undoServices() = mPreviousServices;
        PrefMgr::setIntPref(kPrefUndoLevels, mPreviousLevels);
        PrefMgr::setIntPref(kPrefUndoDelay, mPreviousDelay);
        PrefMgr::instance().setText(kPrefUndoPath, mPreviousUndoPath);
    }

    // One completed change.
    void change()
    {
        mDocument->markModified();
        mDocument->postUndoStep(false);
    }
    bool stepFileExists(int32_t step) { return fs::exists(mDocument->undoFileName(step, 0)); }
    void expectInvariants()
    {
        const Document& d = *mDocument;
        EXPECT_LE(d.getOldestUndoStep(), d.getUndoStep());
        EXPECT_LE(d.getUndoStep(), d.getUndoStepMax() + 1);
        for (int32_t step = d.getUndoStepMax(); step < d.getUndoStepMax() + 3; ++step)
            EXPECT_FALSE(stepFileExists(step)) << "step " << step;
        for (int32_t step = 0; step < d.getOldestUndoStep(); ++step)
            EXPECT_FALSE(stepFileExists(step)) << "trimmed step " << step;
    }

    ScopedMessageMode mLogOnly{modeLogOnly};
    fs::path mFolder;
    std::string mPreviousUndoPath;
    int32_t mPreviousLevels = 0;
    int32_t mPreviousDelay = 0;
    Document::UndoServices mPreviousServices;
    UndoDisk mDisk;
    std::unique_ptr<Document> mDocument;
};
} // namespace

TEST_F(DocumentUndoTest, EachChangeWritesTheNextStepAndOldStepsAreTrimmed)
{
    PrefMgr::setIntPref(kPrefUndoLevels, 3);
    for (int i = 0; i < 6; ++i) {
        change();
        expectInvariants();
    }
    EXPECT_EQ(mDisk.written, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mDocument->getUndoStep(), 6);
    EXPECT_EQ(mDocument->getOldestUndoStep(), 2);
    for (int32_t step = 0; step < 6; ++step)
        EXPECT_EQ(stepFileExists(step), step >= 2) << step;
    EXPECT_TRUE(mDocument->canUndo());
    EXPECT_FALSE(mDocument->canRedo());
    // Writing an undo file is not a save.
    EXPECT_EQ(mDocument->getModificationCount(), 6);
}

TEST_F(DocumentUndoTest, NoChangeNoStep)
{
    change();
    mDocument->postUndoStep(false);
    mDocument->postUndoStep(false);
    EXPECT_EQ(mDisk.written.size(), 1u);
    mDocument->postUndoStep(true);
    EXPECT_EQ(mDisk.written.size(), 2u);
}

TEST_F(DocumentUndoTest, UndoAndRedoReadTheNeighbouringSteps)
{
    for (int i = 0; i < 3; ++i)
        change();
    const int32_t modified = mDocument->getModificationCount();

    // The newest file holds the present state: the first undo reads the one
    // before it.
    mDocument->undoRedo(nullptr, true);
    EXPECT_EQ(mDisk.read, (std::vector<int32_t>{1}));
    EXPECT_TRUE(mDocument->isAfterUndo());
    EXPECT_FALSE(mDocument->isCurrentStateSaved());
    EXPECT_EQ(mDocument->getModificationCount(), modified + 1);
    mDocument->undoRedo(nullptr, true);
    EXPECT_EQ(mDisk.read.back(), 0);
    EXPECT_FALSE(mDocument->canUndo());
    mDocument->undoRedo(nullptr, true);
    EXPECT_EQ(mDisk.read.size(), 2u);
    expectInvariants();

    EXPECT_TRUE(mDocument->canRedo());
    mDocument->undoRedo(nullptr, false);
    mDocument->undoRedo(nullptr, false);
    EXPECT_EQ(mDisk.read, (std::vector<int32_t>{1, 0, 1, 2}));
    EXPECT_FALSE(mDocument->canRedo());
    mDocument->undoRedo(nullptr, false);
    EXPECT_EQ(mDisk.read.size(), 4u);
    expectInvariants();
}

TEST_F(DocumentUndoTest, ANewStepAfterUndoSkipsTheLoadedFileAndDropsRedo)
{
    for (int i = 0; i < 4; ++i)
        change();
    mDocument->undoRedo(nullptr, true);
    mDocument->undoRedo(nullptr, true);
    ASSERT_EQ(mDisk.read, (std::vector<int32_t>{2, 1}));
    ASSERT_TRUE(stepFileExists(3));

    change();
    EXPECT_EQ(mDisk.written.back(), 2);
    EXPECT_TRUE(stepFileExists(1)); // the state the undo loaded stays
    EXPECT_FALSE(stepFileExists(3));
    EXPECT_EQ(mDocument->getUndoStepMax(), 3);
    EXPECT_FALSE(mDocument->canRedo());
    expectInvariants();

    mDocument->undoRedo(nullptr, true);
    EXPECT_EQ(mDisk.read.back(), 1);
}

TEST_F(DocumentUndoTest, LevelsLoweredToZeroDeleteEveryUndoFile)
{
    Document other;
    UndoDisk otherDisk;
    other.setUndoFileAccess(otherDisk.access());
    other.markModified();
    other.postUndoStep(false);
    for (int i = 0; i < 3; ++i)
        change();

    PrefMgr::setIntPref(kPrefUndoLevels, 0);
    EXPECT_FALSE(mDocument->canUndo());
    for (int32_t step = 0; step < 3; ++step)
        EXPECT_FALSE(stepFileExists(step)) << step;
    change();
    EXPECT_EQ(mDisk.written.size(), 3u);
    mDocument->undoRedo(nullptr, true);
    EXPECT_TRUE(mDisk.read.empty());
    // Another document's files are its own: the preference reaches it when
    // it next looks.
    EXPECT_TRUE(fs::exists(other.undoFileName(0, 0)));
}

TEST_F(DocumentUndoTest, AStepWaitsForTheUndoDelayAfterUserInput)
{
    uint32_t now = 5000;
    uint32_t lastInput = 4800;
    int modalDepth = 0;
    Document::undoServices().tickCount = [&] { return now; };
    Document::undoServices().lastInputTick = [&] { return lastInput; };
    Document::undoServices().modalDepth = [&] { return modalDepth; };
    PrefMgr::setIntPref(kPrefUndoDelay, 1000);

    change();
    EXPECT_TRUE(mDisk.written.empty());
    EXPECT_TRUE(mDocument->isUndoDeferred());

    now = 6000; // 1200 ms after the last input, but a dialog is open
    modalDepth = 1;
    mDocument->flushDeferredUndoStep();
    EXPECT_TRUE(mDisk.written.empty());

    modalDepth = 0;
    mDocument->flushDeferredUndoStep();
    EXPECT_EQ(mDisk.written, (std::vector<int32_t>{0}));
    EXPECT_FALSE(mDocument->isUndoDeferred());

    // The idle-time handler writes a waiting step of every document.
    now = 6100;
    lastInput = 6000;
    change();
    EXPECT_TRUE(mDocument->isUndoDeferred());
    now = 7100;
    Document::processPostedUndoRedo();
    EXPECT_EQ(mDisk.written, (std::vector<int32_t>{0, 1}));
}

TEST_F(DocumentUndoTest, PostedUndoRunsFromTheHandler)
{
    for (int i = 0; i < 3; ++i)
        change();
    {
        ScopedMessageMode quiet(modeLogOnly);
        mDocument->postUndo(nullptr);
    }
    EXPECT_TRUE(mDisk.read.empty());
    Document::processPostedUndoRedo();
    EXPECT_EQ(mDisk.read, (std::vector<int32_t>{1}));
    EXPECT_FALSE(mDocument->isUndoPosted());
}

TEST_F(DocumentUndoTest, AFailedWriteLeavesNoPartialFileAndUndoGoesToTheLastGoodStep)
{
    change();
    change();
    mDisk.failWrites = true;
    change();
    EXPECT_FALSE(stepFileExists(2));
    EXPECT_FALSE(mDocument->isCurrentStateSaved());
    expectInvariants();
    ASSERT_TRUE(mDocument->canUndo());
    // The newest file holds the state before the last change: undo reads it.
    mDocument->undoRedo(nullptr, true);
    EXPECT_EQ(mDisk.read, (std::vector<int32_t>{1}));
    EXPECT_FALSE(mDocument->canRedo());

    mDisk.failWrites = false;
    change();
    EXPECT_EQ(mDisk.written, (std::vector<int32_t>{0, 1, 2}));
    expectInvariants();
}

TEST_F(DocumentUndoTest, AStepFileThatIsNoDocumentIsNeverRead)
{
    for (int i = 0; i < 3; ++i)
        change();
    {
        std::ofstream damaged(mDocument->undoFileName(1, 0), std::ios::binary | std::ios::trunc);
        damaged << "garbage";
    }
    const size_t before = MessagingSystem::instance().history().size();
    mDocument->undoRedo(nullptr, true);
    EXPECT_TRUE(mDisk.read.empty());
    EXPECT_EQ(mDocument->getUndoStep(), 3);
    EXPECT_TRUE(mDocument->isCurrentStateSaved());
    EXPECT_GT(MessagingSystem::instance().history().size(), before);
}

TEST_F(DocumentUndoTest, AFailedReadGoesBackToThePresentState)
{
    for (int i = 0; i < 3; ++i)
        change();
    mDisk.failReads = 1;
    mDocument->undoRedo(nullptr, true);
    // Step 1 failed; the present state (step 2) was read back.
    EXPECT_EQ(mDisk.read, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(mDocument->getUndoStep(), 3);
    EXPECT_TRUE(mDocument->isCurrentStateSaved());
    EXPECT_FALSE(mDocument->isAfterUndo());
    expectInvariants();
}

TEST_F(DocumentUndoTest, StepsAreWholeDocumentFilesThatUndoAndRedoReadBack)
{
    Document document;
    document.setPathName((mFolder / "Home.plan").string());
    for (int32_t age : {10, 20, 30}) {
        document.setPlantGrowthAge(age);
        document.markModified();
        document.postUndoStep(false);
    }
    ASSERT_EQ(document.getUndoStep(), 3);
    for (int32_t step = 0; step < 3; ++step)
        EXPECT_EQ(Document::readPlanFileVersion(document.undoFileName(step, 0)), 1537) << step;

    document.undoRedo(nullptr, true);
    EXPECT_EQ(document.getPlantGrowthAge(), 20);
    document.undoRedo(nullptr, true);
    EXPECT_EQ(document.getPlantGrowthAge(), 10);
    document.undoRedo(nullptr, false);
    EXPECT_EQ(document.getPlantGrowthAge(), 20);
    // The document keeps its own path and counts as changed.
    EXPECT_EQ(document.getPathName(), (mFolder / "Home.plan").string());
    EXPECT_GT(document.getModificationCount(), 0);

    document.setPlantGrowthAge(40);
    document.markModified();
    document.postUndoStep(false);
    document.undoRedo(nullptr, true);
    EXPECT_EQ(document.getPlantGrowthAge(), 20);
}
