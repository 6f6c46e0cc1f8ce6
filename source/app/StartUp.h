// Pieces of the program's start-up that do not need a window: the command
// line, the file path handed over by a second start, the OpenGL driver check,
// the queue of start-up actions and the window side of the start-up as an
// interface (so the ordered start-up also runs without a display).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "error/MessageLog.h"

class wxCmdLineParser;

// Set by the command-line switch "multi": no single-instance check.
extern bool gAllowMultipleLaunch;
// Follows the Ctrl key as the event filter sees it.
extern bool gCtrlDown;

// ---- command line --------------------------------------------------------------------

struct CommandLineRequest
{
    // The file to open, as given (cleaned later); "" when none.
    std::string file;
    bool registerExtensions = false;
    bool allowMultiple = false;
    // False when the command line could not be read (unknown switch, more
    // than one file); error holds the parser's text.
    bool valid = true;
    std::string error;
};

// Declares the program's command line: the optional parameter "file" and the
// switches "register_file_extensions", "reg" and "multi", by their short names
// only. Options start with "-" alone: "/" begins an absolute path here.
void declareCommandLine(wxCmdLineParser& parser);
// Reads a parsed command line.
CommandLineRequest readCommandLine(const wxCmdLineParser& parser, int parseResult);
// Parses arguments (without the program name) the way start-up does.
CommandLineRequest parseCommandLine(const std::vector<std::string>& arguments);

// Drops one leading and one trailing double quote, then makes the path
// absolute against the current folder and normal (no "." or ".." parts,
// no doubled separators). "" stays "".
std::string cleanCommandLinePath(const std::string& path);

// ---- hand-over from a second start ------------------------------------------------------

// The longest path accepted from another process.
constexpr size_t kMaxHandOverPath = 4095;

// The extensions of the files the program opens (lower case, with the dot).
const std::vector<std::string>& openableExtensions();
// Whether a file name ends in one of them (case-insensitive).
bool hasOpenableExtension(const std::string& path);
// A path handed over by another process is opened only when it is an
// absolute path of at most kMaxHandOverPath characters, without control
// characters, naming an existing regular file that can be read and whose
// extension is one the program opens.
bool isAcceptableHandOverPath(const std::string& path);

// ---- OpenGL driver check ---------------------------------------------------------------

constexpr int32_t kSoftwareOpenGLMessage = 272032207;
constexpr int32_t kOldOpenGLMessage = 272032208;

// The message the driver's vendor and version call for: the software
// renderer message when the vendor names "Microsoft", the old-version
// message when the version is below 1.2, else 0.
int32_t openGLDriverMessage(const std::string& vendor, const std::string& version);

// ---- start-up actions -----------------------------------------------------------------

class StartupAction
{
public:
    virtual ~StartupAction() = default;
    // True when the start-up must stop.
    virtual bool run() = 0;
};

using StartupActionQueue = std::deque<std::shared_ptr<StartupAction>>;

// Runs the actions in order, removing each one that ran; false (leaving the
// action in the queue) as soon as one asks to stop.
bool runStartupActionQueue(StartupActionQueue& queue);

// ---- the window side of the start-up -----------------------------------------------------

// What the start-up, the main loop and the shut-down ask of the windows.
// Steps the windows cannot do yet answer false, and the start-up logs them
// as skipped.
class AppWindowLayer
{
public:
    virtual ~AppWindowLayer() = default;

    // Makes the main frame with the title and makes it the top window;
    // false when it could not be made.
    virtual bool createMainFrame(const std::string& title) = 0;
    virtual bool hasMainFrame() const = 0;
    virtual void setMainFrameTitle(const std::string& title) = 0;
    // Minus the screen's vertical resolution divided by its horizontal one;
    // nullopt when unknown.
    virtual std::optional<double> screenVerticalScale() = 0;
    // The menu manager's recent files, from the preferences.
    virtual bool loadRecentFiles() = 0;
    // "\t-> main window": menu bar 3 and the end of the menu set-up.
    virtual bool buildMainMenus() = 0;
    virtual bool buildAcceleratorTable() = 0;
    virtual bool applyWindowLayout(const std::string& name) = 0;
    virtual bool setupMenus() = 0;
    // Shows the queued messages and lets the active child update its menus.
    virtual void finishStartup() = 0;
    // Opens a plan or layout file (the frame's command 129).
    virtual void openFile(const std::string& path) = 0;
    // Posts the start-up dialog command (1718) to the frame; false when the
    // frame cannot answer it.
    virtual bool postStartupCommand() = 0;
    virtual bool hasActivePlanView() = 0;
    // The active plan view's edit mode, -1 without one.
    virtual int32_t activeEditMode() = 0;
    // Every window that holds back a redraw does it now.
    virtual void redrawPendingViews() = 0;
    // Ctrl is held down now.
    virtual bool isCtrlKeyDown() = 0;
    // A message box with no parent.
    virtual void showMessage(const std::string& caption, const std::string& text) = 0;
    // The OpenGL driver's details; nullopt when they cannot be read.
    virtual std::optional<OpenGLProbe> openGLInfo() = 0;
    // Reads the faces of the installed fonts (the display knows them).
    virtual void buildFontFaceList() {}
};

// The texts of the start-up and shut-down steps, as the message log shows them.
namespace startup_text
{
inline constexpr const char* bootstrap = "Bootstrap";
inline constexpr const char* cleaning = "Cleaning up command line input";
inline constexpr const char* loadingPrefs = "Loading Preferences";
inline constexpr const char* prefsLoaded = "Preferences Loaded";
inline constexpr const char* multipleLaunch = "Checking for multiple launch";
inline constexpr const char* updates = "Checking for updates";
inline constexpr const char* paths = "Checking paths";
inline constexpr const char* materials = "Initializing materials manager";
inline constexpr const char* help = "Initializing help";
inline constexpr const char* recentFiles = "Initializing recent files";
inline constexpr const char* units = "Loading unit conversions";
inline constexpr const char* paperSizes = "Loading paper sizes";
inline constexpr const char* mainWindow = "Creating main MDI window";
inline constexpr const char* fonts = "Initializing system fonts";
inline constexpr const char* errorReporting = "Initializing error reporting system";
inline constexpr const char* libraryBrowser = "Initializing library browser";
inline constexpr const char* toolbars = "Initializing toolbars";
inline constexpr const char* commands = "Initializing commands";
inline constexpr const char* buildingWindows = "Building windows";
inline constexpr const char* settingUpMenus = "Setting up menus";
inline constexpr const char* extensions = "Registering file extensions";
inline constexpr const char* openGL = "Checking OpenGL drivers";
inline constexpr const char* done = "Done initializing application";
inline constexpr const char* buildMain = "\t-> main window";
inline constexpr const char* buildLibrary = "\t-> library browser window";
inline constexpr const char* buildAccelerators = "\t-> accelerator table for main window";
// Follows the text of a step whose part of the program is not in this build.
inline constexpr const char* skipped = "\t-> skipped: not available in this version";

inline constexpr const char* copyManager = "Closing down copy manager";
inline constexpr const char* helpEnd = "Terminating help manager";
inline constexpr const char* libraryEnd = "Terminating library manager";
inline constexpr const char* materialsEnd = "Shutting down material manager";
inline constexpr const char* cadItems = "Clearing CAD items";
inline constexpr const char* exportServices = "Shutting down export services";
inline constexpr const char* globalStrings = "Deleting global strings";
inline constexpr const char* frameReference = "Clearing frame reference";
}

// Appends one step line (the text and a line end) to the message log.
void logStartupLine(const std::string& text);
