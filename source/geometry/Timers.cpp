#include "geometry/Timers.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <sstream>

#include <boost/format.hpp>

#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"
#include "platform/Debugger.h"

namespace
{
// Program strings.
constexpr int kStringTime = 7253;
constexpr int kStringSecs = 7254;
constexpr int kStringTimerCreation = 8922;
constexpr int kStringTimerOutput = 8923;
constexpr int kStringFromTo = 8924;
constexpr int kStringTotal = 8926;

// Preference "Show Draw Time".
constexpr int kPrefShowDrawTime = 135;

// Version cuts of the activity records.
constexpr int32_t kVersionSessions = 925;
constexpr int32_t kVersionSecondCount = 958;
constexpr int32_t kVersionOpenFlag = 1050;
constexpr int32_t kVersionLastShortTimes = 1343;
constexpr uint32_t kTraceSessionTooOld = 314009374;

struct CounterConstants
{
    double frequency = 0.0;
    double overhead = 0.0;
};

const CounterConstants& counterConstants()
{
    static const CounterConstants constants = [] {
        CounterConstants c;
        using period = std::chrono::steady_clock::period;
        c.frequency = static_cast<double>(period::den) / static_cast<double>(period::num);
        const int64_t first = HighResolutionTimer::readCounter();
        const int64_t second = HighResolutionTimer::readCounter();
        c.overhead = static_cast<double>(second - first) / c.frequency;
        return c;
    }();
    return constants;
}

// Set up at start-up so that timing never pays for it.
[[maybe_unused]] const CounterConstants& initialConstants = counterConstants();

// Program texts keep line ends as a backslash and an n.
std::string withLineEnds(std::string text)
{
    size_t at = 0;
    while ((at = text.find("\\n", at)) != std::string::npos) {
        text.replace(at, 2, "\n");
        ++at;
    }
    return text;
}

showDrawTime::StatusSink& statusSink()
{
    static showDrawTime::StatusSink sink;
    return sink;
}

DebugTimer::OutputSink& debugSink()
{
    static DebugTimer::OutputSink sink;
    return sink;
}

int64_t now()
{
    return static_cast<int64_t>(std::time(nullptr));
}
}

// ---- HighResolutionTimer ---------------------------------------------------------

HighResolutionTimer::HighResolutionTimer()
{
    start();
}

void HighResolutionTimer::start()
{
    mStart = readCounter();
}

int64_t HighResolutionTimer::readCounter()
{
    return static_cast<int64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

double HighResolutionTimer::frequency()
{
    return counterConstants().frequency;
}

double HighResolutionTimer::overhead()
{
    return counterConstants().overhead;
}

double HighResolutionTimer::elapsed() const
{
    const double f = frequency();
    if (f == 0.0)
        return 0.0;
    return static_cast<double>(readCounter() - mStart) / f - overhead();
}

// ---- SimpleTimer and showDrawTime --------------------------------------------------

SimpleTimer::SimpleTimer(std::string name) : mName(std::move(name)) {}

SimpleTimer::~SimpleTimer() = default;

showDrawTime::showDrawTime(int labelId) : mLabelId(labelId) {}

std::string showDrawTime::statusText() const
{
    std::ostringstream text;
    text << getResString(mLabelId < 0 ? kStringTime : mLabelId);
    text << std::round(elapsed() * 100.0) / 100.0;
    text << getResString(kStringSecs);
    return text.str();
}

showDrawTime::~showDrawTime()
{
    try {
        if (PrefMgr::getBoolPref(kPrefShowDrawTime) && statusSink())
            statusSink()(statusText());
    }
    catch (...) {
        // A timer never ends the program.
    }
}

showDrawTime::StatusSink showDrawTime::setStatusSink(StatusSink sink)
{
    StatusSink previous = std::move(statusSink());
    statusSink() = std::move(sink);
    return previous;
}

// ---- logging timers ----------------------------------------------------------------

LoggingTimer::LoggingTimer(std::string name) : SimpleTimer(std::move(name))
{
    start();
    mark(getResString(kStringTimerCreation));
}

LoggingTimer::~LoggingTimer() = default;

void LoggingTimer::mark(const std::string& name)
{
    mMarks.emplace_back(name, elapsed());
}

void LoggingTimer::writeLog()
{
    mark(getResString(kStringTimerOutput));
    if (!mName.empty()) {
        output(mName + "\n");
        for (size_t i = 0; i < mName.size(); ++i)
            output("=");
        output("\n");
    }
    const std::string fromTo = withLineEnds(getResString(kStringFromTo));
    for (size_t i = 1; i < mMarks.size(); ++i) {
        output((boost::format(fromTo) % mMarks[i - 1].first % mMarks[i].first %
                (mMarks[i].second - mMarks[i - 1].second))
                   .str());
    }
    output((boost::format(withLineEnds(getResString(kStringTotal))) % (mMarks.back().second - mMarks.front().second))
               .str());
}

DebugTimer::~DebugTimer() = default;

void DebugTimer::output(const std::string& text)
{
    if (debugSink())
        debugSink()(text);
    else
        platform::debugOutput(text);
}

DebugTimer::OutputSink DebugTimer::setOutputSink(OutputSink sink)
{
    OutputSink previous = std::move(debugSink());
    debugSink() = std::move(sink);
    return previous;
}

SelfLoggingDebugTimer::~SelfLoggingDebugTimer()
{
    try {
        writeLog();
    }
    catch (...) {
        // A broken program text must not end the program from a destructor.
    }
}

// ---- activitySession -------------------------------------------------------------------

activitySession::activitySession() : startTime(now()), endTime(startTime) {}

void activitySession::closeOpenSessions(std::vector<activitySession>& sessions, bool stampEnd)
{
    for (activitySession& session : sessions) {
        if (!session.open)
            continue;
        if (stampEnd)
            session.endTime = now();
        if (session.endTime < session.startTime)
            session.startTime = session.endTime;
        session.open = false;
        session.name.clear();
    }
}

void activitySession::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionSessions) {
        QV_DEBUG_TRACE(kTraceSessionTooOld);
        return;
    }
    if (version <= kVersionLastShortTimes) {
        uint32_t start = 0;
        uint32_t end = 0;
        stream.read4(start);
        stream.read4(end);
        startTime = start;
        endTime = end;
    }
    else {
        stream.read8(startTime);
        stream.read8(endTime);
    }
    stream.readString(name);
    stream.readString(note);
    if (version >= kVersionOpenFlag) {
        uint8_t flag = 0;
        stream.read1(flag);
        open = flag != 0;
    }
}

void activitySession::write(baseIOStream& stream) const
{
    const int32_t version = stream.getVersion();
    if (version < kVersionSessions)
        return;
    if (version <= kVersionLastShortTimes) {
        stream.write4(static_cast<uint32_t>(startTime));
        stream.write4(static_cast<uint32_t>(endTime));
    }
    else {
        stream.write8(startTime);
        stream.write8(endTime);
    }
    stream.writeString(name);
    stream.writeString(note);
    if (version >= kVersionOpenFlag)
        stream.write1(open ? 1 : 0);
}

namespace
{
// The fewest bytes one session takes in a stream of the version.
int64_t minSessionBytes(int32_t version)
{
    const int64_t times = version <= kVersionLastShortTimes ? 8 : 16;
    return times + 5 + 5 + (version >= kVersionOpenFlag ? 1 : 0);
}
}

void activitySession::readSessions(baseIOStream& stream, std::vector<activitySession>& sessions)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionSessions) {
        sessions.clear();
        return;
    }
    int32_t first = 0;
    stream.read4(first);
    size_t count = 0;
    if (version >= kVersionSecondCount)
        count = stream.readCount(minSessionBytes(version));
    else if (first > 0)
        count = stream.checkCount(first, minSessionBytes(version));
    std::vector<activitySession> read(count);
    for (activitySession& session : read)
        session.read(stream);
    sessions = std::move(read);
}

void activitySession::writeSessions(baseIOStream& stream, const std::vector<activitySession>& sessions)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionSessions)
        return;
    const auto count = static_cast<int32_t>(sessions.size());
    stream.write4(count);
    if (version >= kVersionSecondCount)
        stream.write4(count);
    for (const activitySession& session : sessions)
        session.write(stream);
}
