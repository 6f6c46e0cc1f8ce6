// Shared set-up of the messaging tests: the native box and the program's
// dialog are replaced by recorders, remembered answers live in a private
// folder, and the mode stack is checked to be left as found.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/ResourceStrings.h"
#include "error/MessageCatalog.h"
#include "error/MessageDialog.h"
#include "error/MessageLog.h"
#include "error/MessageSuppression.h"
#include "error/MessagingSystem.h"
#include "platform/Debugger.h"
#include "platform/NativeMessageBox.h"
#include "support/TestFolders.h"

namespace qvtest
{
inline std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWholeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Consumes one log stamp ("10/15/2009 1:05:07 PM") at text[at]; false when
// there is none.
inline bool consumeStamp(const std::string& text, size_t& at)
{
    auto digits = [&](size_t least, size_t most) {
        size_t n = 0;
        while (at < text.size() && n < most && text[at] >= '0' && text[at] <= '9') {
            ++at;
            ++n;
        }
        return n >= least;
    };
    auto literal = [&](char c) {
        if (at >= text.size() || text[at] != c)
            return false;
        ++at;
        return true;
    };
    if (!(digits(1, 2) && literal('/') && digits(1, 2) && literal('/') && digits(4, 4) && literal(' ') &&
          digits(1, 2) && literal(':') && digits(2, 2) && literal(':') && digits(2, 2) && literal(' ')))
        return false;
    if (at >= text.size() || (text[at] != 'A' && text[at] != 'P'))
        return false;
    ++at;
    return literal('M');
}

// True when the text is the pattern with every "@" standing for a stamp.
inline bool matchesWithStamps(const std::string& text, const std::string& pattern)
{
    size_t at = 0;
    for (size_t p = 0; p < pattern.size(); ++p) {
        if (pattern[p] == '@') {
            if (!consumeStamp(text, at))
                return false;
        }
        else if (at >= text.size() || text[at++] != pattern[p]) {
            return false;
        }
    }
    return at == text.size();
}

// Points the installation folder elsewhere for the life of the object and
// makes the catalogue be read again. The string table is loaded first from
// the real folder, so that it is never cached from the borrowed one.
class InstallFolderScope
{
public:
    explicit InstallFolderScope(const std::string& folder) : mPrevious(getInstallFolder())
    {
        try {
            findResString(8988);
        }
        catch (const std::exception&) {
        }
        setInstallFolder(folder);
        resetMessageCatalog();
    }
    ~InstallFolderScope()
    {
        setInstallFolder(mPrevious);
        resetMessageCatalog();
    }
    InstallFolderScope(const InstallFolderScope&) = delete;
    InstallFolderScope& operator=(const InstallFolderScope&) = delete;

private:
    std::string mPrevious;
};

// A fresh installation folder whose data/ERROR.INT holds the given text.
inline std::string folderWithCatalogue(const std::string& name, const std::string& catalogue)
{
    std::filesystem::path folder = freshFolder(name);
    std::filesystem::create_directories(folder / "data");
    writeWholeFile(folder / "data" / "ERROR.INT", catalogue);
    return folder.string();
}

// The installation folder with the given catalogue, for the life of the object.
class CatalogueScope : public InstallFolderScope
{
public:
    CatalogueScope(const std::string& name, const std::string& catalogue)
        : InstallFolderScope(folderWithCatalogue(name, catalogue))
    {
    }
};

struct BoxCall
{
    std::string text;
    std::string caption;
    platform::MessageBoxIcon icon;
    platform::MessageBoxButtons buttons;
    int32_t defaultResult;
    bool hadLocation;
};

class MessagingTest : public ::testing::Test
{
protected:
    MessagingSystem& messaging() { return MessagingSystem::instance(); }

    void SetUp() override
    {
        mSource = std::string("tests/") + testName() + ".cpp";
        mModeCount = messaging().modeCount();
        mWasShowing = messaging().isShowing();
        messaging().discardQueued();
        mAnswersFolder = freshFolder(std::string("answers-") + testName());
        RememberedAnswers::setFolderOverride(mAnswersFolder.string());
        messaging().reloadRememberedAnswers();
        mPreviousBox = platform::setNativeMessageBoxFunction(
            [this](const std::string& text, const std::string& caption, platform::MessageBoxIcon icon,
                   platform::MessageBoxButtons buttons, int32_t defaultResult) {
                boxCalls.push_back({text, caption, icon, buttons, defaultResult,
                                    MessagingSystem::currentMessageLocation() != nullptr});
                return boxAnswer;
            });
        mPreviousDialog = error::implementation::setMessageDialogFunction([this](const MessageRecord& record) {
            dialogCalls.push_back(record);
            if (onDialog)
                onDialog(record);
            return dialogResult;
        });
        mDebugOutput = platform::isDebugOutputEnabled();
        platform::setDebugOutputEnabled(false);
    }

    void TearDown() override
    {
        messaging().discardQueued();
        EXPECT_EQ(messaging().modeCount(), mModeCount) << "the mode stack was not left as found";
        EXPECT_EQ(messaging().isShowing(), mWasShowing);
        EXPECT_EQ(MessagingSystem::currentMessageLocation(), nullptr);
        platform::setNativeMessageBoxFunction(std::move(mPreviousBox));
        error::implementation::setMessageDialogFunction(std::move(mPreviousDialog));
        RememberedAnswers::setFolderOverride("");
        messaging().reloadRememberedAnswers();
        platform::setDebugOutputEnabled(mDebugOutput);
    }

    // A source file name of this test's own, so that messages of different
    // tests never count as repeats of one another.
    const char* file() const { return mSource.c_str(); }

    static std::string testName()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        return name;
    }

    static std::string logText() { return readWholeFile(MessageLog::instance().path()); }

    std::vector<BoxCall> boxCalls;
    MessageAnswer boxAnswer = answerOK;
    std::vector<MessageRecord> dialogCalls;
    error::implementation::MessageDialogResult dialogResult{answerOK, false};
    std::function<void(const MessageRecord&)> onDialog;
    std::filesystem::path mAnswersFolder;

private:
    size_t mModeCount = 0;
    bool mWasShowing = false;
    bool mDebugOutput = false;
    std::string mSource;
    platform::NativeMessageBoxFunction mPreviousBox;
    error::implementation::MessageDialogFunction mPreviousDialog;
};
}
