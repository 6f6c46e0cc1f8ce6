// The program's menus: menu bars and pop-ups built from the menu resources
// (resources/menus.txt), decorated with shortcut texts, item states kept in
// step with the toolbars, and the recent-files list of the File menu.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <wx/image.h>
#include <wx/menu.h>

class Document;
class VadreView;
class PrefMgr;

// Menu kinds.
enum : int
{
    kMenuInit = 3,
    kMenuMaterial = 4,
    kMenuRaytrace = 5,
    kMenuToolbar = 6,
    kMenuContext = 7,
    kMenuMain = 8,
};

constexpr int kRecentFileFirstId = 23501;
constexpr int kRecentFileLastId = 23600;
constexpr int kRecentFileMax = 100;
// Preference "File Menu Count".
constexpr int kPrefFileMenuCount = 70;

// One entry of a menu resource.
struct MenuResourceItem
{
    int id = 0;              // -1 for a pop-up
    std::string text;        // CP-1252
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    std::vector<MenuResourceItem> children; // of a pop-up
};

// The named menus of a resource file. Names are not case-sensitive.
class MenuResources
{
public:
    static constexpr size_t kMaxText = 1024;
    static constexpr int kMaxDepth = 8;
    static constexpr size_t kMaxItems = 20000;
    static constexpr uintmax_t kMaxFileSize = 4u << 20;
    static constexpr const char* kFileName = "menus.txt";

    // Reads menus from the text of a resource file. Lines that cannot be
    // used are described in problems; a menu with a damaged line is kept up
    // to that line.
    static MenuResources parse(std::string_view content, std::vector<std::string>* problems = nullptr);
    // The program's menus, read once from the resources folder.
    static const MenuResources& program();
    // Replaces the program's menus (tests, a later reload); null goes back
    // to the file.
    static void setProgram(std::shared_ptr<const MenuResources> menus);

    // The top-level pop-ups of a menu, null when there is no such menu.
    const std::vector<MenuResourceItem>* find(std::string_view name) const;
    size_t size() const { return mMenus.size(); }
    // The text of the first item with the command id, searched depth first.
    std::optional<std::string> itemText(std::string_view name, int id) const;

private:
    std::map<std::string, std::vector<MenuResourceItem>> mMenus;
};

// The resource name of a menu kind ("" for none).
const char* menuResourceName(int kind);

// The program's menu bar: the menus of one resource.
class wxMenuBarWrapper : public wxMenuBar
{
public:
    wxMenuBarWrapper(size_t count, wxMenu* menus[], const wxString titles[]);
    ~wxMenuBarWrapper() override;

    // In this bar, then in the frame's Window menu.
    wxMenuItem* findItem(int id) const;
    void enableItem(int id, bool enable);
    void checkItem(int id, bool check);
    void disableObjectCommands();
};

// A menu built in code (the Window menu, context menus).
class wxMenuWrapper : public wxMenu
{
public:
    wxMenuWrapper() : wxMenu(0L) {}
    explicit wxMenuWrapper(const wxString& title) : wxMenu(title, 0L) {}
    ~wxMenuWrapper() override;
};

// Looks up a menu mnemonic: the texts of a menu's items, the position of
// the highlighted one (-1: none) and the key. resultCode: 0 none, 2 run
// the item, 3 select it. Answers the position, -1 for none.
int lookupMenuMnemonic(const std::vector<std::string>& texts, int highlighted, char key, int& resultCode);

// Removes separators at the start, doubled ones and one at the end.
void removeSurplusSeparators(wxMenu* menu);

class MenuManager
{
public:
    MenuManager();
    ~MenuManager();
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    // The application's manager (made on first use); destroyInstance frees
    // it and every menu bar it built. Call it before the GUI library ends.
    static MenuManager& instance();
    static MenuManager* existing();
    static void destroyInstance();

    wxMenuBarWrapper* getMenuBar(int kind);
    wxMenu* getContextMenu(int index);
    // The label of a command (the text of its item in the main or the
    // toolbar menu, without the shortcut); "" when unknown.
    static std::string commandLabel(int id);

    void updateUndoRedo(bool canUndo, bool canRedo);
    void appendCommandItem(wxMenu* menu, int id);
    void appendCheckCommandItem(wxMenu* menu, int id);
    void setUpMenus();
    // The label with the command's shortcut text after a tab.
    static wxString decoratedLabel(const std::string& text, int id);

    bool menuIconsOn() const { return mMenuIcons; }
    void setMenuIcons(bool on) { mMenuIcons = on; }
    // The command's menu icon: its toolbar picture at 24 pixels
    // ("btn<id>_24"), the icon of command 100 when it has none; made once
    // and kept. Command 872 shows the icon of 359.
    const wxImage& getMenuIcon(int id);
    size_t cachedIconCount() const { return mIconCache.size(); }

    // ---- recent files -------------------------------------------------------------
    void addRecentFile(const std::string& path, bool rebuild);
    void rebuildRecentFiles();
    // Rebuilds the File menu entries when the list changed (and there is a
    // frame with a menu bar).
    void updateRecentFilesMenu();
    void loadRecentFiles(const PrefMgr& prefs);
    void saveRecentFiles(PrefMgr& prefs) const;
    const std::deque<std::string>& recentFiles() const { return mRecentFiles; }
    bool recentListChanged() const { return mRecentChanged; }
    // The path of a recent-file command id, null outside the list.
    const std::string* recentFileForCommand(int id) const;
    // Fills the File menu of a bar with the list (used for the bar shown).
    void fillRecentFiles(wxMenuBar* bar);

private:
    struct MenuRecord
    {
        const std::vector<MenuResourceItem>* resource = nullptr;
        std::unique_ptr<wxMenuBarWrapper> bar;
    };
    wxMenu* buildMenu(const std::vector<MenuResourceItem>& items, int depth);
    void appendItem(wxMenu* menu, const MenuResourceItem& item, int depth);
    // A plain item of the command, with its icon when icons are on.
    wxMenuItem* appendPlainItem(wxMenu* menu, int id, const wxString& label);
    MenuRecord& record(int kind);

    bool mMenuIcons = false;
    std::map<int, wxImage> mIconCache;
    std::deque<std::string> mRecentFiles;
    std::map<int, MenuRecord> mMenus;
    bool mRecentChanged = false;
};
