#include <gtest/gtest.h>

#include <stdexcept>

#include "error/Checks.h"
#include "error/MessagingFixture.h"

using qvtest::MessagingTest;

namespace
{
int gCalls = 0;
}

TEST(ConditionCheck, TrueConditionsThrowNothing)
{
    EXPECT_NO_THROW(QV_CHECK(2 > 1));
    bool value = true;
    ConditionCheck check(&value, "value", "f.cpp", 3);
    EXPECT_FALSE(check.failed);
    EXPECT_TRUE(check.message.empty());
}

TEST(ConditionCheck, FalseConditionThrowsTheExactSentence)
{
    int line = 0;
    try {
        line = __LINE__ + 1;
        QV_CHECK(1 > 2);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Expression '1 > 2' failed in '" + std::string(__FILE__) + "', line: " + std::to_string(line));
    }

    bool value = false;
    ConditionCheck check(&value, "isSpline()", "Spline.cpp", 88);
    EXPECT_TRUE(check.failed);
    check.message = "The outline is broken.";
    try {
        throwConditionFailed(check);
    }
    catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The outline is broken.\nExpression 'isSpline()' failed in 'Spline.cpp', line: 88");
    }
}

TEST(NullPointerCheck, GivesThePointerOrThrowsCode272000004)
{
    int target = 5;
    const void* pointer = &target;
    NullPointerCheck good(&pointer, "pointer", "g.cpp", 4);
    EXPECT_FALSE(good.isNull);
    EXPECT_EQ(good.getOrThrow(), &target);

    const void* none = nullptr;
    NullPointerCheck bad(&none, "obj", "h.cpp", 12);
    EXPECT_TRUE(bad.isNull);
    try {
        bad.getOrThrow();
        FAIL() << "no exception";
    }
    catch (const ArtException& error) {
        EXPECT_EQ(error.mCode, 272000004);
        EXPECT_STREQ(error.mFile, "h.cpp");
        EXPECT_EQ(error.mLine, 12);
        EXPECT_STREQ(error.what(), "obj");
        EXPECT_EQ(error.mExceptionInfo, nullptr);
    }

    int* missing = nullptr;
    try {
        QV_CHECK_NOT_NULL(missing);
        FAIL() << "no exception";
    }
    catch (const ArtException& error) {
        EXPECT_EQ(error.mCode, 272000004);
        EXPECT_STREQ(error.what(), "missing");
        EXPECT_STREQ(error.mFile, __FILE__);
    }
    EXPECT_NO_THROW(QV_CHECK_NOT_NULL(&target));
}

TEST(BadPointerCheck, OnlyNullIsBad)
{
    // Heap and stack addresses of a 64-bit process lie far above 0x80000000.
    auto heap = std::make_unique<int>(1);
    int onStack = 0;
    for (const void* pointer : {static_cast<const void*>(heap.get()), static_cast<const void*>(&onStack),
                                reinterpret_cast<const void*>(uintptr_t(0x80000000u)),
                                reinterpret_cast<const void*>(~uintptr_t(0) - 15)}) {
        BadPointerCheck check(&pointer, "p", "b.cpp", 1);
        EXPECT_FALSE(check.isBad) << pointer;
    }
    const void* none = nullptr;
    BadPointerCheck check(&none, "*iter", "b.cpp", 2);
    EXPECT_TRUE(check.isBad);

    try {
        QV_CHECK_GOOD_POINTER(none);
        FAIL() << "no exception";
    }
    catch (const ArtException& error) {
        EXPECT_EQ(error.mCode, 272000005);
        EXPECT_STREQ(error.what(), "none");
    }
    try {
        throwBadPointerException("c.cpp", 7, "*iter");
    }
    catch (const ArtException& error) {
        EXPECT_EQ(error.mCode, 272000005);
        EXPECT_EQ(error.mLine, 7);
    }
}

TEST(ArtExceptionTest, IsAStandardExceptionCopiedByValue)
{
    int info = 0;
    ArtException original("x.cpp", 9, 272000006, "what happened", &info);
    ArtException copy = original;
    EXPECT_STREQ(copy.what(), "what happened");
    EXPECT_EQ(copy.mExceptionInfo, &info);
    EXPECT_EQ(copy.mCode, 272000006);
    const std::exception& base = copy;
    EXPECT_STREQ(base.what(), "what happened");
}

TEST_F(MessagingTest, ArtExceptionReportPostsAnErrorWithADump)
{
    qvtest::CatalogueScope catalogue("art-report", "-272000004\nMissing object: %1%\n-272000003\nNo dump: %1%\n");
    ScopedMessageMode mode(modeLogOnly);
    ArtException(file(), 301, 272000004, "view.getGenInfo()").report();
    const MessageRecord& record = messaging().history().back();
    EXPECT_EQ(record.mKind, errorKind);
    EXPECT_EQ(record.mCode, 272000004);
    EXPECT_EQ(record.mFile, file());
    EXPECT_EQ(record.mLine, 301);
    EXPECT_EQ(record.mText, "Missing object: view.getGenInfo()");
    EXPECT_FALSE(record.mHasLocation);
    ASSERT_FALSE(record.mAttachment.empty());
    EXPECT_TRUE(std::filesystem::exists(record.mAttachment));
    EXPECT_NE(qvtest::readWholeFile(record.mAttachment).find("view.getGenInfo()"), std::string::npos);

    ArtException(file(), 302, 272000003, "quiet").report();
    EXPECT_EQ(messaging().history().back().mText, "No dump: quiet");
    // The record writes its own dump all the same.
    EXPECT_FALSE(messaging().history().back().mAttachment.empty());
}

TEST_F(MessagingTest, ArtExceptionReportInDialogModeIsQueued)
{
    ScopedMessageMode mode(modeDialog);
    ArtException(file(), 310, 272000006, "later").report();
    ASSERT_EQ(messaging().queuedCount(), 1u);
    messaging().flushQueued();
    ASSERT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(dialogCalls[0].mKind, errorKind);
    EXPECT_FALSE(dialogCalls[0].mAttachment.empty());
}

TEST(ScopeGuards, RestoreOnNormalExitAndOnExceptions)
{
    int32_t counter = 4;
    bool flag = false;
    try {
        ScopedValueRestore restoreCounter(&counter);
        ScopedBoolRestore restoreFlag(&flag);
        counter = 99;
        flag = true;
        throw std::runtime_error("leave");
    }
    catch (const std::runtime_error&) {
    }
    EXPECT_EQ(counter, 4);
    EXPECT_FALSE(flag);
    {
        ScopedValueRestore restoreCounter(&counter);
        counter = -1;
    }
    EXPECT_EQ(counter, 4);

    gCalls = 0;
    try {
        ScopedCall call([] { ++gCalls; });
        throw 1;
    }
    catch (int) {
    }
    EXPECT_EQ(gCalls, 1);
    {
        ScopedCall empty{std::function<void()>()};
    }
    EXPECT_EQ(gCalls, 1);
}
