#include "app/FileAssociations.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/richmsgdlg.h>

#include "app/AppFolders.h"
#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "error/MessagingSystem.h"
#include "platform/ShellFolders.h"
#include "utility/FileNames.h"

extern char** environ;

namespace fs = std::filesystem;

namespace associations
{
namespace
{
std::string readSmallFile(const fs::path& file)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes)
        return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes through a temporary file and a rename, so a reader never sees half.
bool writeFileAtomically(const fs::path& file, const std::string& content)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush())
            return false;
    }
    fs::rename(temporary, file, ec);
    if (ec)
        fs::remove(temporary, ec);
    return !ec;
}

fs::path desktopFile() { return platform::userDataHome() / "applications" / kDesktopFileName; }
fs::path mimeFile() { return platform::userDataHome() / "mime" / "packages" / kMimeFileName; }

std::string executablePath()
{
    if (links().executablePath)
        return links().executablePath();
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

void runTool(const std::vector<std::string>& argv)
{
    if (links().runTool) {
        links().runTool(argv);
        return;
    }
    if (argv.empty() || access(argv[0].c_str(), X_OK) != 0)
        return;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0].c_str(), nullptr, nullptr, args.data(), environ) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// The first tool of that name in the system's program folders.
std::string findTool(const char* name)
{
    for (const char* folder : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
        const std::string path = std::string(folder) + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

std::string desktopEntry(const std::string& executable)
{
    std::string templ = readSmallFile(fs::path(getResourcesFolder()) / kDesktopFileName);
    std::istringstream lines(templ);
    std::string line, out;
    bool hasExec = false;
    while (std::getline(lines, line)) {
        if (line.rfind("Exec=", 0) == 0) {
            line = "Exec=" + execValue(executable);
            hasExec = true;
        }
        out += line + "\n";
    }
    if (!hasExec)
        return {};
    return out;
}

bool gWrittenThisRound = false;
bool gWriteResult = false;

bool installFiles()
{
    const std::string executable = executablePath();
    const std::string entry = executable.empty() ? std::string() : desktopEntry(executable);
    const std::string mime = readSmallFile(fs::path(getResourcesFolder()) / kMimeFileName);
    if (entry.empty() || mime.empty())
        return false;
    if (!writeFileAtomically(mimeFile(), mime) || !writeFileAtomically(desktopFile(), entry))
        return false;
    if (const std::string tool = findTool("update-mime-database"); !tool.empty())
        runTool({tool, (platform::userDataHome() / "mime").string()});
    if (const std::string tool = findTool("update-desktop-database"); !tool.empty())
        runTool({tool, (platform::userDataHome() / "applications").string()});
    return true;
}

bool askToRegister(bool& checked)
{
    std::vector<std::string> parts;
    const std::string text = getResString(kDialogString);
    size_t start = 0;
    while (parts.size() < 8) {
        const size_t end = text.find('%', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    while (parts.size() < 6)
        parts.emplace_back();
    if (links().askWithCheck)
        return links().askWithCheck(parts, checked);
    if (!wxTheApp)
        return false;
    wxRichMessageDialog dialog(nullptr, wxString(parts[1]), wxString(parts[0]), wxYES_NO | wxICON_QUESTION);
    dialog.SetYesNoLabels(wxString(parts[2]), wxString(parts[3]));
    dialog.ShowCheckBox(wxString(parts[5]), checked);
    const bool yes = dialog.ShowModal() == wxID_YES;
    checked = dialog.IsCheckBoxChecked();
    return yes;
}
}

Links& links()
{
    static Links theLinks;
    return theLinks;
}

const std::vector<Association>& associations()
{
    static const std::vector<Association> table = {
        {".plan", 8715, "application/x-quorvane-plan", 1},
        {".vxlib", 8878, "application/x-quorvane-library", 3},
        {".vxlibz", 8879, "application/x-quorvane-zipped-library", 4},
        {".layout", 8715, "application/x-quorvane-layout", 1},
    };
    return table;
}

std::string identifierOf(const Association& association)
{
    return getResString(association.identifierString) + "9.0";
}

std::string execValue(const std::string& executable)
{
    // Inside the quotes '"', '`', '$' and '\' take a backslash; then the
    // value's own escapes double every backslash, and '%' becomes "%%".
    std::string quoted = "\"";
    for (char c : executable) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else if (c == '\n' || c == '\r')
            value += ' ';
        else
            value += c;
    }
    return value + " %f";
}

std::string getOpenCommand(const std::string& extension)
{
    if (extension.size() < 2 || extension.front() != '.')
        return {};
    const std::string mime = readSmallFile(mimeFile());
    if (findNoCase(mime, "<glob pattern=\"*" + extension + "\"") == std::string::npos)
        return {};
    std::istringstream lines(readSmallFile(desktopFile()));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    }
    return {};
}

bool registerShellOpenCommand(const std::string& extension, const std::string& identifier,
                              const std::string& description, int iconIndex)
{
    (void)extension;
    (void)identifier;
    (void)description;
    (void)iconIndex;
    // One desktop entry and one MIME file carry every association: they are
    // written once per registration.
    if (!gWrittenThisRound) {
        gWriteResult = installFiles();
        gWrittenThisRound = true;
    }
    return gWriteResult;
}

bool registerFileExtensions(bool forced)
{
    if (!forced) {
        const std::string executable = executablePath();
        // The path as the Exec value writes it (quoted and escaped).
        std::string written = execValue(executable);
        written.resize(written.size() - 3);
        bool allOurs = !executable.empty();
        for (const Association& association : associations()) {
            if (allOurs && findNoCase(getOpenCommand(association.extension), written) == std::string::npos)
                allOurs = false;
        }
        if (allOurs)
            return true;
        PrefMgr& prefs = PrefMgr::instance();
        if (prefs.integer(kRegisterPref) == 0)
            return false;
        // A suppressed question is not consent: nothing is registered.
        if (MessagingSystem::isSuppressed(kDialogString))
            return false;
        bool checked = prefs.integer(kRegisterPref) != 0;
        const bool yes = askToRegister(checked);
        prefs.integer(kRegisterPref) = checked ? 1 : 0;
        if (!yes)
            return false;
    }
    gWrittenThisRound = false;
    bool ok = true;
    for (const Association& association : associations())
        ok = registerShellOpenCommand(association.extension, identifierOf(association), {}, association.iconIndex) && ok;
    gWrittenThisRound = false;
    return ok;
}
}
