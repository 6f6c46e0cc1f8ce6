#include "app/AppServices.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "app/AppFolders.h"
#include "app/HelpManager.h"
#include "app/ResourceStrings.h"
#include "error/MessagingSystem.h"
#include "platform/TextEncoding.h"

namespace
{
constexpr int kTitleString = 10;
constexpr int kTitleSuffixString = 11;
constexpr int kBuildString = 8995;
constexpr int kMakerString = 10203;
constexpr int kLabelString = 6260;
constexpr int kRedirectString = 2257;
constexpr int kPlaceLibraryObjectString = 8714;
constexpr int32_t kBadColorIndex = 272032114;
constexpr size_t kStatusTextLimit = 256;

double gScreenVerticalScale = -1.0;

std::string joined(const char* a, const char* b, const char* c)
{
    return std::string(a) + b + c;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}
}

// ---- version and title ---------------------------------------------------------------------

std::string getRegistryVersion()
{
    return "9.0";
}

std::string getVersionString()
{
    return joined("9", ".", "6");
}

std::string getBuildString()
{
    return joined("1", ".", "1");
}

std::string getFullVersionString()
{
    return getVersionString() + "." + getBuildString();
}

std::string getBuildText()
{
    return getResString(kBuildString) + getFullVersionString();
}

std::string getApplicationTitle(bool withVersion)
{
    std::string title = getResString(kTitleString);
    if (withVersion)
        title += " " + getRegistryVersion();
    const std::string suffix = getResString(kTitleSuffixString);
    if (suffix.size() > 1)
        title += " " + suffix;
    return title;
}

std::string getMainFrameTitle()
{
    return getApplicationTitle(true);
}

std::string getProductDescription()
{
    return getMainFrameTitle() + "; Version " + getFullVersionString() + "; " + getResString(kMakerString) + "; 2009";
}

// ---- colours ---------------------------------------------------------------------------------

rgbColor getStandardColor(int index, bool report)
{
    static const rgbColor table[16] = {
        {255, 255, 255}, {192, 192, 192}, {128, 128, 128}, {0, 0, 0},     {255, 0, 0}, {128, 0, 0},
        {255, 255, 0},   {128, 128, 0},   {0, 255, 0},     {0, 128, 0},   {0, 255, 255}, {0, 128, 128},
        {0, 0, 255},     {0, 0, 128},     {255, 0, 255},   {128, 0, 128},
    };
    if (index < 0 || index > 15) {
        if (report)
            MessagingSystem::instance().reportCode("AppMgr", 0, errorKind, kBadColorIndex);
        index = std::clamp(index, 0, 15);
    }
    return table[index];
}

// ---- resource texts ----------------------------------------------------------------------------

int foldResourceId(int id)
{
    if (id >= 2000 && id <= 2049)
        return 2112;
    if (id >= 23501 && id <= 23600)
        return 23501;
    if (id >= 4100 && id <= 4109)
        return 4100;
    if (id >= 23000 && id <= 23199)
        return 23000;
    if (id <= 0 || id > 32767)
        return 0;
    return id;
}

bool loadResourceText(int id, char* buffer, size_t limit)
{
    if (!buffer || limit < 1) {
        MessagingSystem::instance().reportAssertion("AppMgr", 2585, -1, "strBuf != NULL && limit > 0");
        return false;
    }
    buffer[0] = 0;
    const int folded = foldResourceId(id);
    if (folded == 0)
        return false;
    std::string text;
    try {
        text = findResString(folded);
    }
    catch (const std::exception&) {
        return false;
    }
    const size_t count = std::min(text.size(), limit - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = 0;
    return true;
}

wxString getResWxString(int id)
{
    return fromStoredText(getResString(id));
}

// ---- command names --------------------------------------------------------------------------------

std::string commandNameFromMenuText(const std::string& menuText, bool cutAccelerator)
{
    std::string text;
    text.reserve(menuText.size());
    for (char c : menuText)
        if (c != '&')
            text += c;
    for (size_t at = text.find("..."); at != std::string::npos; at = text.find("..."))
        text.erase(at, 3);
    const size_t tab = text.find('\t');
    if (tab != std::string::npos) {
        if (cutAccelerator)
            text.erase(tab);
        else
            text = text.substr(0, tab) + " [" + text.substr(tab + 1) + "]";
    }
    return text;
}

CommandTextLinks& commandTextLinks()
{
    static CommandTextLinks links;
    return links;
}

std::string getCommandMenuText(int commandId, bool secondMenuFirst)
{
    const CommandTextLinks& links = commandTextLinks();
    if (!links.menuItemText)
        return "error";
    int first = 6;
    int second = 8;
    if (secondMenuFirst)
        std::swap(first, second);
    std::optional<std::string> inFirst = links.menuItemText(first, commandId);
    std::optional<std::string> inSecond = links.menuItemText(second, commandId);
    if (!inFirst || !inSecond)
        return "error";
    if (commandId >= 2000 && commandId <= 2049 && links.toolbarConfigurationName) {
        if (std::optional<std::string> name = links.toolbarConfigurationName(commandId - 2000))
            return *name;
    }
    else if (commandId >= 23000 && commandId <= 23199) {
        std::string name = links.libraryButtonName ? links.libraryButtonName(commandId) : std::string();
        return name.empty() ? getResString(kPlaceLibraryObjectString) : name;
    }
    if (!inFirst->empty())
        return *inFirst;
    return *inSecond;
}

std::string getCommandName(int commandId, bool secondMenuFirst, bool cutAccelerator)
{
    return commandNameFromMenuText(getCommandMenuText(commandId, secondMenuFirst), cutAccelerator);
}

// ---- shell, fonts, screen ----------------------------------------------------------------------------

ShellLinks& shellLinks()
{
    static ShellLinks links;
    return links;
}

bool shellOpen(const std::string& file, const std::string& parameters, const std::string& folder)
{
    if (!parameters.empty() || file.empty())
        return false;
    if (startsWith(file, "https://") || startsWith(file, "http://")) {
        for (char c : file)
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
                return false;
        if (shellLinks().openUrl)
            return shellLinks().openUrl(file);
        return wxLaunchDefaultBrowser(wxString::FromUTF8(file));
    }
    std::filesystem::path path(file);
    if (path.is_relative() && !folder.empty())
        path = std::filesystem::path(folder) / path;
    std::error_code ec;
    if (!path.is_absolute() || !std::filesystem::is_regular_file(path, ec))
        return false;
    const std::string full = path.lexically_normal().string();
    if (shellLinks().openFile)
        return shellLinks().openFile(full);
    return wxLaunchDefaultApplication(wxString::FromUTF8(full));
}

bool shellOpenResource(int id)
{
    return shellOpen(getResString(id), std::string(), std::string());
}

std::string percentEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        }
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string getRedirectAddress(const std::string& key)
{
    return getResString(kRedirectString) + percentEncode(key);
}

wxFont createGdiFont(int height, int width, int weight, const std::string& face)
{
    if (height <= 0)
        height = 15;
    if (width <= 0)
        width = 5;
    if (weight <= 0)
        weight = wxFONTWEIGHT_NORMAL;
    const std::string name = face.empty() ? std::string("Arial") : face;
    wxFontInfo info(wxSize(width, height));
    info.FaceName(fromStoredText(name)).Weight(std::clamp(weight, 1, 1000)).AntiAliased(false);
    return wxFont(info);
}

std::string getModulePath()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

void pumpPendingEvents()
{
    if (wxAppConsole* app = wxAppConsole::GetInstance()) {
        app->ProcessPendingEvents();
        // Idle processing deletes the objects waiting for deletion.
        app->ProcessIdle();
    }
}

bool isNTFamily()
{
    return true;
}

double getScreenVerticalScale()
{
    return gScreenVerticalScale;
}

void setScreenVerticalScale(double scale)
{
    gScreenVerticalScale = scale;
}

// ---- status bar -----------------------------------------------------------------------------------------

StatusLinks& statusLinks()
{
    static StatusLinks links;
    return links;
}

void showStatusText(const std::string& text)
{
    if (statusLinks().showText)
        statusLinks().showText(text);
}

void showStatusTextId(int id)
{
    if (id <= 0)
        return;
    showStatusText(getResString(id));
}

void setStatusPaneAndHelpContext(int textId, int32_t helpId, bool labelled)
{
    static int previousId = -1;
    static bool previousLabelled = false;
    if (statusLinks().showText) {
        if (textId == previousId && labelled == previousLabelled) {
            if (textId == 0)
                statusLinks().showText(std::string());
        }
        else {
            char buffer[kStatusTextLimit];
            loadResourceText(textId, buffer, sizeof buffer);
            std::string text = buffer;
            if (labelled)
                text += " " + getResString(kLabelString);
            statusLinks().showText(text);
        }
        previousId = textId;
        previousLabelled = labelled;
    }
    const bool iconic = statusLinks().frameIconic && statusLinks().frameIconic();
    if (!iconic)
        HelpManager::instance().setCurrentContext(helpId);
}

// ---- images ------------------------------------------------------------------------------------

wxImage loadAppImage(const std::string& name)
{
    if (name.empty())
        return wxImage();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // A missing or unreadable file is an answer here, not an error to show.
    wxLogNull quiet;
    std::error_code ec;
    const std::string resources = getInstallFolder().empty() ? findInstallFolder() + "resources/" : getResourcesFolder();
    const std::string own = resources + "icons/" + name + ".png";
    if (std::filesystem::is_regular_file(own, ec)) {
        wxImage image;
        if (image.LoadFile(wxString::FromUTF8(own), wxBITMAP_TYPE_PNG) && image.IsOk())
            return image;
    }
    if (std::filesystem::is_regular_file(name, ec)) {
        wxImage image;
        if (image.LoadFile(wxString::FromUTF8(name)) && image.IsOk())
            return image;
    }
    return wxImage();
}
