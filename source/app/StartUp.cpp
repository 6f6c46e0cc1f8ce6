#include "app/StartUp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include <wx/cmdline.h>
#include <wx/log.h>

bool gAllowMultipleLaunch = false;
bool gCtrlDown = false;

namespace
{
constexpr const char* kFileParam = "file";
constexpr const char* kRegisterLong = "register_file_extensions";
constexpr const char* kRegisterShort = "reg";
constexpr const char* kMulti = "multi";

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}

void declareCommandLine(wxCmdLineParser& parser)
{
    // Only "-" starts an option: an absolute path begins with "/".
    parser.SetSwitchChars("-");
    parser.AddSwitch(kRegisterLong, wxEmptyString, wxEmptyString);
    parser.AddSwitch(kRegisterShort, wxEmptyString, wxEmptyString);
    parser.AddSwitch(kMulti, wxEmptyString, wxEmptyString);
    // Any number of parameters is read; a file is taken only when exactly
    // one is given.
    parser.AddParam(kFileParam, wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

CommandLineRequest readCommandLine(const wxCmdLineParser& parser, int parseResult)
{
    CommandLineRequest request;
    if (parseResult != 0) {
        request.valid = false;
        return request;
    }
    request.allowMultiple = parser.Found(kMulti);
    request.registerExtensions = parser.Found(kRegisterLong) || parser.Found(kRegisterShort);
    if (parser.GetParamCount() == 1)
        request.file = parser.GetParam(0).utf8_string();
    return request;
}

CommandLineRequest parseCommandLine(const std::vector<std::string>& arguments)
{
    std::vector<std::string> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back("quorvane");
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    wxCmdLineParser parser;
    declareCommandLine(parser);
    parser.SetCmdLine(static_cast<int>(storage.size()), argv.data());
    // Parse without showing anything.
    wxLogNull quiet;
    int result = parser.Parse(false);
    CommandLineRequest request = readCommandLine(parser, result);
    if (!request.valid)
        request.error = "the command line could not be read";
    return request;
}

std::string cleanCommandLinePath(const std::string& path)
{
    std::string text = path;
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '"')
        text.pop_back();
    if (text.empty())
        return text;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(text), ec);
    if (ec)
        return text;
    std::string normal = full.lexically_normal().string();
    // A trailing separator left by normalisation names the same place.
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

const std::vector<std::string>& openableExtensions()
{
    static const std::vector<std::string> extensions{".plan", ".pl1", ".layout", ".la1", ".vxlib", ".vxlibz"};
    return extensions;
}

bool hasOpenableExtension(const std::string& path)
{
    const std::string extension = lowerCase(std::filesystem::path(path).extension().string());
    const auto& known = openableExtensions();
    return std::find(known.begin(), known.end(), extension) != known.end();
}

bool isAcceptableHandOverPath(const std::string& path)
{
    if (path.empty() || path.size() > kMaxHandOverPath || path.front() != '/')
        return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    if (!hasOpenableExtension(path))
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec) || ec)
        return false;
    return ::access(path.c_str(), R_OK) == 0;
}

int32_t openGLDriverMessage(const std::string& vendor, const std::string& version)
{
    if (!vendor.empty() && vendor.find("Microsoft") != std::string::npos)
        return kSoftwareOpenGLMessage;
    if (version.empty())
        return 0;
    unsigned major = 0;
    unsigned minor = 0;
    char separator = 0;
    if (std::sscanf(version.c_str(), "%u%c%u", &major, &separator, &minor) != 3)
        return 0;
    if (major < 1 || (major == 1 && minor < 2))
        return kOldOpenGLMessage;
    return 0;
}

bool runStartupActionQueue(StartupActionQueue& queue)
{
    while (!queue.empty()) {
        std::shared_ptr<StartupAction> action = queue.front();
        if (action && action->run())
            return false;
        queue.pop_front();
    }
    return true;
}

void logStartupLine(const std::string& text)
{
    MessageLog::instance().append(text + "\n");
}
