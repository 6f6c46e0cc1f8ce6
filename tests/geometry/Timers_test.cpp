// std::regex trips a false uninitialised-use warning at -O1 with the
// sanitizers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "app/PrefMgr.h"
#include "geometry/Timers.h"
#include "objectmodel/StreamTestSupport.h"
#include "objectmodel/baseIOStream.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// Collects what the debug timers send to the debugger output.
class ScopedDebugSink
{
public:
    ScopedDebugSink()
    {
        mPrevious = DebugTimer::setOutputSink([this](const std::string& text) { outputs.push_back(text); });
    }
    ~ScopedDebugSink() { DebugTimer::setOutputSink(std::move(mPrevious)); }

    std::string joined() const
    {
        std::string all;
        for (const std::string& text : outputs)
            all += text;
        return all;
    }

    std::vector<std::string> outputs;

private:
    DebugTimer::OutputSink mPrevious;
};

class ScopedStatusSink
{
public:
    ScopedStatusSink()
    {
        mPrevious = showDrawTime::setStatusSink([this](const std::string& text) { shown.push_back(text); });
    }
    ~ScopedStatusSink() { showDrawTime::setStatusSink(std::move(mPrevious)); }

    std::vector<std::string> shown;

private:
    showDrawTime::StatusSink mPrevious;
};

class ScopedBoolPref
{
public:
    ScopedBoolPref(int index, bool value) : mIndex(index), mOld(PrefMgr::getBoolPref(index) != 0)
    {
        PrefMgr::setBoolPref(index, value);
    }
    ~ScopedBoolPref() { PrefMgr::setBoolPref(mIndex, mOld); }

private:
    int mIndex;
    bool mOld;
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    if (start < text.size())
        out.push_back(text.substr(start));
    return out;
}

activitySession session(int64_t start, int64_t end, const std::string& name, const std::string& note, bool open)
{
    activitySession s;
    s.startTime = start;
    s.endTime = end;
    s.name = name;
    s.note = note;
    s.open = open;
    return s;
}
}

TEST(Timers, HighResolutionTimerMeasuresForward)
{
    EXPECT_GT(HighResolutionTimer::frequency(), 0.0);
    EXPECT_GE(HighResolutionTimer::overhead(), 0.0);
    HighResolutionTimer timer;
    const double first = timer.elapsed();
    const double second = timer.elapsed();
    EXPECT_LE(first, second);
    EXPECT_LT(second, 60.0);
}

TEST(Timers, SelfLoggingTimerWritesItsTable)
{
    ScopedDebugSink sink;
    std::vector<std::pair<std::string, double>> marks;
    {
        SelfLoggingDebugTimer timer("Build");
        timer.mark("Walls");
        ASSERT_EQ(timer.getMarks().size(), 2u);
        EXPECT_EQ(timer.getMarks()[0].first, "Timer Creation");
        marks = timer.getMarks();
    }
    // Title, five separate underline characters, a line end, two intervals
    // and the total.
    ASSERT_EQ(sink.outputs.size(), 1u + 5u + 1u + 2u + 1u);
    EXPECT_EQ(sink.outputs[0], "Build\n");
    for (size_t i = 1; i <= 5; ++i)
        EXPECT_EQ(sink.outputs[i], "=");
    EXPECT_EQ(sink.outputs[6], "\n");

    const std::vector<std::string> table = lines(sink.joined());
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[1], "=====");
    const std::regex fromTo(R"(From (.+) to (.+) \.+ (\d+\.\d{4}))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(table[2], m, fromTo)) << table[2];
    EXPECT_EQ(m[1], "Timer Creation");
    EXPECT_EQ(m[2], "Walls");
    // The dots pad to column 60.
    EXPECT_EQ(table[2].find(" " + m[3].str()), 60u) << table[2];
    ASSERT_TRUE(std::regex_match(table[3], m, fromTo)) << table[3];
    EXPECT_EQ(m[1], "Walls");
    EXPECT_EQ(m[2], "Timer Output");
    EXPECT_TRUE(sink.outputs.back().ends_with("\n"));

    const std::regex total(R"(Total time \.+ (\d+\.\d{4}))");
    ASSERT_TRUE(std::regex_match(table[4], m, total)) << table[4];
    EXPECT_EQ(table[4].find(" " + m[1].str()), 60u);
    // The total is the output mark less the creation mark: at least the
    // first interval.
    EXPECT_GE(std::stod(m[1].str()) + 0.0001, marks[1].second - marks[0].second);
}

TEST(Timers, UnnamedLoggingTimerHasNoTitle)
{
    ScopedDebugSink sink;
    DebugTimer timer;
    timer.writeLog();
    const std::vector<std::string> table = lines(sink.joined());
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table[0].starts_with("From Timer Creation to Timer Output ")) << table[0];
    EXPECT_TRUE(table[1].starts_with("Total time ")) << table[1];
}

TEST(Timers, ShowDrawTimeFollowsThePreference)
{
    ScopedStatusSink status;
    {
        ScopedBoolPref off(135, false);
        showDrawTime timer(7259);
    }
    EXPECT_TRUE(status.shown.empty());
    {
        ScopedBoolPref on(135, true);
        { showDrawTime timer(7259); }
        { showDrawTime timer; }
    }
    ASSERT_EQ(status.shown.size(), 2u);
    const std::regex build(R"(Build Time: \d+(\.\d{1,2})? secs)");
    EXPECT_TRUE(std::regex_match(status.shown[0], build)) << status.shown[0];
    const std::regex plain(R"(Time: \d+(\.\d{1,2})? secs)");
    EXPECT_TRUE(std::regex_match(status.shown[1], plain)) << status.shown[1];
}

TEST(ActivitySession, NewAndClose)
{
    const activitySession fresh;
    EXPECT_EQ(fresh.name, "In Progress");
    EXPECT_EQ(fresh.note, "");
    EXPECT_TRUE(fresh.open);
    EXPECT_EQ(fresh.startTime, fresh.endTime);
    EXPECT_GT(fresh.startTime, 1700000000);

    std::vector<activitySession> sessions = {session(500, 400, "A", "n", true), session(100, 200, "B", "", false),
                                             session(100, 200, "C", "", true)};
    activitySession::closeOpenSessions(sessions, false);
    EXPECT_EQ(sessions[0].startTime, 400) << "start moved back to the earlier end";
    EXPECT_EQ(sessions[0].endTime, 400);
    EXPECT_EQ(sessions[0].name, "");
    EXPECT_FALSE(sessions[0].open);
    EXPECT_EQ(sessions[1].name, "B") << "closed records are left alone";
    EXPECT_EQ(sessions[2].endTime, 200);

    std::vector<activitySession> stamped = {session(100, 200, "C", "", true)};
    activitySession::closeOpenSessions(stamped, true);
    EXPECT_GE(stamped[0].endTime, fresh.endTime);
    EXPECT_EQ(stamped[0].startTime, 100);
}

TEST(ActivitySession, StreamFormByVersion)
{
    const std::vector<activitySession> sessions = {session(0x1'2345'6789LL, 0x1'2345'7000LL, "Kitchen", "first", false),
                                                   session(1000, 2000, "", "", true)};
    struct Case
    {
        int32_t version;
        size_t bytes; // counts, times, the texts (12 + 10 + 5 + 5) and the flags
        bool longTimes;
        bool openFlag;
    };
    const Case cases[] = {
        {925, 4 + 2 * 8 + 32, false, false},
        {958, 8 + 2 * 8 + 32, false, false},
        {1050, 8 + 2 * 8 + 32 + 2, false, true},
        {1343, 8 + 2 * 8 + 32 + 2, false, true},
        {1344, 8 + 2 * 16 + 32 + 2, true, true},
        {baseIOStream::currentVersion, 8 + 2 * 16 + 32 + 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        memoryBufferIOStream stream(c.version);
        activitySession::writeSessions(stream, sessions);
        EXPECT_EQ(stream.getData().size(), c.bytes);
        stream.seek(0);
        std::vector<activitySession> back = {activitySession(), activitySession(), activitySession()};
        activitySession::readSessions(stream, back);
        EXPECT_EQ(stream.tell(), stream.size());
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].startTime, c.longTimes ? sessions[0].startTime : 0x2345'6789LL);
        EXPECT_EQ(back[0].endTime, c.longTimes ? sessions[0].endTime : 0x2345'7000LL);
        EXPECT_EQ(back[0].name, "Kitchen");
        EXPECT_EQ(back[0].note, "first");
        EXPECT_EQ(back[0].open, c.openFlag ? false : true) << "older files keep a new record's flag";
        EXPECT_EQ(back[1].startTime, 1000);
        EXPECT_TRUE(back[1].open);
    }
}

TEST(ActivitySession, CountsByVersion)
{
    // Version 957: one count, then that many records.
    {
        memoryBufferIOStream stream(957);
        stream.write4(int32_t{3});
        for (int i = 0; i < 3; ++i)
            session(i, i + 1, "s", "", true).write(stream);
        stream.seek(0);
        std::vector<activitySession> back;
        activitySession::readSessions(stream, back);
        EXPECT_EQ(back.size(), 3u);
        EXPECT_EQ(back[2].endTime, 3);
        EXPECT_EQ(stream.tell(), stream.size());
    }
    // Version 958: the second count decides.
    {
        memoryBufferIOStream stream(958);
        stream.write4(int32_t{7});
        stream.write4(int32_t{1});
        session(5, 6, "s", "", true).write(stream);
        stream.seek(0);
        std::vector<activitySession> back;
        activitySession::readSessions(stream, back);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].startTime, 5);
        EXPECT_EQ(stream.tell(), stream.size());
    }
    // Before 958 a count of 0 or below reads nothing.
    {
        memoryBufferIOStream stream(930);
        stream.write4(int32_t{-4});
        stream.seek(0);
        std::vector<activitySession> back = {activitySession()};
        activitySession::readSessions(stream, back);
        EXPECT_TRUE(back.empty());
    }
    // Before 925 there is no vector at all.
    {
        memoryBufferIOStream stream(924);
        activitySession::writeSessions(stream, {activitySession()});
        EXPECT_EQ(stream.size(), 0);
        std::vector<activitySession> back = {activitySession()};
        activitySession::readSessions(stream, back);
        EXPECT_TRUE(back.empty());
    }
}

TEST(ActivitySession, DamagedCountsAreRejected)
{
    for (int32_t version : {930, 1537}) {
        for (int32_t count : {1000000, version >= 958 ? -1 : 1000000}) {
            memoryBufferIOStream stream(version);
            stream.write4(count);
            if (version >= 958)
                stream.write4(count);
            stream.write8(int64_t{0});
            stream.seek(0);
            std::vector<activitySession> back;
            EXPECT_EQ(streamtest::thrownCode([&] { activitySession::readSessions(stream, back); }),
                      static_cast<int>(baseIOStream::badData))
                << version << " " << count;
        }
    }
}

TEST(ActivitySession, RecordBelow925IsTracedAndReadsNothing)
{
    qvtest::DiagnosticsCapture capture;
    memoryBufferIOStream stream(900);
    stream.write8(int64_t{12345});
    stream.seek(0);
    activitySession record = session(1, 2, "x", "y", true);
    record.read(stream);
    EXPECT_EQ(stream.tell(), 0);
    EXPECT_EQ(record.startTime, 1);
    EXPECT_EQ(capture.traces("Timers"), 1u);
}
