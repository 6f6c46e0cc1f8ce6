// The state and the start-up, shut-down and bookkeeping work of the
// application object, apart from the GUI library's application class: the
// application object (applicationManager) is this core plus the wxApp. The
// core reaches windows only through its AppWindowLayer, so the whole
// ordered start-up also runs without a display.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Text/fontObj.h"
#include "app/StartUp.h"
#include "document/genPlanInfoBodies.h"
#include "platform/NumberFormat.h"

class fontMetrics;
class plan;
class modalDialog;
class librarySymbol;

namespace platform
{
class InstanceLock;
class InstanceServer;
}

// The snap settings record: indicator size, snap distance, snap history,
// indicator colour and extension colour (colour references 0x00BBGGRR).
struct SnapSettings
{
    int32_t indicatorSize = 0;
    int32_t snapDistance = 0;
    int32_t snapHistory = 1;
    int32_t indicatorColor = 0x0000FF;
    int32_t extensionColor = 0xFF0000;
};

// A modeless dialog held by the application under its kind: the dialog
// framework tells whether the user has closed it, and the application then
// destroys its window and the dialog.
class ModelessDialogEntry
{
public:
    virtual ~ModelessDialogEntry() = default;
    virtual bool hasBeenClosed() const = 0;
    // Destroys the dialog's window when it still has one.
    virtual void destroyWindow() = 0;
};

class ApplicationCore
{
public:
    static constexpr int32_t kStructuredExceptionCode = 272000009;
    static constexpr int32_t kInvalidParameterCode = 272000008;
    static constexpr int32_t kUnexpectedExceptionCode = 272000999;
    static constexpr int32_t kBadColorIndexCode = 272032114;
    static constexpr int kAlreadyRunningString = 8071;
    static constexpr int kTitleString = 10;
    static constexpr int kMaterialDataString = 2699;
    static constexpr int kErrorFileString = 2228;
    static constexpr int kPlanFilterString = 2390;
    static constexpr int kAllowMultipleLaunchPref = 216;
    static constexpr int kLibraryBrowserPref = 132;
    static constexpr int32_t kLibraryBrowserBit = 0x8000;
    static constexpr const char* kRegisteredAppName = "TOLMENIX";
    static constexpr int kDimensionFontPref = 3;
    static constexpr int kMaterialsFontPref = 4;
    static constexpr uint8_t kSystemFontStyle = 0x10;

    explicit ApplicationCore(std::unique_ptr<AppWindowLayer> windows);
    virtual ~ApplicationCore();
    ApplicationCore(const ApplicationCore&) = delete;
    ApplicationCore& operator=(const ApplicationCore&) = delete;

    // The running application: the core made last, null once it is
    // destroyed (and before any is made).
    static ApplicationCore* current();

    AppWindowLayer& windows() { return *mWindows; }

    // ---- start-up ------------------------------------------------------------------
    // The command line once read: false when it could not be read. The
    // switch that registers the file associations does so here and sets
    // mQuitEarly: the process then ends without a window.
    bool applyCommandLine(const CommandLineRequest& request);
    void writeSessionLogHeader();
    // False when this process must not run (another one took over).
    bool startSession();
    void cleanCommandLine();
    // True when no other instance runs (this one then listens for files
    // handed over by later starts).
    bool findRunningInstance();
    // The ordered start-up of the subsystems; false when the program cannot
    // run (mQuitEarly is then set).
    bool initialize();
    void buildWindows(bool libraryAttribute);
    // Messages are held back from the start of the session until the main
    // window is made (then they wait for it to show them); this ends the
    // hold early, as a failed start-up must.
    void releaseMessageHold();
    bool runStartupActions();
    void initErrorReporting();
    // The dimension and materials fonts from their preferences (style flag
    // 0x10 set in both), then the list of installed font faces.
    void initSystemFonts();
    const fontObj* dimensionFont() const { return mDimensionFont.get(); }
    const fontObj* materialsFont() const { return mMaterialsFont.get(); }
    void checkOpenGLDrivers();
    // The measurements of the font: made on the first request for a font
    // that no cached one equals (fonts differing only in character set are
    // one entry) and kept until the application ends.
    const fontMetrics& getCachedFont(const fontObj& font);
    size_t cachedFontCount() const { return mFontCache.size(); }
    // What the running program does with a path handed over by a second
    // start: accepted when it is a file the program opens; it is opened from
    // the event loop.
    bool receiveHandedOverPath(const std::string& path);

    // ---- shut-down -----------------------------------------------------------------
    // The ordered shut-down of the subsystems; runs at most once, and not at
    // all when the process quit early.
    void shutdown();
    // Shut-down and the session's end line; the exit code.
    int endSession();

    // ---- event filter ----------------------------------------------------------------
    // Removes the first closed modeless dialog (in kind order); true when
    // one was removed (the event is then consumed). Not re-entrant.
    bool removeClosedModelessDialog();
    // Holds a modeless dialog under its kind (replacing one held before).
    void holdModelessDialog(int kind, std::unique_ptr<ModelessDialogEntry> dialog);
    size_t modelessDialogCount() const { return mModelessDialogs.size(); }
    // Key presses and releases as the event filter sees them; true when the
    // key was handled here (F1 shows the help of the current context).
    bool handleKey(int keyCode, bool pressed);
    // The help context F1 shows: the running dialog's, else the help
    // manager's current one, else the active plan view's edit mode.
    int32_t currentHelpContext() const;
    // Marks user input now (the idle clock of the wait cursor).
    void noteInput();
    uint64_t lastInputTick() const { return mLastInputTick; }
    uint64_t startTick() const { return mStartTick; }

    // ---- services ------------------------------------------------------------------
    SnapSettings& getSnapSettings() { return mSnapSettings; }
    const NumberFormatInfo& getRegionalSettings() const { return mRegionalSettings; }

    // Without release takes the redraw lock; with it gives it back (never
    // below 0). At 0 the held-back redraws of the windows are done.
    void changeRedrawLock(bool release);
    int32_t redrawLockCount() const { return mRedrawLockCount; }

    void setModalDialog(modalDialog* dialog);
    void popModalDialog();
    modalDialog* getActiveModalDialog() const;
    size_t modalDepth() const { return mModalDialogs.size(); }
    // The resource id of the dialog that runs now (0 when none).
    void setRunningDialogId(int id) { mRunningDialogId = id; }

    plan* currentPlan() const { return mCurrentPlan; }
    void setCurrentPlan(plan* current) { mCurrentPlan = current; }
    std::deque<plan*>& planQueue() { return mPlanQueue; }
    // Called when a plan goes: every reference to it becomes null.
    void forgetPlan(const plan* gone);

    void registerSymbol(librarySymbol* symbol);
    void unregisterSymbol(const librarySymbol* symbol);
    const std::vector<librarySymbol*>& getSymbols() const { return mSymbols; }
    void clearSymbols() { mSymbols.clear(); }

    StartupActionQueue& startupActions() { return mStartupActions; }

    const std::string& commandLineFile() const { return mCommandLineFile; }
    void setCommandLineFile(const std::string& file) { mCommandLineFile = file; }
    const std::string& registeredAppName() const { return mRegisteredAppName; }
    const std::string& programFolder() const { return mProgramFolder; }
    const std::string& planFileFilter() const { return mPlanFileFilter; }
    bool quitEarly() const { return mQuitEarly; }
    void setQuitEarly() { mQuitEarly = true; }
    int exitCode() const { return mExitCode; }
    bool hasShutDown() const { return mShutDown; }
    bool shiftWithCtrl() const { return mShiftWithCtrl != 0; }
    bool ctrlDown() const { return mCtrlDown != 0; }
    // The library browser bit of the preference was set at start-up.
    bool libraryAttributeWasSet() const { return mLibraryAttribute; }

    // The files handed over by later starts, waiting to be opened.
    std::vector<std::string> takeHandedOverPaths();

protected:
    // Opens the next waiting handed-over file from the event loop (the
    // application object arranges the call).
    virtual void scheduleHandOverOpening() {}

private:
    void setProgramFolder();
    void logSkipped(const char* step);
    // Logs the step and runs it; a step whose part of the program is not
    // built is logged as skipped (false) and the start-up goes on.
    bool runLaterStep(const char* step, const std::function<void()>& work);

    std::string mCommandLineFile;
    std::string mRegisteredAppName;
    std::string mProgramFolder;
    uint8_t mShiftWithCtrl = 0;
    uint8_t mCtrlDown = 0;
    uint64_t mStartTick = 0;
    uint64_t mLastInputTick = 0;
    std::map<int, std::unique_ptr<ModelessDialogEntry>> mModelessDialogs;
    SnapSettings mSnapSettings;
    NumberFormatInfo mRegionalSettings;
    bool mQuitEarly = false;
    bool mShutDown = false;
    std::vector<librarySymbol*> mSymbols;
    int mExitCode = 0;
    std::vector<modalDialog*> mModalDialogs;
    int mRunningDialogId = 0;
    plan* mCurrentPlan = nullptr;
    std::deque<plan*> mPlanQueue;
    StartupActionQueue mStartupActions;
    std::string mPlanFileFilter;
    int32_t mRedrawLockCount = 0;
    bool mLibraryAttribute = false;
    bool mFilterBusy = false;
    bool mHoldingMessages = false;
    std::unique_ptr<AppWindowLayer> mWindows;
    std::unique_ptr<platform::InstanceLock> mInstanceLock;
    std::unique_ptr<platform::InstanceServer> mInstanceServer;
    std::vector<std::string> mHandedOverPaths;
    std::unique_ptr<fontObj> mDimensionFont;
    std::unique_ptr<fontObj> mMaterialsFont;
    std::map<fontObj, std::unique_ptr<fontMetrics>> mFontCache;
    // The text-entry body hooks in place before this application registered
    // its own; put back when it ends.
    genPlanInfoBodyHooks mPreviousTextEntryHooks;
};
