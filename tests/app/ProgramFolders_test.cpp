#include <gtest/gtest.h>

#include <filesystem>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "app/AppServicesFixture.h"
#include "app/AppFolders.h"
#include "app/ProgramFolders.h"
#include "objectmodel/pictIO.h"
#include "platform/ShellFolders.h"

namespace fs = std::filesystem;

namespace
{
class ProgramFoldersTest : public qvtest::AppServicesTest
{
protected:
    void SetUp() override
    {
        AppServicesTest::SetUp();
        mSettings = mRoot / "settings";
        setText(146, mSettings.string() + "/");
        for (int index : {55, 57, 58, 59, 60, 61, 130})
            setText(index, "");
        MissingFiles::instance().links() = {};
        MissingFiles::instance().resetMissingFileState();
        MissingFiles::instance().forgetFolderIndexes();
    }
    void TearDown() override
    {
        MissingFiles::instance().links() = {};
        MissingFiles::instance().resetMissingFileState();
        MissingFiles::instance().forgetFolderIndexes();
        AppServicesTest::TearDown();
    }
    fs::path mSettings;
};

TEST_F(ProgramFoldersTest, PreferenceFoldersAreResolvedAndEndInASeparator)
{
    struct Case
    {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Patterns", program() + "Patterns/"},
        {"Patterns/", program() + "Patterns/"},
        {"/srv/pictures", "/srv/pictures/"},
        {"C:\\Pictures\\Tiles", "/Pictures/Tiles/"},
    };
    for (const Case& c : cases) {
        setText(58, c.text);
        EXPECT_EQ(getPatternFolder(), c.expected) << c.text;
    }
    EXPECT_EQ(appendBackslash("a"), "a/");
    EXPECT_EQ(appendBackslash("a/"), "a/");
    EXPECT_EQ(appendBackslash(""), "");
}

TEST_F(ProgramFoldersTest, UserSettingsFolderIsCreatedAndNamesItsSubFolders)
{
    const std::string settings = mSettings.string() + "/";
    EXPECT_EQ(getUserSettingsFolder(), settings);
    EXPECT_TRUE(fs::is_directory(mSettings));
    EXPECT_EQ(getUserTexturesFolder(), settings + "Textures/");
    EXPECT_EQ(getUserBackdropsFolder(), settings + "Backdrops/");
    EXPECT_EQ(getUserImagesFolder(), settings + "Images/");
    EXPECT_EQ(getUserTemplatesFolder(), settings + "Templates/");
    EXPECT_EQ(getUserToolbarsFolder(), settings + "Toolbars/");
    EXPECT_EQ(getUserHotkeysFolder(), settings + "Hotkeys/");
    EXPECT_EQ(getUserLibraryFolder(), settings + "Libraries/");
    EXPECT_EQ(getDatabaseLibraryFolder(), settings + "Database Libraries/");
    EXPECT_EQ(getArchivesFolder(), settings + "Archives/");
    EXPECT_FALSE(fs::exists(mSettings / "Textures")); // named, not created
}

TEST_F(ProgramFoldersTest, ProgramAndLibraryFolders)
{
    EXPECT_EQ(getProgramDataFolder(), program());
    EXPECT_EQ(getProgramTemplatesFolder(), program() + "Templates/");
    EXPECT_EQ(getProgramToolbarsFolder(), program() + "Toolbars/");
    EXPECT_EQ(getProgramHotkeysFolder(), program() + "Hotkeys/");
    const std::string common = getCommonConfigFolder();
    EXPECT_TRUE(fs::is_directory(common));
    EXPECT_EQ(common.rfind(platform::userConfigHome().string(), 0), 0u) << common;
    EXPECT_EQ(getCoreLibrariesFolder(), common + "Core Libraries/");
    EXPECT_EQ(getManufacturerLibrariesFolder(), common + "Manufacturer Libraries/");
    EXPECT_EQ(getReferencedFilesFolder(), common + "Referenced Files/");
    EXPECT_FALSE(fs::exists(getReferencedFilesFolder()));
    EXPECT_EQ(getImageSamplesFolder(), program() + "Image Samples");
    EXPECT_EQ(getUserAppDataFolder().rfind(platform::userDataHome().string(), 0), 0u);
    EXPECT_EQ(getDefaultUserSettingsFolder(), getUserDataFolder() + "Quorvane 9.0 Data/");

    setInstallFolder("");
    EXPECT_EQ(getImageSamplesFolder(), "Image Samples");
}

TEST_F(ProgramFoldersTest, DataFilesFallBackFromUserSettingsToProgramData)
{
    // In neither: the installed data file (and when that is missing too, the
    // last folder, the same path).
    EXPECT_EQ(findUnitsFile().resolve(), getDataFolder() + "units.dat");
    EXPECT_EQ(findPaperSizesFile().resolve(), getDataFolder() + "sheetSizes.sheet");
    qvtest::writeFile(mProgram / "units.dat", "x");
    EXPECT_EQ(findUnitsFile().resolve(), program() + "units.dat");
    qvtest::writeFile(mSettings / "units.dat", "x");
    EXPECT_EQ(findUnitsFile().resolve(), mSettings.string() + "/units.dat");
    qvtest::writeFile(mProgram / "sheetSizes.sheet", "x");
    EXPECT_EQ(findPaperSizesFile().resolve(), program() + "sheetSizes.sheet");
    EXPECT_EQ(findMaterialDataFile(), program() + "material.dat");
}

void writeRecords(const fs::path& file, const std::vector<int16_t>& lengths)
{
    pictIO io;
    ASSERT_GE(io.open(file.string(), 4), 0);
    for (int16_t length : lengths) {
        std::fill(io.getRecordBuffer(), io.getRecordBuffer() + length, 0x41);
        io.setCurrentRecordLength(length);
        io.setCurrentRecordKind(1);
        io.writeRecord(length);
    }
    io.close();
}

TEST_F(ProgramFoldersTest, MaterialDataMustGiveTwoShortRecords)
{
    const fs::path file = mProgram / "material.dat";
    EXPECT_FALSE(isMaterialDataReadable()); // missing
    qvtest::writeFile(file, "");
    EXPECT_FALSE(isMaterialDataReadable()); // empty
    writeRecords(file, {40});
    EXPECT_FALSE(isMaterialDataReadable()); // one record only
    writeRecords(file, {40, 60});
    EXPECT_TRUE(isMaterialDataReadable());
    writeRecords(file, {40, 2000});
    EXPECT_FALSE(isMaterialDataReadable()); // second record too long
    qvtest::writeFile(file, std::string("\x10\x00\x01", 3)); // cut short
    EXPECT_FALSE(isMaterialDataReadable());
}

TEST_F(ProgramFoldersTest, CheckPathsRepairsFoldersAndFillsTheUserFolders)
{
    std::vector<std::string> shown;
    programFolderLinks().showMessage = [&](const std::string& caption, const std::string& text) {
        EXPECT_EQ(caption, "Quorvane");
        shown.push_back(text);
    };
    setText(55, "/no/such/temp");
    setText(130, "/no/such/undo");
    setText(57, "Missing Core");
    fs::create_directories(mProgram / "Backdrops");
    setText(59, "Backdrops");
    fs::create_directories(mProgram / "Textures");
    setText(60, "Textures");
    fs::create_directories(mProgram / "Images");
    setText(61, "Images");
    qvtest::writeFile(mProgram / "Templates" / "Kitchen" / "a.plan", "plan");

    checkPaths();
    programFolderLinks().showMessage = nullptr;

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], getResString(2968));
    EXPECT_EQ(shown[1], getResString(2961));
    EXPECT_EQ(getTempFolder(), appendBackslash(platform::tempFolder().string()));
    EXPECT_EQ(getUndoFolder(), getTempFolder());
    EXPECT_STREQ(PrefMgr::instance().text(57), "Core Libraries");
    EXPECT_STREQ(PrefMgr::instance().text(59), "Backdrops"); // valid: kept
    for (const char* sub : {"Backdrops", "Textures", "Images", "Templates", "Toolbars"})
        EXPECT_TRUE(fs::is_directory(mSettings / sub)) << sub;
    EXPECT_TRUE(fs::exists(mSettings / "Templates" / "Kitchen" / "a.plan"));
    EXPECT_TRUE(reported(272032218).empty());
    ASSERT_EQ(reported(272032219).size(), 1u); // no program Toolbars folder
    EXPECT_NE(reported(272032219)[0].mText.find("Toolbars"), std::string::npos);
}

TEST_F(ProgramFoldersTest, CheckPathsGoesOnWhenTheUserFoldersCannotBeMade)
{
    programFolderLinks().showMessage = [](const std::string&, const std::string&) {};
    qvtest::writeFile(mRoot / "plainfile", "not a folder");
    setText(146, (mRoot / "plainfile" / "settings").string());
    EXPECT_NO_THROW(checkPaths());
    programFolderLinks().showMessage = nullptr;
    const auto failures = reported(272032299);
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].mLine, 1930);
    EXPECT_EQ(failures[1].mLine, 1942);
    EXPECT_EQ(failures[2].mLine, 1954);
    EXPECT_NE(failures[0].mText.find("Backdrops"), std::string::npos);
}

TEST_F(ProgramFoldersTest, MissingFilesAreFoundInIndexedFoldersAndCached)
{
    MissingFiles& files = MissingFiles::instance();
    const fs::path textures = mRoot / "tex";
    qvtest::writeFile(textures / "wood" / "Oak.JPG", "x");
    qvtest::writeFile(textures / "Pine.jpg", "x");
    setText(60, textures.string());

    const size_t builds = files.indexBuildCount();
    EXPECT_EQ(files.locateMissingFile("C:\\Old Pictures\\oak.jpg", {}, false, true),
              (textures / "wood" / "Oak.JPG").string());
    const size_t afterFirst = files.indexBuildCount();
    EXPECT_GT(afterFirst, builds);
    // A second file of the same folders comes from the cached indexes.
    EXPECT_EQ(files.locateMissingFile("/gone/PINE.JPG", {}, false, true), (textures / "Pine.jpg").string());
    EXPECT_EQ(files.indexBuildCount(), afterFirst);

    // A file found in place on a local disk is taken where it is.
    const fs::path here = mRoot / "here.png";
    qvtest::writeFile(here, "x");
    EXPECT_EQ(files.locateMissingFile(here.string(), {}, false, true), here.string());
    EXPECT_TRUE(dialogCalls.empty());
}

TEST_F(ProgramFoldersTest, AFileLookedForInVainIsNeitherSearchedNorAskedForAgain)
{
    MissingFiles& files = MissingFiles::instance();
    answers = {answerNo};
    EXPECT_EQ(files.locateMissingFile("C:\\x\\nowhere.jpg", {}, true, true), "");
    EXPECT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(dialogCalls[0].mCode, 272032191);
    EXPECT_TRUE(files.isKnownMissingFile("C:\\x\\nowhere.jpg"));
    const size_t builds = files.indexBuildCount();
    EXPECT_EQ(files.locateMissingFile("C:\\x\\nowhere.jpg", {}, true, true), "");
    EXPECT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(files.indexBuildCount(), builds);
}

TEST_F(ProgramFoldersTest, TheMissingFileQuestionCanStopOrBrowse)
{
    MissingFiles& files = MissingFiles::instance();
    std::vector<std::pair<std::string, std::string>> seenFilters;
    int seenInitial = -1;
    files.links().chooseFile = [&](const std::string& title, const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& filters, int initial) {
        EXPECT_EQ(title, "Browse For Missing File");
        EXPECT_EQ(name, "brick.bmp");
        seenFilters = filters;
        seenInitial = initial;
        return std::string("/chosen/brick.bmp");
    };
    answers = {answerYes};
    EXPECT_EQ(files.locateMissingFile("C:\\a\\brick.bmp", {}, true, false), "/chosen/brick.bmp");
    ASSERT_EQ(seenFilters.size(), 2u);
    EXPECT_EQ(seenFilters[0], std::make_pair(std::string("brick.bmp"), std::string("brick.bmp")));
    EXPECT_EQ(seenFilters[1], std::make_pair(std::string("All .bmp Files"), std::string("*.bmp")));
    EXPECT_EQ(seenInitial, 1);
    EXPECT_EQ(files.locateMissingFile("C:\\a\\brick.bmp", {}, true, false), "/chosen/brick.bmp");

    answers = {answerCancel};
    EXPECT_EQ(files.locateMissingFile("C:\\a\\one.bmp", {}, true, false), "");
    EXPECT_TRUE(files.skipsQuestions());
    EXPECT_EQ(files.locateMissingFile("C:\\a\\two.bmp", {}, true, false), "");
    EXPECT_EQ(dialogCalls.size(), 2u); // no question about the second file

    files.resetMissingFileState();
    EXPECT_FALSE(files.skipsQuestions());
    {
        ScopedMessageMode logOnly(modeLogOnly);
        EXPECT_EQ(files.locateMissingFile("C:\\a\\three.bmp", {}, true, false), "");
    }
    EXPECT_EQ(dialogCalls.size(), 2u); // log-only mode never asks
}

TEST_F(ProgramFoldersTest, ReportListsTwentyPathsAndCountsTheRest)
{
    MissingFiles& files = MissingFiles::instance();
    for (int i = 0; i < 25; ++i)
        files.locateMissingFile("C:\\pics\\missing" + std::to_string(100 + i) + ".jpg", {}, false, false);
    files.reportMissingFiles();
    const auto reports = reported(272032321);
    ASSERT_EQ(reports.size(), 1u);
    const std::string& text = reports[0].mText;
    EXPECT_NE(text.find("missing119.jpg\n"), std::string::npos);
    EXPECT_EQ(text.find("missing120.jpg"), std::string::npos);
    EXPECT_NE(text.find("Plus another 5 files.\n"), std::string::npos);
    EXPECT_FALSE(files.isKnownMissingFile("C:\\pics\\missing100.jpg")); // reset after the report

    files.reportMissingFiles(); // nothing missing: no report
    EXPECT_EQ(reported(272032321).size(), 1u);
}

TEST_F(ProgramFoldersTest, InvalidatedFolderIsScannedAgain)
{
    MissingFiles& files = MissingFiles::instance();
    const fs::path extra = mRoot / "extra";
    fs::create_directories(extra);
    EXPECT_EQ(files.locateMissingFile("/x/late.png", {extra.string()}, false, false), "");
    qvtest::writeFile(extra / "late.png", "x");
    files.resetMissingFileState();
    EXPECT_EQ(files.locateMissingFile("/x/late.png", {extra.string()}, false, false), ""); // cached index
    files.invalidateFolderIndex(extra.string());
    EXPECT_EQ(files.locateMissingFile("/x/late.png", {extra.string()}, false, false), (extra / "late.png").string());
}

TEST_F(ProgramFoldersTest, OldPictureFoldersAreRedirected)
{
    MissingFiles& files = MissingFiles::instance();
    qvtest::writeFile(mProgram / "Old-Textures" / "wood" / "oak.jpg", "x");
    qvtest::writeFile(mProgram / "Old-Backdrops" / "sky.jpg", "x");
    std::string path = "C:\\Program\\TEXTURES\\wood\\oak.jpg";
    EXPECT_TRUE(files.redirectToOldFolders(path));
    EXPECT_EQ(path, program() + "Old-Textures/wood/oak.jpg");
    EXPECT_EQ(files.locateMissingFile("C:\\Program\\TEXTURES\\wood\\oak.jpg", {}, false, false), path);

    std::string backdrop = "D:\\Data\\Backdrop\\sky.jpg";
    EXPECT_TRUE(files.redirectToOldFolders(backdrop));
    EXPECT_EQ(backdrop, program() + "Old-Backdrops/sky.jpg");

    std::string absent = "C:\\images\\none.jpg";
    EXPECT_FALSE(files.redirectToOldFolders(absent));
    EXPECT_EQ(absent, "C:\\images\\none.jpg");
}

TEST_F(ProgramFoldersTest, TempAndArchiveFolderTests)
{
    setText(55, (mRoot / "Temp").string());
    EXPECT_FALSE(warnIfInTempFolder((mRoot / "TEMP" / "a.plan").string()));
    EXPECT_EQ(reported(272003804).size(), 1u);
    EXPECT_FALSE(warnIfInTempFolder("/home/plans/a.plan"));
    EXPECT_EQ(reported(272003804).size(), 1u);

    EXPECT_TRUE(isInArchivesFolder(mSettings.string() + "/ARCHIVES/old.plan"));
    EXPECT_FALSE(isInArchivesFolder(mSettings.string() + "/Plans/old.plan"));
}
}

namespace
{
void writeZip(const fs::path& file, const std::string& entryName)
{
    wxFFileOutputStream out(wxString(file.string()));
    wxZipOutputStream zip(out);
    zip.PutNextEntry(wxString(entryName));
    zip.Write("data", 4);
    zip.Close();
}

TEST_F(ProgramFoldersTest, ArchiveEntriesAreIndexedAndDamagedArchivesSkipped)
{
    const fs::path folder = mRoot / "zips";
    fs::create_directories(folder);
    writeZip(folder / "pack.zip", "inner/Marble.PNG");
    qvtest::writeFile(folder / "broken.zip", "PK\x03\x04 this is not an archive");
    FolderIndex index(folder.string());
    EXPECT_EQ(index.find("marble.png"), (folder / "pack.zip").string() + zipSeparator() + "inner/Marble.PNG");
    EXPECT_EQ(index.find("pack.zip"), (folder / "pack.zip").string());
    EXPECT_EQ(index.find("broken.zip"), (folder / "broken.zip").string());
    EXPECT_EQ(index.find("nothing.png"), "");
}
}
