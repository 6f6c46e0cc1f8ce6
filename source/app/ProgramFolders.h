// The program's folders and data files: the folders named by preferences,
// the user settings folder and its sub-folders, the program's own folders,
// the start-up check that repairs them, and the search for files that a plan
// refers to but that are no longer where they were.
//
// Every folder text ends in a path separator ('/').
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "utility/FileNames.h"

// Adds a trailing '/' when the text does not end in a separator ('/' or '\').
std::string appendBackslash(const std::string& path);

// The text of a folder preference; relative to the program folder when
// relative, ending in a separator; "" when the preference is unset. A stored
// Windows-form text is turned into its POSIX form first.
std::string getPrefPath(int index);

// The program folder (the installation folder), ending in '/'.
std::string getProgramFolder();

// Folders named by preferences.
std::string getTempFolder();           // #55
std::string getLibraryFolder();        // #56
std::string getCoreLibraryFolder();    // #57
std::string getPatternFolder();        // #58
std::string getBackdropFolder();       // #59
std::string getTextureFolder();        // #60
std::string getImageFolder();          // #61
std::string getUndoFolder();           // #130
std::string getUserSettingsFolder();   // #146, created when missing

// Sub-folders of the user settings folder (not created here).
std::string getUserTexturesFolder();
std::string getUserBackdropsFolder();
std::string getUserImagesFolder();
std::string getUserTemplatesFolder();
std::string getUserToolbarsFolder();
std::string getUserHotkeysFolder();
std::string getUserLibraryFolder();
std::string getDatabaseLibraryFolder();
std::string getArchivesFolder();

// The program's own folders.
std::string getProgramDataFolder();      // the installation folder
std::string getProgramTemplatesFolder(); // <program data>/Templates/
std::string getProgramToolbarsFolder();
std::string getProgramHotkeysFolder();
// The configuration folder shared by the program's users; on this system the
// per-user configuration folder ($XDG_CONFIG_HOME/Tamberlin Inc/Quorvane/9.0/).
// Created when missing.
std::string getCommonConfigFolder();
// The per-user application data folder ($XDG_DATA_HOME/Quorvane/), created.
std::string getUserAppDataFolder();
// The user's documents folder, "" when there is none.
std::string getUserDataFolder();
// <documents>/Quorvane 9.0 Data/: the default of the user settings folder.
std::string getDefaultUserSettingsFolder();

// Library and sample folders (none of them is created here).
std::string getCoreLibrariesFolder();         // <common config>/Core Libraries/
std::string getManufacturerLibrariesFolder(); // <common config>/Manufacturer Libraries/
std::string getReferencedFilesFolder();       // <common config>/Referenced Files/
// <program folder>Image Samples (no trailing separator); the relative path
// "Image Samples" while the program folder is not known.
std::string getImageSamplesFolder();

// The program's data files.
FallBackFileString findUnitsFile();      // "units.dat": user settings, then program data
FallBackFileString findPaperSizesFile(); // "sheetSizes.sheet", the same folders
std::string findMaterialDataFile();      // <program folder>material.dat
// The material file opens and its first two records (at most 1024 bytes
// each) can be read.
bool isMaterialDataReadable();

// How checkPaths shows its messages (caption, text); unset, they go through
// the messaging system as information.
struct ProgramFolderLinks
{
    std::function<void(const std::string& caption, const std::string& text)> showMessage;
};
ProgramFolderLinks& programFolderLinks();

// The start-up step "Checking paths": resets folder preferences that name no
// folder and creates or fills the user settings sub-folders.
void checkPaths();

// Reports a warning when the path lies in the temporary folder; always false.
bool warnIfInTempFolder(const std::string& path);
// The archives folder appears (without regard to case) in the path.
bool isInArchivesFolder(const std::string& path);

// The lower-cased names of the files below a folder, the entries of its
// ".zip" archives included (at most kMaxFiles names, kMaxDepth folders deep,
// kMaxArchiveEntries per archive; links are not followed). An archive entry
// is found as <archive>#zip:<entry>.
class FolderIndex
{
public:
    static constexpr size_t kMaxFiles = 200000;
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxArchiveEntries = 20000;

    explicit FolderIndex(const std::string& folder);
    // The path of the first file of that (lower-cased) name, "" when none.
    std::string find(const std::string& lowerName) const;
    size_t size() const { return mFiles.size(); }

private:
    void addArchiveEntries(const std::string& archive);

    std::unordered_map<std::string, std::string> mFiles;
};

// The application's missing-file state: which referenced files were found
// where, which were looked for in vain, and the file indexes of the folders
// searched.
class MissingFiles
{
public:
    static constexpr size_t kReportLimit = 20;

    static MissingFiles& instance();

    struct Links
    {
        // The folders of the open documents' files.
        std::function<std::vector<std::string>()> openDocumentFolders;
        // A file chooser: title, initial name, filters as (label, pattern)
        // pairs, the filter chosen at first; answers the chosen path or "".
        std::function<std::string(const std::string& title, const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& filters,
                                  int initialFilter)>
            chooseFile;
    };
    Links& links() { return mLinks; }

    std::string locateMissingFile(const std::string& path, const std::vector<std::string>& extraFolders,
                                  bool mayAsk, bool checkInPlace);
    bool redirectToOldFolders(std::string& path);
    bool isKnownMissingFile(const std::string& path) const { return mKnownMissingFiles.count(path) != 0; }
    void resetMissingFileState();
    void invalidateFolderIndex(const std::string& folder);
    void reportMissingFiles();

    // Drops every folder index, so that each folder is scanned again.
    void forgetFolderIndexes() { mFolderIndexes.clear(); }

    // For tests: how many folder indexes were built so far.
    size_t indexBuildCount() const { return mIndexBuilds; }
    bool skipsQuestions() const { return mSkipMissingFileQuestions; }

private:
    struct IndexEntry
    {
        std::shared_ptr<FolderIndex> index;
        bool refresh = false;
    };

    std::set<std::string> mKnownMissingFiles;
    std::map<std::string, std::string> mResolvedFiles;
    std::map<std::string, IndexEntry> mFolderIndexes;
    bool mSkipMissingFileQuestions = false;
    size_t mIndexBuilds = 0;
    Links mLinks;
};

// Whether a path lies on a local (not a network) file system.
bool isOnLocalDrive(const std::string& path);
