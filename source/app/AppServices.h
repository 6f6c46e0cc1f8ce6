// Small services of the application object that the rest of the program
// uses: version and title texts, the standard colours, resource texts with
// id folding, command names as the menus show them, the shell's "open",
// the default font, status texts and the screen's aspect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <wx/font.h>
#include <wx/image.h>
#include <wx/string.h>

#include "app/VersionTexts.h"
#include "geometry/rgbColor.h"

// ---- version and title texts -------------------------------------------------------------

// String 8995 ("Build: ") and the full version: "Build: 9.6.1.1".
std::string getBuildText();
// String 10; with the version a blank and "9.0"; then a blank and the text
// of string 11 when that is longer than one character.
std::string getApplicationTitle(bool withVersion);
std::string getMainFrameTitle();
std::string getProductDescription();

// ---- colours -------------------------------------------------------------------------------

// Entry index of the 16 standard colours; an index outside 0 to 15 is
// clamped, and reported first (message 272032114) when report is set.
rgbColor getStandardColor(int index, bool report);

// ---- resource texts -------------------------------------------------------------------------

// The string id whose text describes a command id: toolbar configurations
// (2000-2049) read 2112, recent files (23501-23600) 23501, window-list entries
// (4100-4109) 4100, library-object buttons (23000-23199) 23000; others their
// own id. 0 for ids that have no text (0 and below, above 32767).
int foldResourceId(int id);
// The folded id's text into the buffer (cut to limit - 1 characters and
// ended by a zero); false and an empty text when there is none. A null
// buffer or a limit below 1 is an assertion.
bool loadResourceText(int id, char* buffer, size_t limit);
// The text of string id in the toolkit's string type.
wxString getResWxString(int id);

// ---- command names ---------------------------------------------------------------------------

// The name of a command from its menu text: every "&" and every "..."
// removed; at the first tab the text is cut (cutAccelerator) or the tab
// becomes " [" and "]" is added, so the accelerator shows in brackets.
std::string commandNameFromMenuText(const std::string& menuText, bool cutAccelerator);

struct CommandTextLinks
{
    // The text of the menu item with the command id in menu bar number n
    // (6 or 8); nullopt when that menu bar does not exist, "" when it has no
    // such item.
    std::function<std::optional<std::string>(int menuBar, int commandId)> menuItemText;
    // The name of toolbar configuration n, nullopt when there is none.
    std::function<std::optional<std::string>(int configuration)> toolbarConfigurationName;
    // The name of the library item on library button command id, "" when
    // none is assigned.
    std::function<std::string(int commandId)> libraryButtonName;
};
CommandTextLinks& commandTextLinks();

// The command's text as the menus show it ("error" while the menus are
// missing).
std::string getCommandMenuText(int commandId, bool secondMenuFirst);
std::string getCommandName(int commandId, bool secondMenuFirst, bool cutAccelerator);

// ---- images ------------------------------------------------------------------------------------

// An image of the program by name: the program's own image
// (<resources>/icons/<name>.png), else a file of that name. An invalid
// image when neither loads.
wxImage loadAppImage(const std::string& name);

// ---- shell, fonts, screen ------------------------------------------------------------------------

struct ShellLinks
{
    // Opens an existing file with the desktop's default program.
    std::function<bool(const std::string& path)> openFile;
    // Opens a web address in the user's browser.
    std::function<bool(const std::string& url)> openUrl;
};
ShellLinks& shellLinks();

// Opens a web address (http or https) in the browser, or an existing
// regular file with its default program; false for anything else (a
// missing file, another kind of address, parameters, which cannot be
// passed on here) and when the desktop refuses.
bool shellOpen(const std::string& file, const std::string& parameters, const std::string& folder);
// shellOpen of the text of string id.
bool shellOpenResource(int id);
// String 2257 followed by the key, percent-encoded.
std::string getRedirectAddress(const std::string& key);
// Percent-encodes everything but the unreserved characters.
std::string percentEncode(const std::string& text);

// A font of the given pixel height, width and weight (400 normal, 700 bold)
// and face; 0 or less (an empty face) gives 15, 5, normal and "Arial".
wxFont createGdiFont(int height, int width, int weight, const std::string& face);

// The executable's full path.
std::string getModulePath();
// Processes the toolkit's pending events and deletes its pending objects.
void pumpPendingEvents();
bool isNTFamily();

// Minus the screen's vertical resolution divided by its horizontal one
// (-1 until start-up reads it).
double getScreenVerticalScale();
void setScreenVerticalScale(double scale);

// ---- status bar -------------------------------------------------------------------------------------

struct StatusLinks
{
    // Shows a text in the main frame's status bar; false when there is no
    // frame or no status bar.
    std::function<bool(const std::string& text)> showText;
    // The main frame is minimised.
    std::function<bool()> frameIconic;
};
StatusLinks& statusLinks();

void showStatusText(const std::string& text);
// Nothing for an id of 0 or less.
void showStatusTextId(int id);
// Shows the text of the id (and " label" when labelled), unless id and
// flag equal the previous call's (then a 0 id clears the text); the help
// context becomes helpId unless the frame is minimised.
void setStatusPaneAndHelpContext(int textId, int32_t helpId, bool labelled);
