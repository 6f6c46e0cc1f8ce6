// File associations: the desktop entry and the shared MIME-info file that
// let the desktop open plans, layouts and library files with this program.
// Both are installed for the current user only, below $XDG_DATA_HOME
// (applications/quorvane.desktop, mime/packages/quorvane-mime.xml).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace associations
{
constexpr int kRegisterPref = 153;
constexpr int kDialogString = 8717;
constexpr const char* kDesktopFileName = "quorvane.desktop";
constexpr const char* kMimeFileName = "quorvane-mime.xml";
constexpr size_t kMaxFileBytes = 64 * 1024;

struct Association
{
    const char* extension;
    int identifierString; // the programmatic identifier's prefix
    const char* mimeType;
    int iconIndex;
};
// ".plan", ".vxlib", ".vxlibz" and ".layout".
const std::vector<Association>& associations();
// The identifier of an association: the string's text and "9.0".
std::string identifierOf(const Association& association);

struct Links
{
    // The running executable's full path; unset, /proc/self/exe.
    std::function<std::string()> executablePath;
    // The question of string 8717 with its check box: caption, question,
    // yes and no labels, check-box label, the box's first state; answers
    // true for yes and leaves the box's state in checked.
    std::function<bool(const std::vector<std::string>& parts, bool& checked)> askWithCheck;
    // Runs a helper program with a fixed argument list (no shell); unset,
    // it is spawned and waited for.
    std::function<void(const std::vector<std::string>& argv)> runTool;
};
Links& links();

// The desktop entry's Exec value for the executable: the path quoted as
// the desktop entry rules ask, then %f.
std::string execValue(const std::string& executable);
// The Exec value of our installed desktop entry when our MIME file claims
// the extension, else "".
std::string getOpenCommand(const std::string& extension);
// Writes the desktop entry and the MIME file (once per call of
// registerFileExtensions) and refreshes the desktop's caches.
bool registerShellOpenCommand(const std::string& extension, const std::string& identifier,
                              const std::string& description, int iconIndex);
// True when the associations are ours (already or now).
bool registerFileExtensions(bool forced);
}
