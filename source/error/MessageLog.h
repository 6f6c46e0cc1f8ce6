// The session log "Message Log.txt" in the user's data folder: every handled
// message and the session's start and end, each entry stamped with the local
// date and time. The file is opened, appended and closed per entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/format.hpp>

// The local time written as "10/15/2009 1:05:07 PM": no leading zeros in
// month, day and hour, AM or PM as in the C locale.
std::string formatStamp(int64_t secondsSince1970);

// Cuts a log larger than 32768 bytes to the lines that begin within its last
// 30720 bytes, under a first line "...".
void rotateMessageLog(const std::string& path);

constexpr int64_t kMessageLogLimit = 0x8000;
constexpr int64_t kMessageLogKeep = 30720;

// What the start-of-session lines tell about the OpenGL driver.
struct OpenGLProbe
{
    std::string vendor;
    std::string renderer;
    std::string version;
    std::string gluVersion;
    std::string acceleration;
    std::string maxLights;
};

class MessageLog
{
public:
    // The log, created on first use; its destruction is registered for the
    // process exit. A log used after that is created anew for the same file,
    // without rotating it again.
    static MessageLog& instance();
    // The exit-time destruction (also for tests).
    static void destroyInstance();

    const std::string& path() const { return mPath; }

    // Each appends one entry: a stamp, a tab and the payload unchanged.
    void append(const std::string& text);
    void append(char character);
    void append(const char* text);
    template <typename... Args>
    void append(const char* format, const Args&... arguments)
    {
        std::string text;
        try {
            boost::format f(format);
            f.exceptions(boost::io::no_error_bits);
            (f % ... % arguments);
            text = f.str();
        }
        catch (const std::exception&) {
            text = format;
        }
        append(text);
    }

    // "=== Starting Quorvane 9.6 (<stamp>) ===", then the OpenGL lines (or
    // "Could not load openGL information.") and an empty entry.
    void writeSessionStart(const std::optional<OpenGLProbe>& probe);
    // "=== Ending Session (<stamp>) ===" followed by an empty line.
    void writeSessionEnd();

    ~MessageLog() = default;
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

private:
    explicit MessageLog(bool rotate);

    std::string mPath;
};
