#include "error/MessageLog.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/AppFolders.h"
#include "app/VersionTexts.h"

namespace
{
MessageLog* gLog = nullptr;
bool gLogDestroyedOnce = false;
bool gExitHandlerRegistered = false;

void destroyLogAtExit()
{
    gExitHandlerRegistered = false;
    MessageLog::destroyInstance();
}
}

std::string formatStamp(int64_t secondsSince1970)
{
    std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    if (!localtime_r(&time, &local))
        return {};
    int hour = local.tm_hour % 12;
    if (hour == 0)
        hour = 12;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, hour, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return buffer;
}

void rotateMessageLog(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || static_cast<int64_t>(size) <= kMessageLogLimit)
        return;
    const std::string oldPath = path + ".old";
    std::filesystem::rename(path, oldPath, ec);
    if (ec)
        return;
    {
        std::ifstream in(oldPath, std::ios::binary);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (in && out) {
            in.seekg(static_cast<std::streamoff>(size) - kMessageLogKeep);
            std::string skipped;
            std::getline(in, skipped);
            out << "...\n";
            if (in.good())
                out << in.rdbuf();
        }
    }
    std::filesystem::remove(oldPath, ec);
}

MessageLog::MessageLog(bool rotate)
{
    std::string folder = getUserDataDir();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::exists(folder, ec))
        std::filesystem::create_directories(folder, ec);
    mPath = folder + "Message Log.txt";
    if (rotate)
        rotateMessageLog(mPath);
}

MessageLog& MessageLog::instance()
{
    if (!gLog) {
        gLog = new MessageLog(!gLogDestroyedOnce);
        if (!gExitHandlerRegistered) {
            gExitHandlerRegistered = true;
            std::atexit(destroyLogAtExit);
        }
    }
    return *gLog;
}

void MessageLog::destroyInstance()
{
    if (!gLog)
        return;
    delete gLog;
    gLog = nullptr;
    gLogDestroyedOnce = true;
}

void MessageLog::append(const std::string& text)
{
    // Opened and closed around each entry, so that nothing is lost when the
    // process ends abnormally; an entry that cannot be written is dropped.
    std::ofstream out(mPath, std::ios::binary | std::ios::app);
    if (!out)
        return;
    out << formatStamp(static_cast<int64_t>(std::time(nullptr))) << '\t' << text;
}

void MessageLog::append(char character)
{
    append(std::string(1, character));
}

void MessageLog::append(const char* text)
{
    append(std::string(text ? text : ""));
}

void MessageLog::writeSessionStart(const std::optional<OpenGLProbe>& probe)
{
    append("=== Starting %1% %2% (%3%) ===\n", "Quorvane", getVersionString(),
           formatStamp(static_cast<int64_t>(std::time(nullptr))));
    if (probe) {
        append("%1%: %2%\n", "OpenGL Vendor", probe->vendor);
        append("%1%: %2%\n", "OpenGL Renderer", probe->renderer);
        append("%1%: %2%\n", "OpenGL Version", probe->version);
        append("%1%: %2%\n", "GLU Version", probe->gluVersion);
        append("%1%: %2%\n", "Acceleration", probe->acceleration);
        append("%1%: %2%\n", "Max Lights", probe->maxLights);
    }
    else {
        append("Could not load openGL information.\n");
    }
    append('\n');
}

void MessageLog::writeSessionEnd()
{
    append("=== Ending Session (%1%) ===\n\n", formatStamp(static_cast<int64_t>(std::time(nullptr))));
}
