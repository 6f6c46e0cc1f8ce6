#include "app/ApplicationCore.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include <boost/format.hpp>

#include "app/AppFolders.h"
#include "app/AppServices.h"
#include "app/FileAssociations.h"
#include "app/HelpManager.h"
#include "app/PrefMgr.h"
#include "app/ProgramFolders.h"
#include "app/ResourceStrings.h"
#include "app/UpdateCheck.h"
#include "error/Checks.h"
#include "error/MessageCatalog.h"
#include "error/MessagingSystem.h"
#include "geometry/unitConv.h"
#include "error/NotBuilt.h"
#include "editing/CopyManager.h"
#include "geometry/CommandData.h"
#include "library/libraryManager.h"
#include "materials/materialsManager.h"
#include "platform/InstanceChannel.h"
#include "printing/paperTable.h"
#include "toolbars/ToolbarMgr.h"
#include "Text/fontMetrics.h"
#include "Text/fontObj.h"
#include "Text/textEntryStrings.h"

namespace
{
constexpr int kF1Key = 112;   // the toolkit's F1 key code is mapped by the caller
constexpr int kShiftKey = 16;
constexpr int kCtrlKey = 17;

uint64_t tickNow()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The data file that the folder lookup finds, else the one in the
// installation's data folder.
std::string resolveDataFile(const FallBackFileString& lookup)
{
    std::string path = lookup.resolve();
    if (fileExists(path))
        return path;
    const std::string installed = getDataFolder() + lookup.mFileName;
    return fileExists(installed) ? installed : path;
}
}

namespace
{
ApplicationCore*& currentCore()
{
    static ApplicationCore* core = nullptr;
    return core;
}
}

ApplicationCore* ApplicationCore::current() { return currentCore(); }

ApplicationCore::ApplicationCore(std::unique_ptr<AppWindowLayer> windows)
    : mRegionalSettings(NumberFormatInfo::fromUserLocale()), mWindows(std::move(windows))
{
    currentCore() = this;
    // The plan-wide defaults record carries the text-entry list.
    mPreviousTextEntryHooks = textEntryStrings::registerPlanDefaultsBody();
    mStartTick = tickNow();
    mLastInputTick = mStartTick;
    PrefMgr::links().snapSettingsLoaded = [this](const int32_t (&words)[5]) {
        mSnapSettings.indicatorSize = words[0];
        mSnapSettings.snapDistance = words[1];
        mSnapSettings.snapHistory = words[2];
        mSnapSettings.indicatorColor = words[3];
        mSnapSettings.extensionColor = words[4];
    };
}

ApplicationCore::~ApplicationCore()
{
    if (currentCore() == this)
        currentCore() = nullptr;
    genPlanInfoBodies::registerHooks(genPlanInfoBody::textEntryStrings, mPreviousTextEntryHooks);
    releaseMessageHold();
    PrefMgr::links().snapSettingsLoaded = nullptr;
    mInstanceServer.reset();
    mInstanceLock.reset();
}

void ApplicationCore::setProgramFolder()
{
    mProgramFolder = getProgramFolder();
    mRegisteredAppName = kRegisteredAppName;
}

void ApplicationCore::logSkipped(const char* step)
{
    logStartupLine(step);
    logStartupLine(startup_text::skipped);
}

bool ApplicationCore::runLaterStep(const char* step, const std::function<void()>& work)
{
    if (step != nullptr)
        logStartupLine(step);
    try {
        work();
        return true;
    } catch (const NotBuiltError& e) {
        logStartupLine(startup_text::skipped);
        MessageLog::instance().append(std::string("\t   (") + e.name() + ")\n");
        return false;
    }
}

// ---- start-up ------------------------------------------------------------------------

bool ApplicationCore::applyCommandLine(const CommandLineRequest& request)
{
    setProgramFolder();
    if (!request.valid)
        return false;
    if (request.allowMultiple)
        gAllowMultipleLaunch = true;
    if (request.registerExtensions) {
        // Registered on request: the process ends without a window (and
        // with success).
        associations::registerFileExtensions(true);
        mQuitEarly = true;
        return true;
    }
    if (!request.file.empty())
        mCommandLineFile = request.file;
    return true;
}

void ApplicationCore::writeSessionLogHeader()
{
    std::optional<OpenGLProbe> probe;
    try {
        probe = mWindows->openGLInfo();
    }
    catch (...) {
        probe.reset();
    }
    MessageLog::instance().writeSessionStart(probe);
}

bool ApplicationCore::startSession()
{
    // Until the main window exists, messages wait in the queue; the main
    // window shows them when the start-up is done.
    if (!mHoldingMessages) {
        MessagingSystem::instance().pushMode(modeHold);
        mHoldingMessages = true;
    }
    setProgramFolder();
    logStartupLine(startup_text::cleaning);
    cleanCommandLine();
    logStartupLine(startup_text::loadingPrefs);
    PrefMgr::instance().load();
    logStartupLine(startup_text::prefsLoaded);
    logStartupLine(startup_text::multipleLaunch);
    const bool allowMultiple = PrefMgr::instance().flag(kAllowMultipleLaunchPref) != 0;
    if (!mWindows->isCtrlKeyDown() && !gAllowMultipleLaunch && !allowMultiple) {
        if (!findRunningInstance())
            return false;
    }
    // Desktop composition cannot be switched by a program here: the XOR
    // feedback preference needs nothing at start.
    return true;
}

void ApplicationCore::cleanCommandLine()
{
    mCommandLineFile = cleanCommandLinePath(mCommandLineFile);
}

bool ApplicationCore::findRunningInstance()
{
    const std::string folder = platform::privateRuntimeFolder();
    if (folder.empty()) {
        // Without a private folder there is no safe channel: run on alone.
        logStartupLine("\t-> no private runtime folder; the single-instance check is off");
        return true;
    }
    mInstanceLock = std::make_unique<platform::InstanceLock>(folder);
    const std::string socket = platform::instanceSocketPath(folder);
    if (!mInstanceLock->isAnotherRunning()) {
        mInstanceServer = std::make_unique<platform::InstanceServer>();
        if (!mInstanceServer->start(socket, [this](const std::string& path) { return receiveHandedOverPath(path); })) {
            mInstanceServer.reset();
            logStartupLine("\t-> files from later starts cannot be received");
        }
        return true;
    }
    mInstanceLock.reset();
    // Without a file, or with one the running program would not open, this
    // start has nothing to hand over.
    if (mCommandLineFile.empty() || !isAcceptableHandOverPath(mCommandLineFile)) {
        mWindows->showMessage(getResString(kTitleString), getResString(kAlreadyRunningString));
        mQuitEarly = true;
        return false;
    }
    // The running program may be starting and not listen yet: try for a
    // few seconds before giving up.
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (platform::sendToRunningInstance(socket, mCommandLineFile)) {
            mQuitEarly = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Not taken: this process opens the file itself.
    logStartupLine("\t-> the running program did not take the file; opening it here");
    return true;
}

bool ApplicationCore::receiveHandedOverPath(const std::string& path)
{
    if (!isAcceptableHandOverPath(path))
        return false;
    mHandedOverPaths.push_back(path);
    scheduleHandOverOpening();
    return true;
}

std::vector<std::string> ApplicationCore::takeHandedOverPaths()
{
    std::vector<std::string> paths;
    paths.swap(mHandedOverPaths);
    return paths;
}

bool ApplicationCore::initialize()
{
    auto fail = [this] {
        mQuitEarly = true;
        return false;
    };

    // Floating-point traps stay masked: a bad value gives an infinity or a
    // NaN, which the code tests for, instead of a signal.

    logStartupLine(startup_text::paths);
    checkPaths();

    runLaterStep(startup_text::materials, [] { materialsManager::initialize(); });

    logStartupLine(startup_text::help);
    HelpManager::instance().initialize();

    logStartupLine(startup_text::recentFiles);
    if (!mWindows->loadRecentFiles())
        logStartupLine(startup_text::skipped);

    logStartupLine(startup_text::units);
    unitConv::instance().load(resolveDataFile(findUnitsFile()));

    runLaterStep(startup_text::paperSizes, [] { paperTable::instance().load(resolveDataFile(findPaperSizesFile())); });

    logStartupLine(startup_text::mainWindow);
    releaseMessageHold();
    if (!mWindows->createMainFrame(getMainFrameTitle()) || !mWindows->hasMainFrame())
        return fail();

    runLaterStep(startup_text::fonts, [this] { initSystemFonts(); });

    logStartupLine(startup_text::errorReporting);
    initErrorReporting();

    // The material data check belongs to the materials manager, which
    // reads that file; without it nothing reads the file.

    if (auto scale = mWindows->screenVerticalScale())
        setScreenVerticalScale(*scale);

    mWindows->setMainFrameTitle(getMainFrameTitle());

    runLaterStep(startup_text::libraryBrowser, [this] {
        int32_t& attributes = PrefMgr::instance().integer(kLibraryBrowserPref);
        mLibraryAttribute = (attributes & kLibraryBrowserBit) != 0;
        attributes &= ~kLibraryBrowserBit;
        libraryManager::create();
    });

    mPlanFileFilter = getResString(kPlanFilterString);

    runLaterStep(startup_text::toolbars, [] { getToolbarMgr().initialize(); });
    runLaterStep(startup_text::commands, [] { CommandData::buildTable(); });

    logStartupLine(startup_text::buildingWindows);
    buildWindows(mLibraryAttribute);

    logStartupLine(startup_text::settingUpMenus);
    if (!mWindows->setupMenus())
        logStartupLine(startup_text::skipped);

    logStartupLine(startup_text::extensions);
    setProgramFolder();
    associations::registerFileExtensions(false);

    logStartupLine(startup_text::openGL);
    checkOpenGLDrivers();

    mWindows->finishStartup();

    if (!mCommandLineFile.empty())
        mWindows->openFile(mCommandLineFile);

    logStartupLine(startup_text::done);
    return true;
}

void ApplicationCore::initSystemFonts()
{
    auto* dimension = static_cast<const fontObj*>(PrefMgr::instance().object(kDimensionFontPref));
    auto* materials = static_cast<const fontObj*>(PrefMgr::instance().object(kMaterialsFontPref));
    QV_CHECK_NOT_NULL(dimension);
    QV_CHECK_NOT_NULL(materials);
    mDimensionFont = std::make_unique<fontObj>(*dimension);
    mDimensionFont->setFlags(mDimensionFont->flags() | kSystemFontStyle);
    mMaterialsFont = std::make_unique<fontObj>(*materials);
    mMaterialsFont->setFlags(mMaterialsFont->flags() | kSystemFontStyle);
    mWindows->buildFontFaceList();
}

const fontMetrics& ApplicationCore::getCachedFont(const fontObj& font)
{
    auto found = mFontCache.find(font);
    if (found == mFontCache.end()) {
        std::unique_ptr<fontMetrics> metrics = fontMetrics::build(font);
        QV_CHECK_NOT_NULL(metrics.get());
        found = mFontCache.emplace(font, std::move(metrics)).first;
    }
    return *found->second;
}

void ApplicationCore::releaseMessageHold()
{
    if (mHoldingMessages) {
        MessagingSystem::instance().popMode();
        mHoldingMessages = false;
    }
}

void ApplicationCore::buildWindows(bool libraryAttribute)
{
    logStartupLine(startup_text::buildMain);
    if (!mWindows->buildMainMenus())
        logStartupLine(startup_text::skipped);
    logStartupLine(startup_text::buildLibrary);
    (void)libraryAttribute; // the library manager is made with the browser
    logStartupLine(startup_text::skipped);
    logStartupLine(startup_text::buildAccelerators);
    if (!mWindows->buildAcceleratorTable())
        logStartupLine(startup_text::skipped);
    mWindows->applyWindowLayout("Startup");
}

bool ApplicationCore::runStartupActions()
{
    return runStartupActionQueue(mStartupActions);
}

void ApplicationCore::initErrorReporting()
{
    const std::string catalogue = messageCatalogPath();
    std::ifstream in(catalogue, std::ios::binary);
    if (catalogue.empty() || !in) {
        std::string text = getResString(kErrorFileString);
        try {
            boost::format f(text);
            f.exceptions(boost::io::no_error_bits);
            text = (f % catalogue).str();
        }
        catch (const std::exception&) {
        }
        mWindows->showMessage(std::string(), text);
    }
}

void ApplicationCore::checkOpenGLDrivers()
{
    std::optional<OpenGLProbe> probe;
    try {
        probe = mWindows->openGLInfo();
    }
    catch (...) {
        probe.reset();
    }
    if (!probe) {
        logStartupLine(startup_text::skipped);
        return;
    }
    if (int32_t code = openGLDriverMessage(probe->vendor, probe->version))
        MessagingSystem::instance().askCode("AppMgr", 0, informationKind, code, okButtons);
}

// ---- shut-down ---------------------------------------------------------------------------

void ApplicationCore::shutdown()
{
    if (mQuitEarly || mShutDown)
        return;
    mShutDown = true;
    mInstanceServer.reset();

    runLaterStep(startup_text::copyManager, [] { CopyManager::instance().shutdown(); });

    logStartupLine(startup_text::helpEnd);
    HelpManager::instance().shutdown();

    runLaterStep(startup_text::libraryEnd, [] { libraryManager::terminate(); });
    runLaterStep(startup_text::materialsEnd, [] { materialsManager::shutdown(); });
    logSkipped(startup_text::cadItems);
    logSkipped(startup_text::exportServices);
    logSkipped(startup_text::globalStrings);
    logSkipped(startup_text::frameReference);
}

int ApplicationCore::endSession()
{
    releaseMessageHold();
    shutdown();
    MessageLog::instance().writeSessionEnd();
    return mExitCode;
}

// ---- event filter ------------------------------------------------------------------------

bool ApplicationCore::removeClosedModelessDialog()
{
    if (mFilterBusy)
        return false;
    mFilterBusy = true;
    bool removed = false;
    for (auto it = mModelessDialogs.begin(); it != mModelessDialogs.end(); ++it) {
        if (it->second && it->second->hasBeenClosed()) {
            std::unique_ptr<ModelessDialogEntry> dialog = std::move(it->second);
            mModelessDialogs.erase(it);
            dialog->destroyWindow();
            removed = true;
            break;
        }
    }
    mFilterBusy = false;
    return removed;
}

void ApplicationCore::holdModelessDialog(int kind, std::unique_ptr<ModelessDialogEntry> dialog)
{
    mModelessDialogs[kind] = std::move(dialog);
}

bool ApplicationCore::handleKey(int keyCode, bool pressed)
{
    switch (keyCode) {
    case kF1Key:
        if (!pressed)
            return false;
        HelpManager::instance().handleCommand(HelpManager::kCurrentModeCommand, currentHelpContext());
        return true;
    case kShiftKey:
        if (!pressed)
            mShiftWithCtrl = 0;
        else if (gCtrlDown)
            mShiftWithCtrl = 1;
        return false;
    case kCtrlKey:
        mCtrlDown = pressed ? 1 : 0;
        gCtrlDown = pressed;
        return false;
    default:
        return false;
    }
}

int32_t ApplicationCore::currentHelpContext() const
{
    if (mRunningDialogId != 0)
        return mRunningDialogId;
    if (int32_t context = HelpManager::instance().currentContext(); context > 0)
        return context;
    return mWindows->activeEditMode();
}

void ApplicationCore::noteInput()
{
    mLastInputTick = tickNow();
}

// ---- services ----------------------------------------------------------------------------

void ApplicationCore::changeRedrawLock(bool release)
{
    if (!release)
        ++mRedrawLockCount;
    else if (mRedrawLockCount > 0)
        --mRedrawLockCount;
    if (mRedrawLockCount == 0)
        mWindows->redrawPendingViews();
}

void ApplicationCore::setModalDialog(modalDialog* dialog)
{
    mModalDialogs.push_back(dialog);
}

void ApplicationCore::popModalDialog()
{
    if (!mModalDialogs.empty())
        mModalDialogs.pop_back();
}

modalDialog* ApplicationCore::getActiveModalDialog() const
{
    return mModalDialogs.empty() ? nullptr : mModalDialogs.back();
}

void ApplicationCore::forgetPlan(const plan* gone)
{
    if (!gone)
        return;
    for (plan*& entry : mPlanQueue)
        if (entry == gone)
            entry = nullptr;
    if (mCurrentPlan == gone)
        mCurrentPlan = nullptr;
}

void ApplicationCore::registerSymbol(librarySymbol* symbol)
{
    mSymbols.push_back(symbol);
}

void ApplicationCore::unregisterSymbol(const librarySymbol* symbol)
{
    for (librarySymbol*& entry : mSymbols)
        if (entry == symbol)
            entry = nullptr;
}
