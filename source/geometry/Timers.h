// Wall-clock timers and the activity records of a plan.
//
// HighResolutionTimer reads a monotonic high-resolution clock; SimpleTimer
// adds a name; showDrawTime shows how long a drawing or a model build took
// in the main frame's status bar; the logging timers collect named marks and
// print a timing table to the debugger output.
//
// activitySession is one dated work session; a plan's defaults keep a
// vector of them and store it in the plan file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class baseIOStream;

class HighResolutionTimer
{
public:
    HighResolutionTimer();

    // Restarts the timer.
    void start();
    // Seconds since start, less the cost of one counter read; 0 when the
    // counter has no frequency.
    double elapsed() const;

    // Counts per second of the counter, and seconds taken by one read of
    // it; both set once at start-up.
    static double frequency();
    static double overhead();
    // A fresh counter read.
    static int64_t readCounter();

protected:
    int64_t mStart = 0;
};

class SimpleTimer : public HighResolutionTimer
{
public:
    explicit SimpleTimer(std::string name = {});
    virtual ~SimpleTimer();

    const std::string& getName() const { return mName; }

protected:
    std::string mName;
};

// Shows "<label><seconds><" secs">" when it is destroyed, while the
// preference "Show Draw Time" is on.
class showDrawTime : public SimpleTimer
{
public:
    // Program string of the label; a negative id gives "Time: ".
    explicit showDrawTime(int labelId = -1);
    ~showDrawTime() override;

    // The text the timer would show now.
    std::string statusText() const;

    // Where the text goes: the main frame registers its status bar here.
    // With nothing registered there is no frame and nothing is shown.
    using StatusSink = std::function<void(const std::string& text)>;
    static StatusSink setStatusSink(StatusSink sink);

private:
    int mLabelId;
};

class LoggingTimer : public SimpleTimer
{
public:
    // Starts and takes the mark "Timer Creation".
    explicit LoggingTimer(std::string name = {});
    ~LoggingTimer() override;

    // Sends one piece of the timing table.
    virtual void output(const std::string& text) = 0;

    // Appends (name, seconds since start).
    void mark(const std::string& name);
    // Takes the mark "Timer Output", then outputs the title (when the timer
    // has a name), one line per interval between marks and the total line.
    void writeLog();

    const std::vector<std::pair<std::string, double>>& getMarks() const { return mMarks; }

protected:
    std::vector<std::pair<std::string, double>> mMarks;
};

class DebugTimer : public LoggingTimer
{
public:
    using LoggingTimer::LoggingTimer;
    ~DebugTimer() override;

    // To the debugger output, or to the registered sink.
    void output(const std::string& text) override;

    // Replaces the debugger output (for tools and tests); an empty function
    // restores it. Returns the previous sink.
    using OutputSink = std::function<void(const std::string& text)>;
    static OutputSink setOutputSink(OutputSink sink);
};

// Writes its timing table when it is destroyed.
class SelfLoggingDebugTimer : public DebugTimer
{
public:
    using DebugTimer::DebugTimer;
    ~SelfLoggingDebugTimer() override;
};

// One work session on a plan.
struct activitySession
{
    // Seconds since 1970.
    int64_t startTime = 0;
    int64_t endTime = 0;
    std::string name = "In Progress";
    std::string note;
    bool open = true;

    // A new open session starting and ending now.
    activitySession();

    // Closes every open session: with stampEnd its end becomes now; a start
    // later than the end is moved back to the end; the name is emptied.
    static void closeOpenSessions(std::vector<activitySession>& sessions, bool stampEnd);

    // One session in the form of the stream's version.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // The vector: from version 925 a count, from 958 the count again, then
    // the sessions.
    static void readSessions(baseIOStream& stream, std::vector<activitySession>& sessions);
    static void writeSessions(baseIOStream& stream, const std::vector<activitySession>& sessions);

    bool operator==(const activitySession& other) const = default;
};
