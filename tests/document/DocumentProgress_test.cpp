// The progress window of a read: positions, the share of its range and the
// throttle of its updates, and a file read that reports into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogs/progressDlg.h"
#include "document/Document.h"
#include "objectmodel/baseIOStream.h"
#include "support/TestFolders.h"

namespace
{
uint32_t gNow = 0;
uint32_t fakeTicks()
{
    return gNow;
}

class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gNow = 1000;
        baseIOStream::setTickSource(&fakeTicks);
    }
    void TearDown() override { baseIOStream::setTickSource(nullptr); }
};
}

TEST_F(ProgressTest, PositionsAndSharesOfTheRange)
{
    progressDlg progress("Reading File", 0, 124, 3000, "house.plan");
    EXPECT_EQ(progress.position(), 0);
    EXPECT_EQ(progress.percentShown(), 0);
    progress.setPosition(62);
    EXPECT_EQ(progress.percentShown(), 50);
    // Positions outside the range are held at its ends.
    progress.setPosition(125);
    EXPECT_EQ(progress.position(), 124);
    EXPECT_EQ(progress.percentShown(), 100);
    progress.setPosition(-5);
    EXPECT_EQ(progress.position(), 0);
    // A share of the file: 50 % of 0 .. 124.
    progress.setPercent(50.0);
    EXPECT_EQ(progress.position(), 62);
    progress.setPercent(250.0);
    EXPECT_EQ(progress.position(), 124);
    EXPECT_EQ(progress.title(), "Reading File");
    EXPECT_EQ(progress.label(), "house.plan");
    // Without a running interface nothing is shown.
    EXPECT_FALSE(progress.isShown());
}

TEST_F(ProgressTest, UpdatesAreThrottled)
{
    progressDlg progress("Reading File", 0, 124, 3000, "house.plan");
    progress.setPosition(10);
    EXPECT_EQ(progress.updateCount(), 1);
    gNow += 100;
    progress.setPosition(20);
    EXPECT_EQ(progress.updateCount(), 1);
    EXPECT_EQ(progress.position(), 20);
    gNow += progressDlg::redrawIntervalMs;
    progress.setPosition(30);
    EXPECT_EQ(progress.updateCount(), 2);
}

TEST_F(ProgressTest, AReadReportsTheShareOfTheFileAndTheStepsAfterIt)
{
    const std::filesystem::path path = qvtest::freshFolder("DocumentProgress") / "data.bin";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 1000; ++i) {
            const double value = i;
            out.write(reinterpret_cast<const char*>(&value), 8);
        }
    }
    progressDlg progress("Reading File", 0, 124, 3000, "data.bin");
    {
        fileIOStream stream(path.string(), Document::currentVersion, baseIOStream::streamRead);
        ASSERT_TRUE(stream.isOpen());
        stream.setProgressSink(&progress);
        double value = 0;
        int32_t lastPosition = 0;
        for (int i = 0; i < 1000; ++i) {
            gNow += 50;
            stream.read8(value);
            ASSERT_EQ(value, i);
            EXPECT_GE(progress.position(), lastPosition);
            lastPosition = progress.position();
        }
        stream.setProgressSink(nullptr);
    }
    // The file gives positions up to 100 of the 124.
    EXPECT_GT(progress.position(), 90);
    EXPECT_LE(progress.position(), 100);

    // The steps after the read carry it to the end of the range.
    Document document;
    gNow += 1000;
    document.afterRead(Document::currentVersion, true, &progress);
    EXPECT_EQ(progress.position(), 124);
}
