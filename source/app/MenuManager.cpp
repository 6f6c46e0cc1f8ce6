#include "app/MenuManager.h"

#include "app/AppServices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <wx/frame.h>

#include "app/AcceleratorManager.h"
#include "app/AppServices.h"
#include "app/AppFolders.h"
#include "document/DocumentFileKinds.h"
#include "utility/FileNames.h"
#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "app/frameWindow.h"
#include "error/MessagingSystem.h"

namespace
{
std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

wxString fromBytes(const std::string& text) { return wxString::From8BitData(text.c_str()); }

std::string toBytes(const wxString& text)
{
    const wxCharBuffer bytes = text.To8BitData();
    return bytes.data() ? std::string(bytes.data()) : std::string();
}

// ---- resource text reader ------------------------------------------------------------

struct Line
{
    std::vector<std::string> words; // the quoted text is one word, marked
    std::string text;
    bool hasText = false;
};

// Splits one line into its keywords and at most one quoted text. False when
// the quotes are not closed or the text is too long.
bool splitLine(std::string_view line, Line& out, std::string& error)
{
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '#')
            break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '"') {
            if (out.hasText) {
                error = "more than one text";
                return false;
            }
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    d = e == 't' ? '\t' : e;
                }
                text.push_back(d);
                if (text.size() > MenuResources::kMaxText) {
                    error = "text too long";
                    return false;
                }
            }
            if (!closed) {
                error = "text not closed";
                return false;
            }
            out.text = std::move(text);
            out.hasText = true;
            out.words.push_back("\"");
            continue;
        }
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '"')
            ++i;
        out.words.emplace_back(line.substr(start, i - start));
    }
    return true;
}

bool parseId(const std::string& word, int& id)
{
    if (word.empty() || word.size() > 6)
        return false;
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    id = std::stoi(word);
    return id > 0 && id <= 65535;
}

struct ProgramMenus
{
    std::mutex mutex;
    std::shared_ptr<const MenuResources> menus;
    std::shared_ptr<const MenuResources> replacement;
};

ProgramMenus& programMenus()
{
    static ProgramMenus state;
    return state;
}

std::filesystem::path programMenuFile()
{
    std::string folder = getInstallFolder().empty() ? findInstallFolder() + "resources/" : getResourcesFolder();
    return std::filesystem::path(folder) / MenuResources::kFileName;
}

const MenuResourceItem* findItemIn(const std::vector<MenuResourceItem>& items, int id, int depth)
{
    if (depth > MenuResources::kMaxDepth)
        return nullptr;
    for (const MenuResourceItem& item : items) {
        if (item.id == id && !item.separator)
            return &item;
        if (item.id == -1) {
            if (const MenuResourceItem* found = findItemIn(item.children, id, depth + 1))
                return found;
        }
    }
    return nullptr;
}

void logProblem(const std::string& text)
{
    try {
        ScopedMessageMode logOnly(modeLogOnly);
        MessagingSystem::instance().post(__FILE__, __LINE__, warningKind, codeNone, std::nullopt, "", text);
    } catch (...) {
    }
}

MenuManager*& managerPointer()
{
    static MenuManager* manager = nullptr;
    return manager;
}
} // namespace

// ---- MenuResources ------------------------------------------------------------------------

MenuResources MenuResources::parse(std::string_view content, std::vector<std::string>* problems)
{
    MenuResources result;
    auto problem = [&](size_t lineNumber, const std::string& text) {
        if (problems)
            problems->push_back("line " + std::to_string(lineNumber) + ": " + text);
    };

    std::vector<MenuResourceItem>* top = nullptr; // the menu being read
    std::vector<std::vector<MenuResourceItem>*> stack;
    size_t itemCount = 0;
    bool skipping = false; // after a damaged line, until the menu's end
    std::string skippedName;
    size_t lineNumber = 0;
    size_t pos = 0;
    while (pos <= content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view raw = content.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        Line line;
        std::string error;
        if (!splitLine(raw, line, error)) {
            problem(lineNumber, error);
            if (top)
                skipping = true;
            continue;
        }
        if (line.words.empty())
            continue;
        const std::string keyword = lowerCase(line.words[0]);

        if (top == nullptr) {
            if (keyword == "menu" && line.words.size() == 2 && !line.hasText) {
                const std::string name = lowerCase(line.words[1]);
                if (result.mMenus.count(name)) {
                    problem(lineNumber, "menu \"" + line.words[1] + "\" defined twice");
                    skipping = true;
                    skippedName = name;
                    top = &result.mMenus[""]; // read into a scratch menu
                    top->clear();
                } else {
                    top = &result.mMenus[name];
                    skipping = false;
                }
                stack.assign(1, top);
            } else {
                problem(lineNumber, "expected MENU <name>");
            }
            continue;
        }

        if (keyword == "end" && line.words.size() == 1) {
            stack.pop_back();
            if (stack.empty()) {
                top = nullptr;
                skipping = false;
                result.mMenus.erase("");
            }
            continue;
        }
        if (keyword == "popup" && line.hasText && line.words.size() == 2) {
            if (static_cast<int>(stack.size()) > kMaxDepth || itemCount >= kMaxItems) {
                problem(lineNumber, "menu nested too deep or too many items");
                skipping = true;
                // Still track the nesting so that END lines match.
                stack.push_back(stack.back());
                continue;
            }
            if (skipping) {
                stack.push_back(stack.back());
                continue;
            }
            MenuResourceItem popup;
            popup.id = -1;
            popup.text = line.text;
            stack.back()->push_back(std::move(popup));
            ++itemCount;
            stack.push_back(&stack.back()->back().children);
            continue;
        }
        if (skipping)
            continue;
        if (keyword == "separator" && line.words.size() == 1) {
            if (stack.size() < 2) {
                problem(lineNumber, "separator outside a pop-up");
                continue;
            }
            MenuResourceItem separator;
            separator.separator = true;
            stack.back()->push_back(separator);
            ++itemCount;
            continue;
        }
        if (keyword == "item" && line.words.size() >= 3 && line.hasText && line.words[2] == "\"") {
            MenuResourceItem item;
            if (!parseId(line.words[1], item.id)) {
                problem(lineNumber, "bad command id \"" + line.words[1] + "\"");
                skipping = true;
                continue;
            }
            item.text = line.text;
            bool good = true;
            for (size_t w = 3; w < line.words.size(); ++w) {
                const std::string flag = lowerCase(line.words[w]);
                if (flag == "checked")
                    item.checked = true;
                else if (flag == "grayed")
                    item.grayed = true;
                else
                    good = false;
            }
            if (!good || stack.size() < 2 || itemCount >= kMaxItems) {
                problem(lineNumber, "bad item");
                skipping = true;
                continue;
            }
            stack.back()->push_back(std::move(item));
            ++itemCount;
            continue;
        }
        problem(lineNumber, "cannot read \"" + std::string(raw) + "\"");
        skipping = true;
    }
    if (top != nullptr)
        problem(lineNumber, "menu not ended");
    result.mMenus.erase("");
    return result;
}

const MenuResources& MenuResources::program()
{
    ProgramMenus& state = programMenus();
    {
        std::lock_guard lock(state.mutex);
        if (state.replacement)
            return *state.replacement;
        if (state.menus)
            return *state.menus;
    }
    const std::filesystem::path file = programMenuFile();
    std::vector<std::string> problems;
    std::string content;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    bool readable = !ec && size <= kMaxFileSize;
    if (readable) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        readable = static_cast<bool>(in) || in.eof();
        content = buffer.str();
    }
    auto made = std::make_shared<const MenuResources>(readable ? parse(content, &problems) : MenuResources());
    if (!readable)
        logProblem("The menu file \"" + file.string() + "\" cannot be read; the program's menus are missing.");
    else if (!problems.empty())
        logProblem("The menu file \"" + file.string() + "\" is damaged: " + problems.front() + ".");
    std::lock_guard lock(state.mutex);
    if (!state.menus)
        state.menus = made;
    return state.replacement ? *state.replacement : *state.menus;
}

void MenuResources::setProgram(std::shared_ptr<const MenuResources> menus)
{
    std::lock_guard lock(programMenus().mutex);
    programMenus().replacement = std::move(menus);
}

const std::vector<MenuResourceItem>* MenuResources::find(std::string_view name) const
{
    auto it = mMenus.find(lowerCase(name));
    return it == mMenus.end() ? nullptr : &it->second;
}

std::optional<std::string> MenuResources::itemText(std::string_view name, int id) const
{
    const std::vector<MenuResourceItem>* menu = find(name);
    if (menu == nullptr)
        return std::nullopt;
    const MenuResourceItem* item = findItemIn(*menu, id, 0);
    if (item == nullptr)
        return std::nullopt;
    return item->text;
}

const char* menuResourceName(int kind)
{
    switch (kind) {
    case kMenuInit: return "VadreInitMenu";
    case kMenuMaterial: return "VadreMaterialMenu";
    case kMenuRaytrace: return "VadreRaytraceMenu";
    case kMenuToolbar: return "VadreToolbarMenu";
    case kMenuContext: return "VadreContextMenu";
    case kMenuMain: return "VadreMainMenu";
    default: return "";
    }
}

// ---- wrappers ---------------------------------------------------------------------------------

wxMenuBarWrapper::wxMenuBarWrapper(size_t count, wxMenu* menus[], const wxString titles[])
    : wxMenuBar(count, menus, titles)
{
}

wxMenuBarWrapper::~wxMenuBarWrapper() = default;

wxMenuItem* wxMenuBarWrapper::findItem(int id) const
{
    if (wxMenuItem* item = FindItem(id))
        return item;
    if (gFrameWindow != nullptr) {
        if (wxMenu* windowMenu = gFrameWindow->windowMenu())
            return windowMenu->FindItem(id);
    }
    return nullptr;
}

void wxMenuBarWrapper::enableItem(int id, bool enable)
{
    if (wxMenuItem* item = findItem(id))
        item->Enable(enable);
}

void wxMenuBarWrapper::checkItem(int id, bool check)
{
    if (id < 0)
        return;
    wxMenuItem* item = findItem(id);
    if (item != nullptr && item->IsCheckable())
        item->Check(check);
}

void wxMenuBarWrapper::disableObjectCommands()
{
    for (int id : {651, 652, 653, 445})
        enableItem(id, false);
}

wxMenuWrapper::~wxMenuWrapper() = default;

// ---- mnemonics and separators ---------------------------------------------------------------

int lookupMenuMnemonic(const std::vector<std::string>& texts, int highlighted, char key, int& resultCode)
{
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    std::vector<int> matches;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string text = lowerCase(texts[i]);
        const size_t amp = text.find('&');
        if (amp != std::string::npos && amp + 1 < text.size() && text[amp + 1] == wanted)
            matches.push_back(static_cast<int>(i));
    }
    if (matches.empty()) {
        resultCode = 0;
        return -1;
    }
    if (matches.size() == 1) {
        resultCode = 2;
        return matches.front();
    }
    resultCode = 3;
    if (highlighted >= 0) {
        for (int position : matches) {
            if (position > highlighted)
                return position;
        }
    }
    return matches.front();
}

void removeSurplusSeparators(wxMenu* menu)
{
    if (menu == nullptr)
        return;
    bool previousWasSeparator = true; // a separator at the start goes
    for (size_t i = 0; i < menu->GetMenuItemCount();) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        if (item->IsSeparator()) {
            if (previousWasSeparator) {
                menu->Destroy(item);
                continue;
            }
            previousWasSeparator = true;
        } else {
            previousWasSeparator = false;
        }
        ++i;
    }
    const size_t count = menu->GetMenuItemCount();
    if (count > 0 && menu->FindItemByPosition(count - 1)->IsSeparator())
        menu->Destroy(menu->FindItemByPosition(count - 1));
}

// ---- MenuManager ---------------------------------------------------------------------------

MenuManager::MenuManager() = default;

MenuManager::~MenuManager()
{
    if (managerPointer() == this) {
        PrefMgr::links().collectRecentFiles = nullptr;
        PrefMgr::links().menuIconsLoaded = nullptr;
    }
    // A bar still installed on the frame belongs to the frame until it is
    // detached; never delete it under the frame.
    for (auto& [kind, rec] : mMenus) {
        if (rec.bar && gFrameWindow != nullptr && gFrameWindow->GetMenuBar() == rec.bar.get())
            gFrameWindow->releaseMenuBar();
    }
}

MenuManager& MenuManager::instance()
{
    if (managerPointer() == nullptr) {
        managerPointer() = new MenuManager();
        // The preference store asks the program's manager for its list at a
        // save and tells it the menu-icon setting at a load.
        PrefMgr::links().collectRecentFiles = [](PrefMgr& prefs) {
            if (MenuManager* manager = existing())
                manager->saveRecentFiles(prefs);
        };
        PrefMgr::links().menuIconsLoaded = [](bool on) {
            if (MenuManager* manager = existing())
                manager->setMenuIcons(on);
        };
    }
    return *managerPointer();
}

MenuManager* MenuManager::existing() { return managerPointer(); }

void MenuManager::destroyInstance()
{
    delete managerPointer();
    managerPointer() = nullptr;
}

MenuManager::MenuRecord& MenuManager::record(int kind)
{
    auto it = mMenus.find(kind);
    if (it != mMenus.end())
        return it->second;
    MenuRecord& rec = mMenus[kind];
    const char* name = menuResourceName(kind);
    rec.resource = *name ? MenuResources::program().find(name) : nullptr;
    return rec;
}

wxString MenuManager::decoratedLabel(const std::string& text, int id)
{
    std::string label = text.substr(0, text.find('\t'));
    const std::string keys = AcceleratorManager::instance().commandKeyText(id);
    if (!keys.empty())
        label += "\t" + keys;
    return fromBytes(label);
}

void MenuManager::appendItem(wxMenu* menu, const MenuResourceItem& item, int depth)
{
    if (item.separator) {
        menu->AppendSeparator();
        return;
    }
    if (item.id == -1) {
        wxMenu* sub = buildMenu(item.children, depth + 1);
        menu->AppendSubMenu(sub, fromBytes(item.text), wxString());
        return;
    }
    wxMenuItem* added = nullptr;
    if (item.checked) {
        added = menu->AppendCheckItem(item.id, decoratedLabel(item.text, item.id));
        added->Check(true);
    } else {
        added = appendPlainItem(menu, item.id, decoratedLabel(item.text, item.id));
    }
    if (item.grayed)
        added->Enable(false);
}

wxMenuItem* MenuManager::appendPlainItem(wxMenu* menu, int id, const wxString& label)
{
    auto* item = new wxMenuItem(menu, id, label, wxString(), wxITEM_NORMAL);
    // The toolkit takes the picture only before the item is in its menu;
    // it draws the picture of a disabled item greyed itself.
    if (mMenuIcons) {
        const wxImage& icon = getMenuIcon(id);
        if (icon.IsOk())
            item->SetBitmap(wxBitmap(icon));
    }
    return menu->Append(item);
}

const wxImage& MenuManager::getMenuIcon(int id)
{
    constexpr int kFallbackIcon = 100;
    if (id == 872)
        id = 359;
    if (auto cached = mIconCache.find(id); cached != mIconCache.end())
        return cached->second;
    wxImage image = loadAppImage("btn" + std::to_string(id) + "_24");
    if (!image.IsOk() && id != kFallbackIcon)
        image = getMenuIcon(kFallbackIcon);
    return mIconCache.emplace(id, image).first->second;
}

wxMenu* MenuManager::buildMenu(const std::vector<MenuResourceItem>& items, int depth)
{
    auto* menu = new wxMenu(0L);
    if (depth > MenuResources::kMaxDepth)
        return menu;
    for (const MenuResourceItem& item : items)
        appendItem(menu, item, depth);
    return menu;
}

wxMenuBarWrapper* MenuManager::getMenuBar(int kind)
{
    MenuRecord& rec = record(kind);
    if (rec.resource == nullptr)
        return nullptr;
    if (!rec.bar) {
        std::vector<wxMenu*> menus;
        std::vector<wxString> titles;
        for (const MenuResourceItem& top : *rec.resource) {
            if (top.id != -1)
                continue; // a top-level command has no place in a bar
            menus.push_back(buildMenu(top.children, 1));
            titles.push_back(fromBytes(top.text));
        }
        rec.bar = std::make_unique<wxMenuBarWrapper>(menus.size(), menus.data(), titles.data());
        if (kind == kMenuMain || kind == kMenuInit || kind == kMenuMaterial) {
            mRecentChanged = true;
            fillRecentFiles(rec.bar.get());
        }
    }
    return rec.bar.get();
}

wxMenu* MenuManager::getContextMenu(int index)
{
    wxMenuBarWrapper* bar = getMenuBar(kMenuContext);
    if (bar == nullptr || index < 0 || static_cast<size_t>(index) >= bar->GetMenuCount())
        return nullptr;
    return bar->GetMenu(static_cast<size_t>(index));
}

std::string MenuManager::commandLabel(int id)
{
    const MenuResources& menus = MenuResources::program();
    for (int kind : {kMenuMain, kMenuToolbar, kMenuInit, kMenuMaterial}) {
        if (auto text = menus.itemText(menuResourceName(kind), id))
            return text->substr(0, text->find('\t'));
    }
    return {};
}

void MenuManager::updateUndoRedo(bool canUndo, bool canRedo)
{
    if (gFrameWindow == nullptr)
        return;
    if (wxMenuBarWrapper* bar = gFrameWindow->getMenuBar()) {
        bar->enableItem(655, canUndo);
        bar->enableItem(667, canRedo);
    }
}

void MenuManager::appendCommandItem(wxMenu* menu, int id)
{
    if (menu != nullptr)
        appendPlainItem(menu, id, decoratedLabel(commandLabel(id), id));
}

void MenuManager::appendCheckCommandItem(wxMenu* menu, int id)
{
    if (menu != nullptr)
        menu->AppendCheckItem(id, decoratedLabel(commandLabel(id), id), wxString());
}

void MenuManager::setUpMenus()
{
    for (auto& [kind, rec] : mMenus) {
        if (!rec.bar)
            continue;
        for (size_t m = 0; m < rec.bar->GetMenuCount(); ++m) {
            wxMenuItemList& items = rec.bar->GetMenu(m)->GetMenuItems();
            for (wxMenuItem* item : items) {
                if (item->IsSeparator() || item->IsSubMenu())
                    continue;
                const wxString label = decoratedLabel(toBytes(item->GetItemLabel()), item->GetId());
                if (label != item->GetItemLabel())
                    item->SetItemLabel(label);
            }
        }
    }
}

// ---- recent files -----------------------------------------------------------------------------

void MenuManager::addRecentFile(const std::string& path, bool rebuild)
{
    mRecentChanged = true;
    std::string chosen = path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::string other;
        if (isPlanFile(path))
            other = removeFileExtension(path) + ".pl1";
        else if (isLayoutFile(path))
            other = removeFileExtension(path) + ".la1";
        if (other.empty() || !std::filesystem::exists(other, ec))
            return;
        chosen = other;
    }
    const int maximum = std::clamp(PrefMgr::getIntPref(kPrefFileMenuCount), 0, kRecentFileMax);
    mRecentFiles.erase(std::remove(mRecentFiles.begin(), mRecentFiles.end(), chosen), mRecentFiles.end());
    if (maximum == 0)
        mRecentFiles.clear();
    else
        while (static_cast<int>(mRecentFiles.size()) >= maximum)
            mRecentFiles.pop_back();
    mRecentFiles.push_front(chosen);
    if (rebuild)
        updateRecentFilesMenu();
}

void MenuManager::rebuildRecentFiles()
{
    mRecentChanged = true;
    updateRecentFilesMenu();
}

void MenuManager::updateRecentFilesMenu()
{
    if (!mRecentChanged || gFrameWindow == nullptr || gFrameWindow->GetMenuBar() == nullptr)
        return;
    fillRecentFiles(gFrameWindow->GetMenuBar());
}

void MenuManager::fillRecentFiles(wxMenuBar* bar)
{
    if (bar == nullptr)
        return;
    const int position = bar->FindMenu(fromBytes(getResString(8953)));
    if (position == wxNOT_FOUND)
        return;
    wxMenu* fileMenu = bar->GetMenu(static_cast<size_t>(position));
    if (fileMenu == nullptr) {
        QV_ASSERT(fileMenu != NULL);
        return;
    }
    for (int id = kRecentFileFirstId; id <= kRecentFileLastId; ++id) {
        while (wxMenuItem* item = fileMenu->FindChildItem(id))
            fileMenu->Destroy(item);
    }
    // Drop a separator left at the end by an earlier list.
    const size_t count = fileMenu->GetMenuItemCount();
    if (mRecentFiles.empty()) {
        if (count > 0 && fileMenu->FindItemByPosition(count - 1)->IsSeparator())
            fileMenu->Destroy(fileMenu->FindItemByPosition(count - 1));
        mRecentChanged = false;
        return;
    }
    if (count == 0 || !fileMenu->FindItemByPosition(count - 1)->IsSeparator())
        fileMenu->AppendSeparator();
    int n = 1;
    for (const std::string& path : mRecentFiles) {
        if (n > kRecentFileMax)
            break;
        std::string label = "&" + std::to_string(n) + " " + path;
        // An ampersand in a path must show as itself.
        std::string escaped;
        for (size_t i = 0; i < label.size(); ++i) {
            escaped.push_back(label[i]);
            if (label[i] == '&' && i > 0)
                escaped.push_back('&');
        }
        appendPlainItem(fileMenu, kRecentFileFirstId - 1 + n, decoratedLabel(escaped, kRecentFileFirstId - 1 + n));
        ++n;
    }
    mRecentChanged = false;
}

const std::string* MenuManager::recentFileForCommand(int id) const
{
    const int index = id - kRecentFileFirstId;
    if (index < 0 || static_cast<size_t>(index) >= mRecentFiles.size())
        return nullptr;
    return &mRecentFiles[static_cast<size_t>(index)];
}

void MenuManager::loadRecentFiles(const PrefMgr& prefs)
{
    const int maximum = std::clamp(PrefMgr::getIntPref(kPrefFileMenuCount), 0, kRecentFileMax);
    for (int i = maximum - 1; i >= 0; --i) {
        if (const char* name = prefs.recentFile(i); name != nullptr && *name != '\0')
            addRecentFile(name, false);
    }
}

void MenuManager::saveRecentFiles(PrefMgr& prefs) const
{
    prefs.clearRecentFiles();
    const int maximum = std::clamp(PrefMgr::getIntPref(kPrefFileMenuCount), 0, kRecentFileMax);
    const size_t count = std::min(mRecentFiles.size(), static_cast<size_t>(maximum));
    for (size_t i = 0; i < count; ++i)
        prefs.setRecentFile(static_cast<int>(i), mRecentFiles[i]);
}
