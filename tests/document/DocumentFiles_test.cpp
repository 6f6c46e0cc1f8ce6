// Document file names, file kinds, probes, the version filter, the archive
// folder, auto-save names and backups, and the file operations under them.
#include "support/MessageCounts.h"
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppFolders.h"
#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "document/Document.h"
#include "document/DocumentFileKinds.h"
#include "error/MessagingSystem.h"
#include "platform/FileLock.h"
#include "support/TestFolders.h"
#include "utility/FileList.h"
#include "utility/FileNames.h"
#include "utility/FileOps.h"
#include "utility/SHA1.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kPrefUndoPath = 130;
constexpr int kPrefBackupFrequency = 143;

void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The start of a document file: signature 0xCA01 and the content version.
std::string planHeader(int32_t version)
{
    std::string bytes = {'\x01', '\xCA'};
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((static_cast<uint32_t>(version) >> (8 * i)) & 0xFF));
    return bytes + "content";
}

// A document whose path can be set as a file of the older format has it.
class RawPathDocument : public Document
{
public:
    void setRawPath(const std::string& path) { pathRef().assign(path, 9); }
};

bool reported(size_t from, int32_t code)
{
    const auto& history = MessagingSystem::instance().history();
    for (size_t i = from; i < history.size(); ++i)
        if (history[i].mCode == code)
            return true;
    return false;
}


// A document with the undo folder preference pointing into the test's own
// folder and messages going to the log only.
class DocumentFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = qvtest::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const char* previous = PrefMgr::instance().text(kPrefUndoPath);
        mPreviousUndoPath = previous ? previous : "";
        PrefMgr::instance().setText(kPrefUndoPath, (mFolder / "undo").string() + "/");
        fs::create_directories(mFolder / "undo");
        mPreviousBackupFrequency = PrefMgr::getIntPref(kPrefBackupFrequency);
        PrefMgr::setIntPref(kPrefBackupFrequency, 1);
        mHistoryStart = MessagingSystem::instance().history().size();
    }
    void TearDown() override
    {
        PrefMgr::instance().setText(kPrefUndoPath, mPreviousUndoPath);
        PrefMgr::setIntPref(kPrefBackupFrequency, mPreviousBackupFrequency);
    }
    std::string path(const std::string& name) const { return (mFolder / name).string(); }

    ScopedMessageMode mLogOnly{modeLogOnly};
    fs::path mFolder;
    std::string mPreviousUndoPath;
    int32_t mPreviousBackupFrequency = 0;
    size_t mHistoryStart = 0;
};
} // namespace

// ---- file kinds -------------------------------------------------------------------------

TEST(DocumentFileKinds, ClassifiesByTheLastExtensionOnly)
{
    struct Case
    {
        const char* path;
        FileKind kind;
    };
    const Case cases[] = {
        {"C:\\Plans\\House.PLAN", FileKind::Plan},
        {"/home/a/house.plan", FileKind::Plan},
        {"house.Pl3", FileKind::OlderPlan},
        {"house.PLB", FileKind::OlderPlan},
        {"house.pb0", FileKind::OlderPlan},
        {"house.vqa", FileKind::OlderPlan},
        {"house.vr9", FileKind::OlderPlan},
        {"house.plc", FileKind::Unknown},
        {"house.plan.bak", FileKind::Unknown},
        {"house", FileKind::Unknown},
        {"house.", FileKind::Unknown},
        {"photo.jpeg", FileKind::Unknown},
        {"scan.tiff", FileKind::Unknown},
        {"photo.JPG", FileKind::Picture},
        {"thumb.thm", FileKind::Picture},
        {"scan.pcx", FileKind::Picture},
        {"house.layout", FileKind::Unknown},
        {"house.la1", FileKind::Unknown},
        {"drawing.WMF", FileKind::Metafile},
        {"model.skp", FileKind::Model3D},
        {"parts.vxlibz", FileKind::LibraryDatabase},
        {"/a.b/house", FileKind::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getFileKind(c.path), c.kind) << c.path;
}

TEST(DocumentFileKinds, PredicatesAndTheTableStayTheSame)
{
    EXPECT_TRUE(isPlanFile("x.pl5"));
    EXPECT_TRUE(isPlanFile("x.plan"));
    EXPECT_FALSE(isPlanFile("x.jpg"));
    for (const char* path : {"x.layout", "x.la1", "x.plan", "x"})
        EXPECT_FALSE(isLayoutFile(path)) << path;

    for (int i = 0; i < 3; ++i)
        initFileKindTable();
    size_t total = 0;
    for (int kind = 0; kind < kFileKindCount; ++kind)
        total += getFileKindExtensions(kind).size();
    EXPECT_EQ(total, 63u);
    EXPECT_EQ(getFileKindExtensions(3).size(), 48u);
    EXPECT_TRUE(getFileKindExtensions(2).empty());
    EXPECT_TRUE(getFileKindExtensions(42).empty());
    EXPECT_TRUE(getFileKindExtensions(-1).empty());
}

TEST(DocumentFileKinds, CompanionThumbnails)
{
    const int plan = static_cast<int>(FileKind::Plan);
    const int older = static_cast<int>(FileKind::OlderPlan);
    EXPECT_TRUE(Document::isCompanionThumbnail("/a/House.jpg", "/b/House.plan", plan));
    EXPECT_TRUE(Document::isCompanionThumbnail("/a/House.jpg", "/b/House.plan", 7));
    EXPECT_FALSE(Document::isCompanionThumbnail("/a/House.JPG", "/b/House.plan", plan));
    EXPECT_TRUE(Document::isCompanionThumbnail("house.pl3.jpg", "House.plan", older));
    EXPECT_FALSE(Document::isCompanionThumbnail("house.pl3.jpg", "House.plan", plan));
    EXPECT_FALSE(Document::isCompanionThumbnail("myhouse.pl3.jpg", "house.plan", older));
    EXPECT_FALSE(Document::isCompanionThumbnail("house.pl3.png", "house.plan", older));
}

// ---- names ------------------------------------------------------------------------------

TEST_F(DocumentFilesTest, PathNamesTakeTheDocumentExtension)
{
    Document planDocument;
    planDocument.setPathName("/plans/house.pl1");
    EXPECT_EQ(planDocument.getPathName(), "/plans/house.plan");
    EXPECT_EQ(planDocument.getPathOrDisplayName(), "/plans/house.plan");
    EXPECT_EQ(planDocument.getDisplayName(false), "house");
    EXPECT_EQ(planDocument.getDisplayName(true), "house.plan");
    planDocument.setPathName("");
    EXPECT_EQ(planDocument.getPathName(), "");

    Document layout;
    layout.setIsLayout(true);
    layout.setPathName("/plans/sheet.plan");
    EXPECT_EQ(layout.getPathName(), "/plans/sheet.layout");
    EXPECT_EQ(layout.thumbnailName(""), "/plans/sheet_l.jpg");
    EXPECT_EQ(planDocument.thumbnailName("/x/house.plan"), "/x/house_p.jpg");
    EXPECT_EQ(Document::legacyArchiveFolderName("/x/house.plan"), "/x/house_archive/");
}

TEST_F(DocumentFilesTest, UntitledNamesCountUpOnceEach)
{
    Document first;
    Document second;
    const std::string a = first.getDisplayName(false);
    const std::string b = second.getDisplayName(false);
    const std::string untitled = getResString(8082) + " ";
    ASSERT_EQ(a.rfind(untitled, 0), 0u) << a;
    ASSERT_EQ(b.rfind(untitled, 0), 0u) << b;
    EXPECT_EQ(std::stoi(b.substr(untitled.size())), std::stoi(a.substr(untitled.size())) + 1);
    EXPECT_EQ(first.getDisplayName(false), a);
    EXPECT_EQ(first.getDisplayName(true), a + ".plan");
    EXPECT_EQ(first.getPathOrDisplayName(), a + ".plan");
}

TEST_F(DocumentFilesTest, OldestFormatFloorFileNames)
{
    Document document;
    EXPECT_EQ(document.legacyFloorFileName("/p/house.plan", 1), "/p/house.pl1");
    EXPECT_EQ(document.legacyFloorFileName("/p/house.plan", 12), "/p/house.plC");
    EXPECT_EQ(document.legacyFloorFileName("/p/house.plan", 30), "/p/house.plU");
    EXPECT_EQ(document.legacyFloorFileName("/p/house.plan", 31), "/p/house.pl0");
    EXPECT_EQ(document.legacyFloorFileName("/p/house.plan", -1), "/p/house.pl0");
    document.setIsLayout(true);
    EXPECT_EQ(document.legacyFloorFileName("/p/house.layout", 3), "/p/house.la1");
}

// ---- undo file names ------------------------------------------------------------------

TEST_F(DocumentFilesTest, UndoFileNamesAndPatternLieInAPrivateFolder)
{
    Document document;
    EXPECT_EQ(document.getUndoDocumentNumber(), -1);
    const std::string step3 = document.undoFileName(3, 0);
    const int32_t number = document.getUndoDocumentNumber();
    ASSERT_GE(number, 0);
    const std::string folder =
        (mFolder / "undo").string() + "/Quorvane-undo-" + std::to_string(::geteuid()) + "/";
    const std::string stem = folder + "undo" + std::to_string(::getpid()) + "_" + std::to_string(number);
    EXPECT_EQ(step3, stem + "_3.plan");
    EXPECT_EQ(document.undoFileName(0, 2), stem + "_0.plan");
    EXPECT_EQ(document.undoFileName(0, 1), stem + "_*.plan");
    EXPECT_EQ(document.undoFileName(0, 7), stem);

    struct stat info{};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A path of the older format (".pl1") gives undo files ending in ".pl";
    // a layout without a path ".layout".
    RawPathDocument older;
    older.setRawPath("/p/house.pl1");
    EXPECT_EQ(getFileExtension(older.undoFileName(2, 0)), ".pl");
    Document layout;
    layout.setIsLayout(true);
    EXPECT_EQ(getFileExtension(layout.undoFileName(2, 0)), ".layout");
    EXPECT_NE(layout.getUndoDocumentNumber(), number);
}

TEST_F(DocumentFilesTest, UndoFolderThatIsNotTheUsersOwnIsNotUsed)
{
    // Someone else's link in place of the private folder: the undo files go
    // to the user's data folder instead of following the link.
    const fs::path elsewhere = mFolder / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path trap = mFolder / "undo" / ("Quorvane-undo-" + std::to_string(::geteuid()));
    fs::create_directory_symlink(elsewhere, trap);
    const std::string folder = Document::undoFolder();
    EXPECT_EQ(folder, getUserDataDir() + "Undo/");
    Document document;
    const std::string name = document.undoFileName(0, 0);
    EXPECT_EQ(name.rfind(folder, 0), 0u);
}

TEST_F(DocumentFilesTest, DeletingThePatternRemovesOnlyThisDocumentsUndoFiles)
{
    Document mine;
    Document other;
    for (int step = 0; step < 3; ++step) {
        writeBytes(mine.undoFileName(step, 0), "x");
        writeBytes(other.undoFileName(step, 0), "y");
    }
    fs::create_directories(mine.undoFileName(9, 0)); // a folder is never deleted
    mine.deleteUndoFile(0, 1);
    EXPECT_FALSE(fs::exists(mine.undoFileName(1, 0)));
    EXPECT_TRUE(fs::exists(mine.undoFileName(0, 0)));
    mine.deleteUndoFile(1, 0);
    for (int step = 0; step < 3; ++step) {
        EXPECT_FALSE(fs::exists(mine.undoFileName(step, 0))) << step;
        EXPECT_TRUE(fs::exists(other.undoFileName(step, 0))) << step;
    }
    EXPECT_TRUE(fs::is_directory(mine.undoFileName(9, 0)));
    // Without a view showing the document no undo file counts as present.
    EXPECT_FALSE(other.undoFileExists(0));
}

// ---- probes and the version filter ----------------------------------------------------

TEST_F(DocumentFilesTest, ProbesLookAtTheStartOfTheFileAndNeverThrow)
{
    writeBytes(mFolder / "empty.plan", "");
    writeBytes(mFolder / "good.plan", planHeader(1104));
    writeBytes(mFolder / "other.plan", "PK\x03\x04 a zip file");
    writeBytes(mFolder / "short.plan", "\x01");
    writeBytes(mFolder / "signatureOnly.plan", std::string("\x01\xCA", 2));

    EXPECT_TRUE(Document::isFileEmpty(path("empty.plan")));
    EXPECT_FALSE(Document::isFileEmpty(path("good.plan")));
    EXPECT_FALSE(Document::isFileEmpty(path("missing.plan")));
    EXPECT_FALSE(Document::isFileEmpty(""));

    EXPECT_TRUE(Document::hasPlanFileSignature(path("good.plan")));
    EXPECT_TRUE(Document::hasPlanFileSignature(path("signatureOnly.plan")));
    EXPECT_FALSE(Document::hasPlanFileSignature(path("other.plan")));
    EXPECT_FALSE(Document::hasPlanFileSignature(path("short.plan")));
    EXPECT_FALSE(Document::hasPlanFileSignature(path("empty.plan")));
    EXPECT_FALSE(Document::hasPlanFileSignature(path("missing.plan")));

    EXPECT_EQ(Document::readPlanFileVersion(path("good.plan")), 1104);
    EXPECT_EQ(Document::readPlanFileVersion(path("other.plan")), -1);
    EXPECT_EQ(Document::readPlanFileVersion(path("signatureOnly.plan")), -1);
    EXPECT_EQ(Document::readPlanFileVersion(path("missing.plan")), -1);
    EXPECT_EQ(Document::readPlanFileVersion(mFolder.string()), -1);
}

TEST_F(DocumentFilesTest, VersionFilterRefusesTooNewAndTooOldAndWarnsOnceAboutPrereleases)
{
    Document document;
    EXPECT_FALSE(document.checkFileVersion(1538));
    EXPECT_TRUE(reported(mHistoryStart, 272011613));
    EXPECT_FALSE(document.checkFileVersion(151));
    EXPECT_TRUE(reported(mHistoryStart, 272011608));
    EXPECT_EQ(document.getFileVersion(), 1537);

    const size_t before = MessagingSystem::instance().history().size();
    EXPECT_TRUE(document.checkFileVersion(1536));
    EXPECT_EQ(document.getFileVersion(), 1536);
    EXPECT_TRUE(document.checkFileVersion(1536));
    EXPECT_EQ(qvtest::reportsSince(before, 272011626), 1u);

    Document released;
    const size_t start = MessagingSystem::instance().history().size();
    for (int32_t version : {152, 1104, 1537})
        EXPECT_TRUE(released.checkFileVersion(version));
    EXPECT_TRUE(released.checkFileVersion(1200)); // warned no more: the first read cleared the flag
    EXPECT_EQ(qvtest::reportsSince(start, 272011626), 0u);
}

TEST_F(DocumentFilesTest, WritingToAStreamThatIsNotOpenFailsAndKeepsTheDocumentModified)
{
    Document document;
    document.markModified();
    EXPECT_EQ(document.saveToFile(path("no/such/folder/x.plan"), false), -1);
    EXPECT_TRUE(reported(mHistoryStart, 272015531));
    EXPECT_EQ(document.getModificationCount(), 1);
}

TEST_F(DocumentFilesTest, AWriteThatFailsWhenTheFileIsClosedIsNotASave)
{
    // The content fits the stream's buffer; the disk refuses it only when the
    // buffer is written out at the close.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    Document document;
    document.markModified();
    document.markModified();
    EXPECT_EQ(document.saveToFile("/dev/full", false), -1);
    EXPECT_TRUE(reported(mHistoryStart, 272030009));
    EXPECT_EQ(document.getModificationCount(), 2);

    EXPECT_EQ(document.saveToFile(path("saved.plan"), true), 0);
    EXPECT_EQ(document.getModificationCount(), 0);
    EXPECT_EQ(Document::readPlanFileVersion(path("saved.plan")), 1537);
}

TEST_F(DocumentFilesTest, FileLockIsSeenByEveryOtherHolder)
{
    writeBytes(mFolder / "locked.plan", planHeader(1537));
    Document document;
    EXPECT_FALSE(document.isFileLocked());
    EXPECT_FALSE(isFileHeldByOther(path("locked.plan")));
    ASSERT_TRUE(document.lockFile(path("locked.plan")));
    EXPECT_TRUE(document.isFileLocked());
    EXPECT_TRUE(isFileHeldByOther(path("locked.plan")));
    Document second;
    EXPECT_FALSE(second.lockFile(path("locked.plan")));
    document.releaseFileLock();
    EXPECT_FALSE(document.isFileLocked());
    EXPECT_FALSE(isFileHeldByOther(path("locked.plan")));
    EXPECT_FALSE(document.lockFile(path("missing.plan")));
}

// ---- archive folder, auto-save, backups ---------------------------------------------------

TEST_F(DocumentFilesTest, ArchiveFoldersOfTwoPlansWithTheSameTitleDiffer)
{
    const std::string a = path("one/House.plan");
    const std::string b = path("two/House.plan");
    const std::string folderA = Document::archiveFolder(a, false);
    const std::string folderB = Document::archiveFolder(b, false);
    EXPECT_NE(folderA, folderB);
    EXPECT_EQ(folderA, getUserDataDir() + "Archives/House_" + sha1Hex(path("one/House")) + "/");
    // The archives are the run's: an earlier repeat of this test made it.
    fs::remove_all(folderA);
    EXPECT_FALSE(fs::exists(folderA));
    EXPECT_EQ(Document::archiveFolder(a, true), folderA);
    EXPECT_TRUE(fs::is_directory(folderA));
}

TEST_F(DocumentFilesTest, LegacyArchiveFolderOfAnOlderPlanMovesIntoTheArchives)
{
    const std::string planPath = path("Cabin.plan");
    // The archives are the run's: an earlier repeat of this test filled it.
    fs::remove_all(getUserDataDir() + "Archives/Cabin_" + sha1Hex(path("Cabin")) + "/");
    writeBytes(planPath, planHeader(1370));
    writeBytes(mFolder / "Cabin_archive" / "Cabin_1104.plan", planHeader(1104));
    const std::string folder = Document::archiveFolder(planPath, false);
    EXPECT_TRUE(fs::exists(folder + "Cabin_1104.plan"));
    EXPECT_FALSE(fs::exists(mFolder / "Cabin_archive"));
    EXPECT_TRUE(reported(mHistoryStart, 272032222));

    // A plan of the newest format keeps its folder beside it.
    const std::string newer = path("Barn.plan");
    writeBytes(newer, planHeader(1537));
    writeBytes(mFolder / "Barn_archive" / "old.plan", "x");
    Document::archiveFolder(newer, false);
    EXPECT_TRUE(fs::exists(mFolder / "Barn_archive" / "old.plan"));
}

TEST_F(DocumentFilesTest, AutoSaveNameAndItsBackupReplacingAnOlderOne)
{
    Document document;
    document.setPathName(path("Villa.plan"));
    EXPECT_EQ(document.autoSaveFileName(false), ""); // no file yet
    writeBytes(path("Villa.plan"), planHeader(1537));

    const std::string autoSave = document.autoSaveFileName(true);
    EXPECT_EQ(autoSave, Document::archiveFolder(path("Villa.plan"), false) + "Villa_auto_save.plan");
    EXPECT_TRUE(fs::is_directory(fs::path(autoSave).parent_path()));

    const std::string backup = removeFileExtension(autoSave) + "_bak.plan";
    writeBytes(backup, "older backup");
    writeBytes(autoSave, "newest auto-save");
    document.backupAutoSaveFile();
    EXPECT_FALSE(fs::exists(autoSave));
    EXPECT_EQ(readBytes(backup), "newest auto-save");
    // Nothing to move: nothing happens and nothing is reported.
    document.backupAutoSaveFile();
    EXPECT_EQ(readBytes(backup), "newest auto-save");
    EXPECT_FALSE(reported(mHistoryStart, 272030128));
}

TEST_F(DocumentFilesTest, BackupBeforeSaveKeepsOneCopyPerFileVersion)
{
    Document document;
    const std::string planPath = path("Lodge.plan");
    const std::string folder = Document::archiveFolder(planPath, false);
    struct Case
    {
        int32_t version;
        std::string backupName;
    };
    const Case cases[] = {
        {1537, "Lodge.plan"},
        {1104, "Lodge" + getResString(10301) + ".plan"},
        {1370, "Lodge_1370.plan"},
    };
    for (const Case& c : cases) {
        writeBytes(planPath, planHeader(c.version));
        writeBytes(path("Lodge_p.jpg"), "thumbnail " + std::to_string(c.version));
        EXPECT_TRUE(document.backupBeforeSave(planPath)) << c.version;
        EXPECT_EQ(readBytes(folder + c.backupName), planHeader(c.version)) << c.version;
        // The user's file stays where it is until the save replaces it.
        EXPECT_EQ(readBytes(planPath), planHeader(c.version));
    }
    EXPECT_EQ(getResString(10301), "_v10");
    EXPECT_TRUE(fs::exists(folder + "Lodge_p.jpg"));

    // The backup of the current version is replaced by the next save.
    writeBytes(planPath, planHeader(1537) + "second");
    EXPECT_TRUE(document.backupBeforeSave(planPath));
    EXPECT_EQ(readBytes(folder + "Lodge.plan"), planHeader(1537) + "second");

    // Backups off, or no file yet: nothing happens.
    PrefMgr::setIntPref(kPrefBackupFrequency, -1);
    writeBytes(planPath, planHeader(1537) + "third");
    EXPECT_TRUE(document.backupBeforeSave(planPath));
    EXPECT_EQ(readBytes(folder + "Lodge.plan"), planHeader(1537) + "second");
    PrefMgr::setIntPref(kPrefBackupFrequency, 1);
    EXPECT_TRUE(document.backupBeforeSave(path("Nothing.plan")));
    EXPECT_FALSE(fs::exists(Document::archiveFolder(path("Nothing.plan"), false)));
}

TEST_F(DocumentFilesTest, BackupOfAVeryLongPathLeavesOutTheTitle)
{
    Document document;
    const std::string title(150, 't');
    const std::string planPath = path(title + ".plan");
    writeBytes(planPath, planHeader(1104));
    const std::string folder = Document::archiveFolder(planPath, false);
    ASSERT_GT((folder + title + "_v10.plan").size(), 260u);
    EXPECT_TRUE(document.backupBeforeSave(planPath));
    EXPECT_TRUE(fs::exists(folder + "_v10.plan"));
    EXPECT_FALSE(fs::exists(folder + title + "_v10.plan"));
}

TEST_F(DocumentFilesTest, OldBackupsBesideThePlanMoveIntoTheArchive)
{
    Document document;
    const std::string planPath = path("Farm.plan");
    writeBytes(planPath, planHeader(1537));
    writeBytes(mFolder / "Farm.pl1", "floor 1");
    writeBytes(mFolder / "Farm.pl2", "floor 2");
    writeBytes(mFolder / "Farm.pl1.jpg", "old thumbnail");
    writeBytes(mFolder / "Other.pl1", "another plan");
    document.migrateOldBackups(planPath);

    const std::string folder = Document::archiveFolder(planPath, false);
    EXPECT_EQ(readBytes(folder + "Farm.pl1"), "floor 1");
    EXPECT_EQ(readBytes(folder + "Farm.pl2"), "floor 2");
    EXPECT_FALSE(fs::exists(mFolder / "Farm.pl1"));
    EXPECT_TRUE(fs::exists(mFolder / "Other.pl1"));
    EXPECT_TRUE(fs::exists(mFolder / "Farm.pl1.jpg"));
    EXPECT_EQ(readBytes(mFolder / "Farm_p.jpg"), "old thumbnail");
    EXPECT_TRUE(fs::exists(planPath));
}

// ---- file operations ------------------------------------------------------------------------

TEST_F(DocumentFilesTest, MovesReplaceTheTargetAndReportWhatFails)
{
    writeBytes(mFolder / "a.txt", "new");
    writeBytes(mFolder / "deep" / "b.txt", "old");
    EXPECT_TRUE(moveFileReporting(path("a.txt"), path("deep/b.txt")));
    EXPECT_EQ(readBytes(mFolder / "deep" / "b.txt"), "new");
    EXPECT_FALSE(fs::exists(mFolder / "a.txt"));
    EXPECT_TRUE(moveFileReporting(path("deep/b.txt"), path("new/folder/c.txt")));
    EXPECT_EQ(readBytes(mFolder / "new" / "folder" / "c.txt"), "new");

    EXPECT_FALSE(moveFileReporting(path("missing.txt"), path("x.txt")));
    EXPECT_FALSE(reported(mHistoryStart, 272030128));

    // A file cannot become a folder that holds files.
    writeBytes(mFolder / "full" / "inside.txt", "x");
    writeBytes(mFolder / "d.txt", "d");
    EXPECT_FALSE(moveFileReporting(path("d.txt"), path("full")));
    EXPECT_TRUE(reported(mHistoryStart, 272030128));
    EXPECT_TRUE(fs::exists(mFolder / "d.txt"));
}

TEST_F(DocumentFilesTest, PrivateFoldersAndFolderChains)
{
    const std::string chain = path("a/b/c/");
    EXPECT_TRUE(createDirectories(chain));
    EXPECT_TRUE(fs::is_directory(chain));
    EXPECT_TRUE(createDirectories(chain));
    EXPECT_FALSE(createDirectories(""));

    const std::string open = path("wide");
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    EXPECT_TRUE(ensurePrivateFolder(open + "/"));
    EXPECT_EQ(fs::status(open).permissions() & fs::perms::all, fs::perms::owner_all);

    fs::create_directory_symlink(open, path("link"));
    EXPECT_FALSE(ensurePrivateFolder(path("link")));
    writeBytes(mFolder / "file", "x");
    EXPECT_FALSE(ensurePrivateFolder(path("file")));

    const std::vector<std::string> names = listFolder(path("a/b"), true);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "c/");
    EXPECT_TRUE(listFolder(path("a/b"), false).empty());
    EXPECT_TRUE(listFolder(path("missing"), true).empty());
}
