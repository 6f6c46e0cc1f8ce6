#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/stream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"
#include "utility/FileNames.h"

namespace fs = std::filesystem;

namespace
{
void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// ---- Splitting, in both path forms ---------------------------------------

struct SplitCase
{
    std::string path;
    std::string drive, directory, title, extension;
};

TEST(FileNamesSplit, PartsInBothForms)
{
    const std::vector<SplitCase> cases = {
        {"C:\\plans\\house.old.plan", "C:", "\\plans\\", "house.old", ".plan"},
        {"/home/ann/plans/house.old.plan", "", "/home/ann/plans/", "house.old", ".plan"},
        {"house", "", "", "house", ""},
        {"house.plan", "", "", "house", ".plan"},
        {"C:\\plans\\", "C:", "\\plans\\", "", ""},
        {"/home/ann/plans/", "", "/home/ann/plans/", "", ""},
        {"C:", "C:", "", "", ""},
        {"C:house.plan", "C:", "", "house", ".plan"},
        {"\\\\server\\share\\a.txt", "", "\\\\server\\share\\", "a", ".txt"},
        {"C:\\mixed/forms\\x.pl1", "C:", "\\mixed/forms\\", "x", ".pl1"},
        {"C:\\v1.2\\readme", "C:", "\\v1.2\\", "readme", ""},
        {"/data/v1.2/readme", "", "/data/v1.2/", "readme", ""},
        {"", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        const PathParts parts = splitFilePath(c.path);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.title, c.title) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;

        EXPECT_EQ(getFileDrive(c.path), c.drive);
        EXPECT_EQ(getFileDirectory(c.path), c.directory);
        EXPECT_EQ(getFileTitle(c.path), c.title);
        EXPECT_EQ(getFileExtension(c.path), c.extension);
        EXPECT_EQ(getFileFolder(c.path), c.drive + c.directory);
        EXPECT_EQ(getFileNameWithExtension(c.path), c.title + c.extension);
        EXPECT_EQ(removeFileExtension(c.path), c.drive + c.directory + c.title);
    }
}

TEST(FileNamesSplit, TrailingSlashes)
{
    struct Case
    {
        std::string in, added, removed;
    };
    const std::vector<Case> cases = {
        {"C:\\plans", "C:\\plans\\", "C:\\plans"},
        {"C:\\plans\\", "C:\\plans\\", "C:\\plans"},
        {"C:\\plans/", "C:\\plans/", "C:\\plans"},
        {"C:", "C:\\", "C:"},
        {"/home/ann", "/home/ann/", "/home/ann"},
        {"/home/ann//", "/home/ann//", "/home/ann"},
        {"plans\\old", "plans\\old\\", "plans\\old"},
        {"plans", "plans/", "plans"},
        {"", "/", ""},
        {"/", "/", ""},
    };
    for (const Case& c : cases) {
        std::string added = c.in;
        addTrailingSlash(added);
        EXPECT_EQ(added, c.added) << c.in;
        std::string removed = c.in;
        removeTrailingSlashes(removed);
        EXPECT_EQ(removed, c.removed) << c.in;
    }
}

TEST(FileNamesSplit, FolderAndRelativeTests)
{
    struct Case
    {
        std::string path;
        bool folder, relative;
    };
    const std::vector<Case> cases = {
        {"C:\\plans\\", true, false},
        {"C:\\plans\\house.plan", false, false},
        {"C:", true, false},
        {"\\\\server\\share\\", true, false},
        {"//server/share/x", false, false},
        {"/home/ann/", true, false},
        {"/home/ann/house.plan", false, false},
        {"house.plan", false, true},
        {"plans\\house.plan", false, true},
        {"plans/", true, true},
        {"", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isFolderPath(c.path), c.folder) << c.path;
        EXPECT_EQ(isRelativePath(c.path), c.relative) << c.path;
    }
}

TEST(FileNamesSplit, PosixFormOfStoredPaths)
{
    struct Case
    {
        std::string in;
        bool windows;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"C:\\Plans\\House.plan", true, "/Plans/House.plan"},
        {"d:/textures/wood.jpg", true, "/textures/wood.jpg"},
        {"C:house.plan", true, "house.plan"},
        {"\\\\server\\share\\a.txt", true, "//server/share/a.txt"},
        {"textures\\wood.jpg", true, "textures/wood.jpg"},
        {"/home/ann/house.plan", false, "/home/ann/house.plan"},
        // A backslash inside a POSIX name is kept.
        {"/home/ann/a\\b.txt", false, "/home/ann/a\\b.txt"},
        {"house.plan", false, "house.plan"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWindowsFormPath(c.in), c.windows) << c.in;
        EXPECT_EQ(toPosixPath(c.in), c.out) << c.in;
    }
}

TEST(FileNamesText, CaseFolding)
{
    EXPECT_EQ(findNoCase("Archive.ZIP#Zip:wood.jpg", "#zip:"), 11u);
    EXPECT_EQ(findNoCase("abcABC", "abc", 1), 3u);
    EXPECT_EQ(findNoCase("abc", "x"), std::string::npos);
    EXPECT_EQ(findNoCase("abc", "a", 10), std::string::npos);

    EXPECT_TRUE(equalNoCase("House.PLAN", "house.plan"));
    EXPECT_FALSE(equalNoCase("house", "houses"));
    EXPECT_FALSE(equalNoCase("\xE9", "\xC9")); // only ASCII letters fold
    EXPECT_TRUE(lessNoCase("apple", "BANANA"));
    EXPECT_FALSE(lessNoCase("BANANA", "apple"));
    EXPECT_FALSE(lessNoCase("Same", "sAME"));
    // Letters fold to upper case, so '_' (95) sorts after them.
    EXPECT_TRUE(lessNoCase("abc", "_"));
}

TEST(FileNamesText, Thumbnails)
{
    struct Case
    {
        std::string path, thumbnail;
    };
    const std::vector<Case> cases = {
        {"C:\\plans\\house.plan", "C:\\plans\\house_P.jpg"},
        {"/home/ann/house.plan", "/home/ann/house_P.jpg"},
        {"C:\\plans\\house.pl1", "C:\\plans\\house.pl1.jpg"},
        {"/home/ann/house.PL1", "/home/ann/house_P.jpg"}, // ".pl1" only as written
        {"C:\\plans\\sheet.layout", "C:\\plans\\sheet_L.jpg"},
        {"/home/ann/sheet.la1", "/home/ann/sheet.la1.jpg"},
        {"/home/ann/notes.txt", "/home/ann/notes.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thumbnailName(c.path), c.thumbnail) << c.path;

    std::string out = "unchanged";
    legacyThumbnailName("C:\\plans\\house.pl3", out);
    EXPECT_EQ(out, "C:\\plans\\house.pl1.JPG");
    legacyThumbnailName("/home/ann/house.PL2", out);
    EXPECT_EQ(out, "/home/ann/house.pl1.JPG");
    legacyThumbnailName("/home/ann/sheet.la1", out);
    EXPECT_EQ(out, "/home/ann/sheet.la1.jpg");
    out = "unchanged";
    legacyThumbnailName("/home/ann/house.plan", out); // ".plan" holds ".pl" too
    EXPECT_EQ(out, "/home/ann/house.pl1.JPG");
    out = "unchanged";
    legacyThumbnailName("/home/ann/notes.txt", out);
    EXPECT_EQ(out, "unchanged");
}

// ---- Disk tests ---------------------------------------------------------------

TEST(FileNamesDisk, ExistenceReadabilityAndTimes)
{
    const fs::path folder = qvtest::freshFolder("FileNamesDisk");
    const fs::path file = folder / "house.plan";
    writeFile(file, "plan");

    EXPECT_TRUE(fileExistsStr(file.string()));
    EXPECT_TRUE(isFileReadable(file.string()));
    EXPECT_TRUE(isFileWritable(file.string()));

    EXPECT_TRUE(fileExistsStr(folder.string()));
    EXPECT_FALSE(isFileReadable(folder.string())); // a folder is not a readable file

    for (const std::string& missing : {std::string(), (folder / "missing.plan").string()}) {
        EXPECT_FALSE(fileExistsStr(missing)) << missing;
        EXPECT_FALSE(isFileReadable(missing)) << missing;
        EXPECT_FALSE(isFileWritable(missing)) << missing;
        EXPECT_EQ(getFileModificationTime(missing), 0) << missing;
    }

    // A stored Windows-form path is tested in its POSIX form.
    std::string stored = "C:" + file.string();
    std::replace(stored.begin(), stored.end(), '/', '\\');
    EXPECT_TRUE(fileExistsStr(stored)) << stored;
    EXPECT_TRUE(isFileReadable(stored)) << stored;

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(getFileModificationTime(file.string()), static_cast<int64_t>(info.st_mtime));
    EXPECT_GT(getFileModificationTime(file.string()), 1600000000);
}

TEST(FileNamesDisk, UnreadableFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not bind root";
    const fs::path file = qvtest::freshFolder("FileNamesUnreadable") / "locked.plan";
    writeFile(file, "x");
    fs::permissions(file, fs::perms::none);
    EXPECT_TRUE(fileExistsStr(file.string()));
    EXPECT_FALSE(isFileReadable(file.string()));
    EXPECT_FALSE(isFileWritable(file.string()));
    fs::permissions(file, fs::perms::owner_all);
}

TEST(FileNamesDisk, TempFilesAreNewAndUnique)
{
    const std::string first = makeTempFileName("temp");
    const std::string second = makeTempFileName("temp");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_regular_file(first));
    EXPECT_EQ(fs::file_size(first), 0u);
    EXPECT_EQ(getFileTitle(first).rfind("temp", 0), 0u);
    EXPECT_EQ(fs::path(first).parent_path(), fs::temp_directory_path());
    // Separators in the prefix cannot lead out of the temporary folder.
    const std::string sneaky = makeTempFileName("../x");
    EXPECT_EQ(fs::path(sneaky).parent_path(), fs::temp_directory_path());
    for (const std::string& path : {first, second, sneaky})
        fs::remove(path);
}

TEST(FileNamesDisk, LongPathsAreReported)
{
    qvtest::DiagnosticsCapture capture;
    checkPathLength(std::string(260, 'a'));
    EXPECT_EQ(capture.count(), 0u);
    checkPathLength(std::string(261, 'a'));
    const auto records = capture.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].mCode, 272030122);
    EXPECT_EQ(records[0].mKind, warningKind);
}

// ---- ZIP entries ---------------------------------------------------------------

class FileNamesZip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qvtest::freshFolder("FileNamesZip");
        archive = (folder / "core.zip").string();
        wxFFileOutputStream file(wxString::FromUTF8(archive.c_str()));
        ASSERT_TRUE(file.IsOk());
        wxZipOutputStream zip(file);
        zip.PutNextEntry("textures/wood.jpg");
        const std::string content = "not really a picture";
        zip.Write(content.data(), content.size());
        zip.CloseEntry();
        ASSERT_TRUE(zip.Close());
    }

    fs::path folder;
    std::string archive;
};

TEST_F(FileNamesZip, PartsOfEntryPaths)
{
    EXPECT_EQ(zipSeparator(), "#zip:");
    const std::string path = "C:\\libs\\core.zip#ZIP:textures/wood.jpg";
    EXPECT_EQ(getZipArchivePart(path), "C:\\libs\\core.zip");
    EXPECT_EQ(getZipEntryPart(path), "textures/wood.jpg");
    EXPECT_EQ(getZipArchivePart("/a/b.zip"), "");
    EXPECT_EQ(getZipEntryPart("/a/b.zip"), "");
    EXPECT_EQ(getZipEntryPart("/a/b.zip#zip:"), "");
}

TEST_F(FileNamesZip, EntriesOpenThroughTheArchiveFileSystem)
{
    const std::string entry = archive + "#zip:textures/wood.jpg";
    EXPECT_TRUE(isZipEntryPath(entry));
    std::unique_ptr<wxFSFile> file = openArchiveEntry(entry);
    ASSERT_NE(file, nullptr);
    wxInputStream* stream = file->GetStream();
    ASSERT_NE(stream, nullptr);
    char buffer[64] = {};
    stream->Read(buffer, sizeof buffer - 1);
    EXPECT_EQ(std::string(buffer, stream->LastRead()), "not really a picture");

    // Backslashes in the entry part of a stored path work too.
    EXPECT_TRUE(isZipEntryPath(archive + "#zip:textures\\wood.jpg"));

    // A missing entry, a missing archive, no entry part, no separator.
    EXPECT_FALSE(isZipEntryPath(archive + "#zip:textures/oak.jpg"));
    EXPECT_FALSE(isZipEntryPath((folder / "none.zip").string() + "#zip:textures/wood.jpg"));
    EXPECT_FALSE(isZipEntryPath(archive + "#zip:"));
    EXPECT_FALSE(isZipEntryPath(archive));
    EXPECT_EQ(openArchiveEntry(archive + "#zip:textures/oak.jpg"), nullptr);

    // A file that is not an archive gives nothing, quietly.
    const fs::path notZip = folder / "plain.zip";
    writeFile(notZip, "plain text");
    EXPECT_EQ(openArchiveEntry(notZip.string() + "#zip:a.txt"), nullptr);
}

TEST_F(FileNamesZip, PlainFilesOpenThroughTheFileSystem)
{
    const fs::path plain = folder / "notes #1.txt";
    writeFile(plain, "hello");
    std::unique_ptr<wxFSFile> file = openFileSystemFile(plain.string());
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    file->GetStream()->Read(buffer, sizeof buffer - 1);
    EXPECT_EQ(std::string(buffer, file->GetStream()->LastRead()), "hello");
    EXPECT_EQ(openFileSystemFile((folder / "missing.txt").string()), nullptr);
}

// ---- Fallback folders --------------------------------------------------------------

TEST(FileNamesFallBack, FirstExistingCandidateElseTheLast)
{
    const fs::path user = qvtest::freshFolder("FallBackUser");
    const fs::path data = qvtest::freshFolder("FallBackData");
    const std::vector<std::string> folders = {user.string() + "/", data.string() + "/"};

    // The stored name may carry a Windows folder; only its name counts.
    FallBackFileString units(folders, "C:\\Program Files\\units.dat");
    EXPECT_EQ(units.firstCandidate(), user.string() + "/units.dat");
    EXPECT_EQ(units.resolve(), data.string() + "/units.dat"); // none exists: the last

    writeFile(data / "units.dat", "1\n");
    EXPECT_EQ(units.resolve(), data.string() + "/units.dat");
    writeFile(user / "units.dat", "1\n");
    EXPECT_EQ(units.resolve(), user.string() + "/units.dat");

    // The folder part of a fallback path is used: a file path works too.
    FallBackFileString sheets({(user / "anything.ini").string()}, "sheetSizes.sheet");
    EXPECT_EQ(sheets.resolve(), user.string() + "/sheetSizes.sheet");
}

TEST(FileNamesFallBack, EmptyListIsReported)
{
    qvtest::DiagnosticsCapture capture;
    FallBackFileString nothing({}, "units.dat");
    EXPECT_EQ(nothing.resolve(), "");
    EXPECT_EQ(nothing.firstCandidate(), "");
    EXPECT_EQ(capture.assertions("!mFallBackPaths.empty()"), 2u);
}
}
