#include <gtest/gtest.h>

#include <stdexcept>

#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "app/StringTable.h"
#include "error/MessagingText.h"
#include "error/Checks.h"
#include "error/MessageLog.h"
#include "error/NotBuilt.h"
#include "error/MessagingFixture.h"

using qvtest::MessagingTest;

namespace
{
Segment2D someSegment()
{
    Segment2D segment;
    segment.start = Location(12.5, -3.0);
    segment.direction.x = 1.0;
    segment.direction.y = 0.0;
    segment.direction.length = 40.0;
    return segment;
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
}

// ---------------------------------------------------------------------------
// Kinds, buttons and answers

TEST(MessagingValues, KindsAndButtonSetsHaveTheirFixedValues)
{
    struct KindCase
    {
        const MessageKind* kind;
        const char* name;
        int32_t severity;
        int32_t remember;
    };
    const KindCase kinds[] = {
        {&errorKind, "Error", 0, 0},          {&warningKind, "Warning", 1, 1},
        {&informationKind, "Information", 2, 2}, {&questionKind, "Question", 3, 0},
        {&questionSessionKind, "Question", 3, 1}, {&questionRememberKind, "Question", 3, 2},
        {&errorChoiceKind, "Error", 4, 0},
    };
    for (const KindCase& c : kinds) {
        EXPECT_EQ(c.kind->name, c.name);
        EXPECT_EQ(c.kind->severity, c.severity);
        EXPECT_EQ(c.kind->rememberMode, c.remember);
    }
    EXPECT_NE(questionKind, questionSessionKind);
    EXPECT_NE(errorKind, errorChoiceKind);
    EXPECT_EQ(questionKind, (MessageKind{"Question", 3, 0}));

    EXPECT_EQ(okButtons, (ButtonSet{2, 0, 0}));
    EXPECT_EQ(okCancelButtons, (ButtonSet{1, 2, 0}));
    EXPECT_EQ(yesNoButtons, (ButtonSet{4, 3, 0}));
    EXPECT_EQ(yesNoCancelButtons, (ButtonSet{1, 4, 3}));
    EXPECT_EQ(retryCancelButtons, (ButtonSet{1, 7, 0}));
    EXPECT_EQ(abortRetryIgnoreButtons, (ButtonSet{6, 7, 5}));
    EXPECT_EQ(abortDebugIgnoreButtons, (ButtonSet{6, 8, 5}));
}

TEST(MessagingValues, AnswerLabelsRoundTrip)
{
    const char* labels[] = {"", "Cancel", "OK", "Yes", "No", "Abort", "Ignore", "Retry", "Debug"};
    for (MessageAnswer answer = 0; answer <= 8; ++answer) {
        EXPECT_EQ(answerLabel(answer), labels[answer]);
        EXPECT_EQ(answerFromLabel(labels[answer]), answer);
    }
    EXPECT_EQ(answerLabel(9), "");
    EXPECT_EQ(answerLabel(-1), "");
    EXPECT_EQ(answerFromLabel("ok"), answerNone);
    EXPECT_EQ(answerFromLabel("OK "), answerNone);
    EXPECT_EQ(answerFromLabel("Maybe"), answerNone);
}

// ---------------------------------------------------------------------------
// Records and their log text

TEST_F(MessagingTest, RecordLogTextHasFourLines)
{
    MessageRecord record("walls/Wall.cpp", 417, informationKind, 272030122, "The text", okButtons, "");
    const std::string expected = "walls/Wall.cpp(417): Information #272030122\n\"The text\"\n" +
                                 formatStamp(record.mTime) + "\nBuild: 9.6.1.1\n";
    EXPECT_EQ(record.logText(), expected);
    EXPECT_FALSE(record.mShown);
    EXPECT_FALSE(record.mHasLocation);
    EXPECT_TRUE(record.mAttachment.empty());
    EXPECT_NEAR(static_cast<double>(record.mTime), static_cast<double>(std::time(nullptr)), 2.0);

    record.setLocation(someSegment());
    EXPECT_TRUE(record.mHasLocation);
    EXPECT_EQ(record.mLocation.start, Location(12.5, -3.0));
    EXPECT_EQ(record.mLocation.direction.length, 40.0);
}

TEST_F(MessagingTest, RecordWrapsLongTexts)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "word ";
    MessageRecord record(file(), 1, warningKind, -1, text, okButtons, "");
    ASSERT_NE(record.mText.find('\n'), std::string::npos);
    for (size_t begin = 0; begin < record.mText.size();) {
        size_t end = record.mText.find('\n', begin);
        if (end == std::string::npos)
            end = record.mText.size();
        EXPECT_LE(end - begin, 82u);
        begin = end + 1;
    }
}

TEST_F(MessagingTest, ErrorRecordsCarryADumpUnlessGivenAnAttachment)
{
    MessageRecord error(file(), 10, errorKind, 272000002, "broken", okButtons, "");
    ASSERT_FALSE(error.mAttachment.empty());
    EXPECT_EQ(std::filesystem::path(error.mAttachment).filename().string().rfind("vq_minid_", 0), 0u);
    const std::string dump = qvtest::readWholeFile(error.mAttachment);
    EXPECT_NE(dump.find(error.logText()), std::string::npos);
    EXPECT_NE(dump.find("Call stack:"), std::string::npos);

    MessageRecord given(file(), 11, errorKind, 272000002, "broken", okButtons, "/some/file");
    EXPECT_EQ(given.mAttachment, "/some/file");
    MessageRecord warning(file(), 12, warningKind, 272000002, "broken", okButtons, "");
    EXPECT_TRUE(warning.mAttachment.empty());
}

// ---------------------------------------------------------------------------
// Modes

TEST_F(MessagingTest, EmptyStackMeansNativeBoxAndPostShowsAtOnce)
{
    if (messaging().modeCount() != 0)
        GTEST_SKIP() << "another part of the program holds a mode";
    EXPECT_EQ(messaging().currentMode(), modeNativeBox);
    messaging().popMode(); // popping an empty stack does nothing
    EXPECT_EQ(messaging().modeCount(), 0u);

    messaging().post(file(), 20, warningKind, 272030122, std::nullopt, "", "Path too long");
    ASSERT_EQ(boxCalls.size(), 1u);
    EXPECT_EQ(boxCalls[0].text, "Path too long");
    EXPECT_EQ(boxCalls[0].caption, "Warning");
    EXPECT_EQ(boxCalls[0].icon, platform::MessageBoxIcon::warning);
    EXPECT_EQ(boxCalls[0].buttons, platform::MessageBoxButtons::ok);
    EXPECT_EQ(messaging().queuedCount(), 0u);
    ASSERT_FALSE(messaging().history().empty());
    EXPECT_TRUE(messaging().history().back().mShown);
}

TEST_F(MessagingTest, ScopedMessageModePushesAndPopsOnce)
{
    const size_t before = messaging().modeCount();
    {
        ScopedMessageMode outer(modeLogOnly);
        {
            ScopedMessageMode inner(modeQuiet);
            EXPECT_EQ(messaging().currentMode(), modeQuiet);
            inner.pop();
            inner.pop();
            EXPECT_EQ(messaging().currentMode(), modeLogOnly);
            EXPECT_EQ(messaging().modeCount(), before + 1);
        }
        EXPECT_EQ(messaging().modeCount(), before + 1);
    }
    EXPECT_EQ(messaging().modeCount(), before);
}

TEST_F(MessagingTest, NativeBoxIconsButtonsAndAnswers)
{
    ScopedMessageMode mode(modeNativeBox);
    struct Case
    {
        const MessageKind* kind;
        const ButtonSet* buttons;
        platform::MessageBoxIcon icon;
        platform::MessageBoxButtons box;
    };
    const Case cases[] = {
        {&errorKind, &okButtons, platform::MessageBoxIcon::error, platform::MessageBoxButtons::ok},
        {&warningKind, &okCancelButtons, platform::MessageBoxIcon::warning, platform::MessageBoxButtons::okCancel},
        {&informationKind, &yesNoButtons, platform::MessageBoxIcon::information, platform::MessageBoxButtons::yesNo},
        {&questionKind, &yesNoCancelButtons, platform::MessageBoxIcon::question,
         platform::MessageBoxButtons::yesNoCancel},
        {&questionSessionKind, &retryCancelButtons, platform::MessageBoxIcon::question,
         platform::MessageBoxButtons::retryCancel},
        {&questionRememberKind, &abortRetryIgnoreButtons, platform::MessageBoxIcon::question,
         platform::MessageBoxButtons::abortRetryIgnore},
        {&errorChoiceKind, &abortDebugIgnoreButtons, platform::MessageBoxIcon::none, platform::MessageBoxButtons::ok},
    };
    int line = 100;
    for (const Case& c : cases) {
        boxCalls.clear();
        boxAnswer = answerRetry;
        // Questions of remember mode 1 and 2 could find an answer of an
        // earlier run; this test's private folder has none.
        MessageAnswer answer = messaging().ask(file(), line++, *c.kind, -1, *c.buttons, "Which?");
        ASSERT_EQ(boxCalls.size(), 1u) << c.kind->name;
        EXPECT_EQ(boxCalls[0].icon, c.icon) << c.kind->name << " " << c.kind->severity;
        EXPECT_EQ(boxCalls[0].buttons, c.box) << c.kind->name << " " << c.kind->severity;
        EXPECT_EQ(boxCalls[0].caption, c.kind->name);
        EXPECT_EQ(answer, answerRetry);
    }
    // The default button passed to the box is the set's first answer when
    // the box has it.
    boxCalls.clear();
    messaging().ask(file(), 200, questionKind, -1, yesNoButtons, "Sure?");
    ASSERT_EQ(boxCalls.size(), 1u);
    EXPECT_EQ(boxCalls[0].defaultResult, platform::boxResultNo);
    // The native box never remembers: a second identical question asks again.
    messaging().ask(file(), 200, questionRememberKind, -1, yesNoButtons, "Sure?");
    messaging().ask(file(), 200, questionRememberKind, -1, yesNoButtons, "Sure?");
    EXPECT_EQ(boxCalls.size(), 3u);
}

TEST_F(MessagingTest, ModeThrowTurnsAllButInformationIntoLogicErrors)
{
    ScopedMessageMode mode(modeThrow);
    const size_t historyBefore = messaging().history().size();
    try {
        messaging().post(file(), 31, warningKind, 272000006, std::nullopt, "", "Bad thing");
        FAIL() << "no exception";
    }
    catch (const std::logic_error& error) {
        EXPECT_TRUE(qvtest::matchesWithStamps(
            error.what(), std::string(file()) + "(31): Warning #272000006\n\"Bad thing\"\n@\nBuild: 9.6.1.1\n"))
            << error.what();
    }
    EXPECT_EQ(messaging().history().size(), historyBefore) << "a thrown message is not kept";
    // The thrown message was logged first.
    EXPECT_NE(logText().find(std::string(file()) + "(31): Warning #272000006"), std::string::npos);

    EXPECT_THROW(messaging().ask(file(), 32, questionKind, -1, yesNoButtons, "Q"), std::logic_error);
    EXPECT_NO_THROW(messaging().post(file(), 33, informationKind, -1, std::nullopt, "", "Just so you know"));
    EXPECT_EQ(messaging().history().size(), historyBefore + 1);
    EXPECT_TRUE(boxCalls.empty());
}

TEST_F(MessagingTest, LogOnlyQuietAndUnknownModesOnlyLog)
{
    for (int32_t m : {int32_t(modeLogOnly), int32_t(modeQuiet), 9, -4}) {
        ScopedMessageMode mode(m);
        const size_t before = messaging().history().size();
        const std::string text = "Only logged in mode " + std::to_string(m);
        EXPECT_EQ(messaging().ask(file(), 40, questionKind, -1, yesNoButtons, text), answerNone);
        messaging().post(file(), 41, warningKind, -1, std::nullopt, "", text);
        EXPECT_EQ(messaging().history().size(), before + 2);
        EXPECT_FALSE(messaging().history().back().mShown);
        EXPECT_NE(logText().find("\"" + text + "\""), std::string::npos);
        EXPECT_EQ(messaging().queuedCount(), 0u);
    }
    EXPECT_TRUE(boxCalls.empty());
    EXPECT_TRUE(dialogCalls.empty());
}

TEST_F(MessagingTest, AssertionInLogOnlyModeIsLoggedAndKept)
{
    ScopedMessageMode mode(modeLogOnly);
    EXPECT_FALSE(messaging().reportAssertion(file(), 50, -1, "x > 0"));
    const MessageRecord& record = messaging().history().back();
    EXPECT_EQ(record.mText, "Assertion failed:  x > 0");
    EXPECT_EQ(record.mKind, errorKind);
    EXPECT_EQ(record.mCode, -1);
    EXPECT_EQ(record.mButtons, abortDebugIgnoreButtons);
    EXPECT_FALSE(record.mAttachment.empty()) << "an assertion is an error and carries a dump";
    EXPECT_FALSE(record.mShown);
    EXPECT_NE(logText().find(std::string(file()) + "(50): Error #-1\n\"Assertion failed:  x > 0\"\n"),
              std::string::npos);
    EXPECT_TRUE(boxCalls.empty());
}

TEST_F(MessagingTest, AssertionAnswersDebugOnlyWithDebug)
{
    ScopedMessageMode mode(modeDialog);
    dialogResult = {answerDebug, false};
    EXPECT_TRUE(messaging().reportAssertion(file(), 60, -1, "a"));
    dialogResult = {answerIgnore, false};
    EXPECT_FALSE(messaging().reportAssertion(file(), 61, -1, "b"));
    ASSERT_EQ(dialogCalls.size(), 2u);
    EXPECT_EQ(dialogCalls[0].mButtons, abortDebugIgnoreButtons);

    // The macro: a true condition reports nothing; a false one with the
    // answer Debug breaks only when a debugger is attached (none is).
    const size_t before = dialogCalls.size();
    QV_ASSERT(1 + 1 == 2);
    EXPECT_EQ(dialogCalls.size(), before);
    dialogResult = {answerDebug, false};
    QV_ASSERT(1 + 1 == 3);
    ASSERT_EQ(dialogCalls.size(), before + 1);
    EXPECT_EQ(dialogCalls.back().mText, "Assertion failed:  1 + 1 == 3");
}

TEST_F(MessagingTest, AssertCodeUsesTheCatalogueText)
{
    qvtest::CatalogueScope catalogue("assert-code", "-272030113\nThe file data is damaged.\n");
    ScopedMessageMode mode(modeLogOnly);
    QV_ASSERT_CODE(false, 272030113);
    const MessageRecord& record = messaging().history().back();
    EXPECT_EQ(record.mCode, 272030113);
    EXPECT_EQ(record.mText, "Assertion failed:  The file data is damaged.");
}

TEST_F(MessagingTest, AbortAnswerEndsTheProcessWithCodeThree)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::setNativeMessageBoxFunction(
                [](const std::string&, const std::string&, platform::MessageBoxIcon, platform::MessageBoxButtons,
                   int32_t) { return int32_t(platform::boxResultAbort); });
            ScopedMessageMode mode(modeNativeBox);
            MessagingSystem::instance().reportAssertion("abort.cpp", 1, -1, "false");
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}

// ---------------------------------------------------------------------------
// Queue and flush

TEST_F(MessagingTest, DialogModeQueuesPostsUntilFlushed)
{
    ScopedMessageMode mode(modeDialog);
    messaging().post(file(), 70, warningKind, -1, std::nullopt, "", "first");
    messaging().post(file(), 71, warningKind, -1, std::nullopt, "", "second");
    EXPECT_EQ(messaging().queuedCount(), 2u);
    EXPECT_TRUE(dialogCalls.empty());
    EXPECT_EQ(logText().find("\"first\""), std::string::npos) << "a queued post is not logged yet";

    messaging().flushQueued();
    EXPECT_EQ(messaging().queuedCount(), 0u);
    ASSERT_EQ(dialogCalls.size(), 2u);
    EXPECT_EQ(dialogCalls[0].mText, "first");
    EXPECT_EQ(dialogCalls[1].mText, "second");
    EXPECT_TRUE(messaging().history().back().mShown);
    EXPECT_NE(logText().find("\"first\""), std::string::npos);

    // Questions are never queued.
    dialogResult = {answerYes, false};
    EXPECT_EQ(messaging().ask(file(), 72, questionKind, -1, yesNoButtons, "now?"), answerYes);
    EXPECT_EQ(dialogCalls.size(), 3u);
    EXPECT_TRUE(boxCalls.empty());
}

TEST_F(MessagingTest, HoldModeKeepsTheQueueUntilDialogModeIsOnTop)
{
    ScopedMessageMode dialog(modeDialog);
    {
        ScopedMessageMode hold(modeHold);
        messaging().post(file(), 80, informationKind, -1, std::nullopt, "", "held");
        EXPECT_EQ(messaging().ask(file(), 81, questionKind, -1, yesNoButtons, "not shown"), answerNone);
        messaging().flushQueued();
        EXPECT_EQ(messaging().queuedCount(), 1u);
        EXPECT_TRUE(dialogCalls.empty());
    }
    messaging().flushQueued();
    EXPECT_EQ(messaging().queuedCount(), 0u);
    ASSERT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(dialogCalls[0].mText, "held");
}

TEST_F(MessagingTest, FlushNeedsDialogModeOnTop)
{
    ScopedMessageMode dialog(modeDialog);
    messaging().post(file(), 90, warningKind, -1, std::nullopt, "", "waiting");
    {
        ScopedMessageMode native(modeNativeBox);
        messaging().flushQueued();
        EXPECT_EQ(messaging().queuedCount(), 1u);
    }
    EXPECT_TRUE(boxCalls.empty());
    messaging().flushQueued();
    EXPECT_EQ(dialogCalls.size(), 1u);
}

TEST_F(MessagingTest, PostsDuringAFlushAreDroppedAndNestedFlushesDoNothing)
{
    ScopedMessageMode mode(modeDialog);
    messaging().post(file(), 100, warningKind, -1, std::nullopt, "", "outer");
    bool showingInside = false;
    onDialog = [&](const MessageRecord&) {
        showingInside = messaging().isShowing();
        messaging().post(file(), 101, warningKind, -1, std::nullopt, "", "posted from the dialog");
        messaging().flushQueued();
    };
    messaging().flushQueued();
    EXPECT_TRUE(showingInside);
    EXPECT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(messaging().queuedCount(), 0u);
    EXPECT_FALSE(messaging().isShowing());
}

TEST_F(MessagingTest, PostsWhileADialogIsUpAreQueuedForTheNextFlush)
{
    ScopedMessageMode mode(modeDialog);
    onDialog = [&](const MessageRecord& record) {
        if (record.mText == "question") {
            messaging().post(file(), 111, warningKind, -1, std::nullopt, "", "from inside");
            messaging().flushQueued(); // a dialog is up: nothing happens
        }
    };
    messaging().ask(file(), 110, questionKind, -1, yesNoButtons, "question");
    EXPECT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(messaging().queuedCount(), 1u);
    messaging().flushQueued();
    ASSERT_EQ(dialogCalls.size(), 2u);
    EXPECT_EQ(dialogCalls[1].mText, "from inside");
}

TEST_F(MessagingTest, AFailingDialogRestoresTheState)
{
    error::implementation::setMessageDialogFunction(
        [](const MessageRecord&) -> error::implementation::MessageDialogResult {
            throw std::runtime_error("the dialog failed");
        });
    ScopedMessageMode mode(modeDialog);
    Segment2D location = someSegment();
    messaging().post(file(), 120, warningKind, -1, location, "", "needs the dialog");
    EXPECT_THROW(messaging().flushQueued(), std::runtime_error);
    EXPECT_FALSE(messaging().isShowing());
    EXPECT_EQ(MessagingSystem::currentMessageLocation(), nullptr);
    EXPECT_EQ(messaging().queuedCount(), 0u);
    // A flush after the failure works again.
    messaging().post(file(), 121, informationKind, -1, std::nullopt, "", "next");
    EXPECT_THROW(messaging().flushQueued(), std::runtime_error);
}

TEST_F(MessagingTest, WithoutADisplayTheRealDialogTakesTheDefaultAnswer)
{
    error::implementation::setMessageDialogFunction(nullptr);
    ScopedMessageMode mode(modeDialog);
    EXPECT_EQ(messaging().ask(file(), 122, questionKind, -1, yesNoCancelButtons, "no display"), answerCancel);
    EXPECT_EQ(messaging().ask(file(), 123, questionKind, -1, yesNoButtons, "no display"), answerNo);
}

// ---------------------------------------------------------------------------
// Repeat test

TEST_F(MessagingTest, RepeatedPostsWithinTwoSecondsAreShownOnce)
{
    ScopedMessageMode mode(modeNativeBox);
    const size_t logBefore = count(logText(), "\"Same again\"");
    const size_t historyBefore = messaging().history().size();
    messaging().post(file(), 130, warningKind, 5, std::nullopt, "", "Same again");
    messaging().post(file(), 130, warningKind, 5, std::nullopt, "", "Same again");
    EXPECT_EQ(boxCalls.size(), 1u);
    EXPECT_EQ(count(logText(), "\"Same again\"") - logBefore, 2u) << "a repeat is still logged";
    EXPECT_EQ(messaging().history().size(), historyBefore + 2) << "a repeat is still kept";

    // Differing in line, text, code or kind: not a repeat.
    messaging().post(file(), 131, warningKind, 5, std::nullopt, "", "Same again");
    messaging().post(file(), 130, warningKind, 5, std::nullopt, "", "Same again!");
    messaging().post(file(), 130, warningKind, 6, std::nullopt, "", "Same again");
    messaging().post(file(), 130, informationKind, 5, std::nullopt, "", "Same again");
    EXPECT_EQ(boxCalls.size(), 5u);

    // Three seconds after the shown one: shown again.
    MessageRecord later(file(), 130, warningKind, 5, "Same again", okButtons, "");
    later.mTime = messaging().history()[historyBefore].mTime + 3;
    messaging().show(later);
    EXPECT_EQ(boxCalls.size(), 6u);
    // Two seconds after it: a repeat.
    MessageRecord soon(file(), 130, warningKind, 5, "Same again", okButtons, "");
    soon.mTime = later.mTime + 2;
    EXPECT_EQ(messaging().show(soon), answerNone);
    EXPECT_EQ(boxCalls.size(), 6u);
}

TEST_F(MessagingTest, QuestionsAndUnshownMessagesAreNeverRepeats)
{
    {
        ScopedMessageMode logOnly(modeLogOnly);
        messaging().post(file(), 140, warningKind, 7, std::nullopt, "", "logged first");
    }
    ScopedMessageMode mode(modeNativeBox);
    messaging().post(file(), 140, warningKind, 7, std::nullopt, "", "logged first");
    EXPECT_EQ(boxCalls.size(), 1u) << "an entry that was not shown does not make a repeat";

    messaging().ask(file(), 141, questionKind, 8, yesNoButtons, "again?");
    messaging().ask(file(), 141, questionKind, 8, yesNoButtons, "again?");
    EXPECT_EQ(boxCalls.size(), 3u);
}

// ---------------------------------------------------------------------------
// Locations

TEST_F(MessagingTest, LocationIsSetAndHighlightedOnlyWhileTheMessageIsHandled)
{
    std::vector<std::pair<Location, bool>> highlights;
    auto previous = MessagingSystem::setLocationHighlighter([&](const Segment2D& location) {
        highlights.emplace_back(location.start, MessagingSystem::currentMessageLocation() != nullptr);
    });
    const Segment2D* seenByBox = nullptr;
    Segment2D seenValue;
    platform::setNativeMessageBoxFunction([&](const std::string&, const std::string&, platform::MessageBoxIcon,
                                              platform::MessageBoxButtons, int32_t) {
        seenByBox = MessagingSystem::currentMessageLocation();
        if (seenByBox)
            seenValue = *seenByBox;
        return int32_t(platform::boxResultOK);
    });
    {
        ScopedMessageMode mode(modeNativeBox);
        messaging().post(file(), 150, warningKind, -1, someSegment(), "", "Look here");
    }
    ASSERT_NE(seenByBox, nullptr);
    EXPECT_EQ(seenValue.start, Location(12.5, -3.0));
    EXPECT_EQ(seenValue.direction.length, 40.0);
    ASSERT_EQ(highlights.size(), 2u) << "drawn before the box and again (taken away) after it";
    EXPECT_EQ(highlights[0].first, Location(12.5, -3.0));
    EXPECT_TRUE(highlights[0].second);
    EXPECT_TRUE(highlights[1].second);
    EXPECT_EQ(MessagingSystem::currentMessageLocation(), nullptr);
    EXPECT_TRUE(messaging().history().back().mHasLocation);

    // Without a location nothing is drawn.
    highlights.clear();
    {
        ScopedMessageMode mode(modeNativeBox);
        messaging().post(file(), 151, warningKind, -1, std::nullopt, "", "Nowhere");
    }
    EXPECT_TRUE(highlights.empty());

    // A thrown message clears the location too.
    {
        ScopedMessageMode mode(modeThrow);
        EXPECT_THROW(messaging().post(file(), 152, warningKind, -1, someSegment(), "", "Thrown"), std::logic_error);
    }
    EXPECT_EQ(highlights.size(), 2u);
    EXPECT_EQ(MessagingSystem::currentMessageLocation(), nullptr);

    // With no highlighter installed (no view open) the location is still
    // current while the message is handled.
    MessagingSystem::setLocationHighlighter(nullptr);
    seenByBox = nullptr;
    {
        ScopedMessageMode mode(modeNativeBox);
        messaging().post(file(), 153, warningKind, -1, someSegment(), "", "No views");
    }
    EXPECT_NE(seenByBox, nullptr);
    EXPECT_EQ(MessagingSystem::currentMessageLocation(), nullptr);
    MessagingSystem::setLocationHighlighter(std::move(previous));
}

// ---------------------------------------------------------------------------
// Suppression

TEST_F(MessagingTest, SuppressedCodesAreNeitherLoggedNorShown)
{
    using error::implementation::SpecificMessageSuppressor;
    using error::implementation::SuppressErrorOptional;
    ScopedMessageMode mode(modeNativeBox);
    const size_t historyBefore = messaging().history().size();
    {
        SpecificMessageSuppressor first(272099001);
        SpecificMessageSuppressor second(272099002);
        EXPECT_TRUE(MessagingSystem::isSuppressed(272099001));
        EXPECT_TRUE(MessagingSystem::isSuppressed(272099002));
        EXPECT_FALSE(MessagingSystem::isSuppressed(272099003));
        messaging().post(file(), 160, warningKind, 272099001, std::nullopt, "", "suppressed one");
        EXPECT_EQ(messaging().ask(file(), 161, questionKind, 272099002, yesNoButtons, "suppressed two"),
                  answerNone);
        MessageRecord record(file(), 162, warningKind, 272099001, "suppressed three", okButtons, "");
        EXPECT_EQ(messaging().show(record), answerNone);
        {
            ScopedMessageMode dialog(modeDialog);
            messaging().post(file(), 163, warningKind, 272099001, std::nullopt, "", "not even queued");
            EXPECT_EQ(messaging().queuedCount(), 0u);
        }
    }
    EXPECT_TRUE(boxCalls.empty());
    EXPECT_EQ(messaging().history().size(), historyBefore);
    const std::string log = logText();
    EXPECT_EQ(log.find("suppressed one"), std::string::npos);
    EXPECT_EQ(log.find("suppressed two"), std::string::npos);
    EXPECT_EQ(log.find("suppressed three"), std::string::npos);

    EXPECT_FALSE(MessagingSystem::isSuppressed(272099001));
    messaging().post(file(), 164, warningKind, 272099001, std::nullopt, "", "shown again");
    EXPECT_EQ(boxCalls.size(), 1u);

    {
        SuppressErrorOptional off(272099004, false);
        SuppressErrorOptional on(272099005, true);
        EXPECT_FALSE(MessagingSystem::isSuppressed(272099004));
        EXPECT_TRUE(MessagingSystem::isSuppressed(272099005));
    }
    EXPECT_FALSE(MessagingSystem::isSuppressed(272099005));
}

// ---------------------------------------------------------------------------
// Remembered answers through the messaging system

TEST_F(MessagingTest, RememberedSessionAnswerIsGivenBackWithoutShowing)
{
    ScopedMessageMode mode(modeDialog);
    dialogResult = {answerOK, true};
    messaging().ask(file(), 170, warningKind, 272099010, okButtons, "Warned once");
    EXPECT_EQ(dialogCalls.size(), 1u);
    dialogResult = {answerCancel, false};
    EXPECT_EQ(messaging().ask(file(), 171, warningKind, 272099010, okButtons, "Warned once"), answerOK);
    EXPECT_EQ(dialogCalls.size(), 1u);
    EXPECT_FALSE(messaging().history().back().mShown);
    {
        ScopedMessageMode native(modeNativeBox);
        EXPECT_EQ(messaging().ask(file(), 172, warningKind, 272099010, okButtons, "Warned once"), answerOK);
        EXPECT_TRUE(boxCalls.empty());
    }
    // Not kept in the file: a new run (reloaded stores) asks again.
    messaging().reloadRememberedAnswers();
    messaging().ask(file(), 173, warningKind, 272099010, okButtons, "Warned once");
    EXPECT_EQ(dialogCalls.size(), 2u);
}

TEST_F(MessagingTest, RememberedInformationIsKeptAcrossRuns)
{
    {
        ScopedMessageMode mode(modeDialog);
        dialogResult = {answerOK, true};
        messaging().post(file(), 180, informationKind, 272099020, std::nullopt, "", "Tip of the day");
        messaging().flushQueued();
        ASSERT_EQ(dialogCalls.size(), 1u);
    }
    // Saved at once, not only at exit.
    EXPECT_EQ(qvtest::readWholeFile(mAnswersFolder / "Dialogs Suppressed.int"), "272099020 OK\n");

    messaging().reloadRememberedAnswers();
    {
        ScopedMessageMode mode(modeNativeBox);
        messaging().post(file(), 181, informationKind, 272099020, std::nullopt, "", "Tip of the day");
        EXPECT_TRUE(boxCalls.empty());
        EXPECT_EQ(messaging().askCode(file(), 182, informationKind, 272099020, okButtons), answerOK);
        EXPECT_TRUE(boxCalls.empty());
    }
    messaging().resetRememberedAnswers();
    EXPECT_EQ(qvtest::readWholeFile(mAnswersFolder / "Dialogs Suppressed.int"), "");
    {
        ScopedMessageMode mode(modeNativeBox);
        messaging().askCode(file(), 183, informationKind, 272099020, okButtons);
        EXPECT_EQ(boxCalls.size(), 1u);
    }
}

TEST_F(MessagingTest, QuestionsOfRememberModeZeroAreNeverRemembered)
{
    ScopedMessageMode mode(modeDialog);
    dialogResult = {answerYes, true};
    messaging().ask(file(), 190, questionKind, 272099030, yesNoButtons, "Really?");
    messaging().ask(file(), 191, questionKind, 272099030, yesNoButtons, "Really?");
    EXPECT_EQ(dialogCalls.size(), 2u);
    // Errors neither.
    messaging().ask(file(), 192, errorChoiceKind, 272099031, abortRetryIgnoreButtons, "Broken");
    messaging().ask(file(), 193, errorChoiceKind, 272099031, abortRetryIgnoreButtons, "Broken");
    EXPECT_EQ(dialogCalls.size(), 4u);

    // A persistent question is.
    messaging().ask(file(), 194, questionRememberKind, 272099032, yesNoButtons, "Keep?");
    EXPECT_EQ(messaging().ask(file(), 195, questionRememberKind, 272099032, yesNoButtons, "Keep?"), answerYes);
    EXPECT_EQ(dialogCalls.size(), 5u);
    EXPECT_EQ(qvtest::readWholeFile(mAnswersFolder / "Dialogs Suppressed.int"), "272099032 Yes\n");
}

TEST_F(MessagingTest, RememberedAnswerInDialogModeNeverReachesTheDialog)
{
    qvtest::writeWholeFile(mAnswersFolder / "Dialogs Suppressed.int", "272099040 No\n");
    messaging().reloadRememberedAnswers();
    error::implementation::setMessageDialogFunction(nullptr); // the real (unbuilt) dialog
    ScopedMessageMode mode(modeDialog);
    EXPECT_EQ(messaging().askCode(file(), 200, questionRememberKind, 272099040, yesNoButtons), answerNo);
    EXPECT_FALSE(messaging().history().back().mShown);
    messaging().post(file(), 201, informationKind, 272099040, std::nullopt, "", "queued");
    EXPECT_NO_THROW(messaging().flushQueued());
    EXPECT_EQ(messaging().queuedCount(), 0u);
}

// ---------------------------------------------------------------------------
// Coded posts, arguments and the debug trace

TEST_F(MessagingTest, CodedPostsUseTheCatalogueAndItsFormat)
{
    qvtest::CatalogueScope catalogue("coded-posts", "-272099050\nPlain text.\n"
                                                    "-272099051\nThe file %1% is gone.\n"
                                                    "-272099052\n%2% before %1%\n");
    ScopedMessageMode mode(modeLogOnly);
    messaging().reportCode(file(), 210, warningKind, 272099050);
    EXPECT_EQ(messaging().history().back().mText, "Plain text.");
    messaging().postWithArgument(file(), 211, warningKind, 272099051, std::nullopt, "", std::string("a.plan"));
    EXPECT_EQ(messaging().history().back().mText, "The file a.plan is gone.");
    messaging().postWithArgument(file(), 212, warningKind, 272099051, std::nullopt, "", 42);
    EXPECT_EQ(messaging().history().back().mText, "The file 42 is gone.");
    messaging().postWithTwoArguments(file(), 213, warningKind, 272099052, std::nullopt, "", "one", 2.5);
    EXPECT_EQ(messaging().history().back().mText, "2.5 before one");
    // A text without a place for the argument is kept as it is.
    messaging().postWithArgument(file(), 214, warningKind, 272099050, std::nullopt, "", 7);
    EXPECT_EQ(messaging().history().back().mText, "Plain text.");
    // No catalogue text: the fallback, still reported.
    messaging().postWithArgument(file(), 215, warningKind, 272099059, std::nullopt, "", 7);
    EXPECT_EQ(messaging().history().back().mText.substr(0, 40),
              messageCatalogFallbackText().substr(0, 40));
    EXPECT_EQ(messaging().askWithArgument(file(), 216, questionKind, 272099051, yesNoButtons, "b.plan"), answerNone);
    EXPECT_EQ(messaging().history().back().mText, "The file b.plan is gone.");
    EXPECT_EQ(messaging().askCode(file(), 217, questionKind, 272099050, yesNoButtons), answerNone);
    EXPECT_EQ(messaging().history().back().mButtons, yesNoButtons);

    // A text that is no valid format is shown unchanged.
    EXPECT_EQ(MessagingSystem::formatCatalogueText(272099050, {"x", "y"}), "Plain text.");
}

TEST_F(MessagingTest, DebugTraceFollowsTheInternalErrorsPreference)
{
    qvtest::CatalogueScope catalogue("debug-trace", "-272000001\nInternal diagnostic %1%.\n");
    ScopedMessageMode mode(modeLogOnly);
    uint8_t& preference = PrefMgr::getBoolPref(200);
    const uint8_t saved = preference;
    preference = 0;
    const size_t before = messaging().history().size();
    QV_DEBUG_TRACE(314004325u);
    EXPECT_EQ(messaging().history().size(), before);

    preference = 1;
    QV_DEBUG_TRACE(314004325u);
    preference = saved;
    ASSERT_EQ(messaging().history().size(), before + 1);
    const MessageRecord& record = messaging().history().back();
    EXPECT_EQ(record.mCode, 272000001);
    EXPECT_EQ(record.mKind, warningKind);
    EXPECT_EQ(record.mText, "Internal diagnostic 314004325.");
    EXPECT_FALSE(record.mHasLocation);
    EXPECT_TRUE(record.mAttachment.empty());
}

TEST_F(MessagingTest, ShowLogsTheEntryAndAnEmptyStampedLine)
{
    ScopedMessageMode mode(modeLogOnly);
    messaging().post(file(), 220, informationKind, 272099060, std::nullopt, "", "Entry check");
    const std::string log = logText();
    const std::string head = std::string(file()) + "(220): Information #272099060\n";
    const size_t at = log.rfind(head);
    ASSERT_NE(at, std::string::npos);
    const size_t lineStart = log.rfind('\n', at);
    const std::string tail = log.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    EXPECT_TRUE(qvtest::matchesWithStamps(tail, "@\t" + head + "\"Entry check\"\n@\nBuild: 9.6.1.1\n@\t\n")) << tail;
}

// ---------------------------------------------------------------------------
// Texts of the messaging system itself and re-entrancy

TEST_F(MessagingTest, OwnTextsComeFromTheStringTableWithBuiltInFallbacks)
{
    auto table = std::make_shared<StringTable>();
    table->set(8988, "Okay");
    auto previous = StringTable::replaceProgramTable(table);
    EXPECT_EQ(answerLabel(answerOK), "Okay");
    EXPECT_EQ(answerFromLabel("Okay"), answerOK);
    EXPECT_EQ(answerLabel(answerCancel), "Cancel") << "missing in the table: the built-in label";
    EXPECT_EQ(error::implementation::programText(123456789), "");

    // The table lacks "Build: ": the log text still has it, and an assertion
    // raised by the string table while a message is handled does not loop.
    {
        ScopedMessageMode mode(modeLogOnly);
        const size_t before = messaging().history().size();
        MessageRecord record(file(), 230, warningKind, -1, "texts", okButtons, "");
        EXPECT_NE(record.logText().find("\nBuild: 9.6.1.1\n"), std::string::npos);
        EXPECT_EQ(getResString(8995), "");
        EXPECT_EQ(messaging().history().size(), before + 1) << "the missing text is reported once";
    }
    StringTable::replaceProgramTable(previous);
}

TEST_F(MessagingTest, EndlessReportsFromInsideAReportAreCut)
{
    ScopedMessageMode mode(modeDialog);
    onDialog = [&](const MessageRecord&) { messaging().ask(file(), 240, questionKind, -1, yesNoButtons, "again"); };
    EXPECT_EQ(messaging().ask(file(), 240, questionKind, -1, yesNoButtons, "again"), answerOK);
    EXPECT_EQ(dialogCalls.size(), 8u);
    EXPECT_FALSE(messaging().isShowing());
}

TEST_F(MessagingTest, AnInstanceUsedAfterItsExitTimeDestructionIsMadeAgain)
{
    if (messaging().modeCount() != 0)
        GTEST_SKIP() << "another part of the program holds a mode";
    messaging().storeFor(informationKind).add(
        MessageRecord(file(), 250, informationKind, 272099070, "t", okButtons, ""), answerOK);
    {
        ScopedMessageMode logOnly(modeLogOnly);
        messaging().post(file(), 251, informationKind, 272099071, std::nullopt, "", "t");
    }
    ASSERT_FALSE(messaging().history().empty());
    MessagingSystem::destroyInstance();
    EXPECT_EQ(qvtest::readWholeFile(mAnswersFolder / "Dialogs Suppressed.int"), "272099070 OK\n");
    MessagingSystem& second = MessagingSystem::instance();
    EXPECT_EQ(second.currentMode(), modeNativeBox);
    EXPECT_TRUE(second.history().empty());
    ScopedMessageMode mode(modeNativeBox);
    EXPECT_EQ(second.askCode(file(), 251, informationKind, 272099070, okButtons), answerOK);
    EXPECT_TRUE(boxCalls.empty());
}

TEST(MessageHistoryTest, KeepsTheNewestRecordsAndCountsEveryOne)
{
    MessageHistory history;
    EXPECT_TRUE(history.empty());
    EXPECT_THROW(history[0], std::out_of_range);

    const size_t total = MessageHistory::kKept + 10;
    for (size_t i = 0; i < total; ++i)
        history.push_back(MessageRecord("a.cpp", static_cast<int32_t>(i), informationKind, 1, "m", okButtons, ""));

    // Indices keep counting every record handled, the oldest ones are gone.
    EXPECT_EQ(history.size(), total);
    EXPECT_EQ(history.firstKept(), 10u);
    EXPECT_EQ(history[10].mLine, 10);
    EXPECT_EQ(history[total - 1].mLine, static_cast<int32_t>(total - 1));
    EXPECT_EQ(history.back().mLine, static_cast<int32_t>(total - 1));
    EXPECT_THROW(history[9], std::out_of_range);
    EXPECT_THROW(history[total], std::out_of_range);
    EXPECT_EQ(static_cast<size_t>(std::distance(history.begin(), history.end())), MessageHistory::kKept);
}
