#include <gtest/gtest.h>

#include <ctime>

#include "error/MessageLog.h"
#include "error/MessagingFixture.h"

namespace
{
int64_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

std::string lines(size_t count, size_t width)
{
    std::string text;
    for (size_t i = 0; text.size() < count; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        line.resize(width - 1, 'x');
        text += line + "\n";
    }
    text.resize(count);
    return text;
}

}

TEST(MessageLogStamp, HasNoLeadingZerosAndATwelveHourClock)
{
    struct Case
    {
        int64_t time;
        const char* text;
    };
    const Case cases[] = {
        {localTime(2009, 10, 15, 13, 5, 7), "10/15/2009 1:05:07 PM"},
        {localTime(2010, 1, 5, 9, 7, 3), "1/5/2010 9:07:03 AM"},
        {localTime(2021, 3, 1, 0, 0, 0), "3/1/2021 12:00:00 AM"},
        {localTime(2021, 3, 1, 12, 30, 59), "3/1/2021 12:30:59 PM"},
        {localTime(1999, 12, 31, 23, 59, 59), "12/31/1999 11:59:59 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatStamp(c.time), c.text);
}

TEST(MessageLogRotation, CutsOnlyLogsAboveTheLimit)
{
    const std::filesystem::path folder = qvtest::freshFolder("log-rotation");
    const std::string path = (folder / "Message Log.txt").string();

    const std::string exact = lines(32768, 50);
    qvtest::writeWholeFile(path, exact);
    rotateMessageLog(path);
    EXPECT_EQ(qvtest::readWholeFile(path), exact);

    const std::string over = lines(32769, 50);
    qvtest::writeWholeFile(path, over);
    rotateMessageLog(path);
    const size_t from = over.find('\n', over.size() - 30720) + 1;
    const std::string rotated = qvtest::readWholeFile(path);
    EXPECT_EQ(rotated, "...\n" + over.substr(from));
    EXPECT_LE(rotated.size(), 30720u + 4u);
    EXPECT_FALSE(std::filesystem::exists(path + ".old"));

    // Rotating again leaves the small log alone; a missing log is no error.
    rotateMessageLog(path);
    EXPECT_EQ(qvtest::readWholeFile(path), rotated);
    rotateMessageLog((folder / "none.txt").string());
    EXPECT_FALSE(std::filesystem::exists(folder / "none.txt"));
}

TEST(MessageLogRotation, ALogOfOneLongLineKeepsOnlyTheMark)
{
    const std::filesystem::path folder = qvtest::freshFolder("log-rotation-long");
    const std::string path = (folder / "Message Log.txt").string();
    qvtest::writeWholeFile(path, std::string(40000, 'z'));
    rotateMessageLog(path);
    EXPECT_EQ(qvtest::readWholeFile(path), "...\n");
}

TEST(MessageLog, LivesInTheUserDataFolder)
{
    EXPECT_EQ(MessageLog::instance().path(), getUserDataDir() + "Message Log.txt");
    EXPECT_EQ(MessageLog::instance().path().rfind(qvtest::privateRoot().string(), 0), 0u)
        << "tests must not write to the real home folder";
}

TEST(MessageLog, EveryAppendIsOneStampedEntry)
{
    MessageLog& log = MessageLog::instance();
    const size_t before = qvtest::readWholeFile(log.path()).size();
    log.append(std::string("text entry\n"));
    log.append('\n');
    log.append("c string\n");
    log.append("%2% and %1%\n", "one", 2);
    const std::string added = qvtest::readWholeFile(log.path()).substr(before);
    EXPECT_TRUE(qvtest::matchesWithStamps(added, "@\ttext entry\n@\t\n@\tc string\n@\t2 and one\n")) << added;
}

TEST(MessageLog, SessionLines)
{
    MessageLog& log = MessageLog::instance();

    size_t before = qvtest::readWholeFile(log.path()).size();
    OpenGLProbe probe{"Mesa", "llvmpipe", "4.5", "1.3", "Software", "8"};
    log.writeSessionStart(probe);
    std::string added = qvtest::readWholeFile(log.path()).substr(before);
    EXPECT_TRUE(qvtest::matchesWithStamps(added, "@\t=== Starting Quorvane 9.6 (@) ===\n"
                                                 "@\tOpenGL Vendor: Mesa\n"
                                                 "@\tOpenGL Renderer: llvmpipe\n"
                                                 "@\tOpenGL Version: 4.5\n"
                                                 "@\tGLU Version: 1.3\n"
                                                 "@\tAcceleration: Software\n"
                                                 "@\tMax Lights: 8\n"
                                                 "@\t\n"))
        << added;

    before = qvtest::readWholeFile(log.path()).size();
    log.writeSessionStart(std::nullopt);
    added = qvtest::readWholeFile(log.path()).substr(before);
    EXPECT_TRUE(qvtest::matchesWithStamps(
        added, "@\t=== Starting Quorvane 9.6 (@) ===\n@\tCould not load openGL information.\n@\t\n"))
        << added;

    before = qvtest::readWholeFile(log.path()).size();
    log.writeSessionEnd();
    added = qvtest::readWholeFile(log.path()).substr(before);
    EXPECT_TRUE(qvtest::matchesWithStamps(added, "@\t=== Ending Session (@) ===\n\n")) << added;
}

TEST(MessageLog, AfterItsExitTimeDestructionTheLogIsMadeAgainWithoutRotating)
{
    const std::string path = MessageLog::instance().path();
    MessageLog::destroyInstance();
    const std::string big = lines(40000, 60);
    qvtest::writeWholeFile(path, big);
    MessageLog::instance().append("late entry\n");
    EXPECT_EQ(MessageLog::instance().path(), path);
    const std::string text = qvtest::readWholeFile(path);
    EXPECT_EQ(text.substr(0, big.size()), big);
    EXPECT_NE(text.find("\tlate entry\n"), std::string::npos);
    qvtest::writeWholeFile(path, "");
}

TEST(MessageLog, AnUnwritableLogLosesTheEntrySilently)
{
    const std::string path = MessageLog::instance().path();
    const std::string saved = qvtest::readWholeFile(path);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path); // a folder in its place cannot be opened
    EXPECT_NO_THROW(MessageLog::instance().append("lost\n"));
    std::filesystem::remove(path);
    qvtest::writeWholeFile(path, saved);
}
