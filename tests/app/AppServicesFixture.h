// Shared set-up of the program-folder, help, update and association tests:
// a program folder of the test's own (data/ and resources/ borrowed from the
// source tree), preferences put back as found, and the message dialog
// replaced by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/AppFolders.h"
#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "error/MessageDialog.h"
#include "error/MessagingSystem.h"
#include "support/TestFolders.h"

namespace qvtest
{
inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class AppServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        // Read the string table from the real folder before the program
        // folder moves, so that it is never cached from the borrowed one.
        findResString(10);
        mRoot = freshFolder(name);
        mProgram = mRoot / "program";
        std::filesystem::create_directories(mProgram);
        std::filesystem::create_directory_symlink(sourceRoot() / "data", mProgram / "data");
        std::filesystem::create_directory_symlink(sourceRoot() / "resources", mProgram / "resources");
        mPreviousInstall = getInstallFolder();
        setInstallFolder(mProgram.string());
        mHistoryStart = MessagingSystem::instance().history().size();
        mPreviousDialog = error::implementation::setMessageDialogFunction([this](const MessageRecord& record) {
            dialogCalls.push_back(record);
            if (record.mButtons == okButtons)
                return error::implementation::MessageDialogResult{answerOK, false};
            MessageAnswer answer = answers.empty() ? answerCancel : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return error::implementation::MessageDialogResult{answer, false};
        });
    }

    void TearDown() override
    {
        MessagingSystem::instance().discardQueued();
        error::implementation::setMessageDialogFunction(std::move(mPreviousDialog));
        PrefMgr& prefs = PrefMgr::instance();
        for (const auto& [index, text] : mSavedTexts)
            prefs.setText(index, text);
        for (const auto& [index, value] : mSavedInts)
            prefs.integer(index) = value;
        for (const auto& [index, value] : mSavedTimes)
            prefs.time(index) = value;
        setInstallFolder(mPreviousInstall);
    }

    std::string program() const { return mProgram.string() + "/"; }

    void setText(int index, const std::string& text)
    {
        PrefMgr& prefs = PrefMgr::instance();
        if (!mSavedTexts.count(index))
            mSavedTexts[index] = prefs.text(index) ? prefs.text(index) : "";
        ASSERT_TRUE(prefs.setText(index, text));
    }
    void setInt(int index, int32_t value)
    {
        PrefMgr& prefs = PrefMgr::instance();
        if (!mSavedInts.count(index))
            mSavedInts[index] = prefs.integer(index);
        prefs.integer(index) = value;
    }
    void setTime(int index, int64_t value)
    {
        PrefMgr& prefs = PrefMgr::instance();
        if (!mSavedTimes.count(index))
            mSavedTimes[index] = prefs.time(index);
        prefs.time(index) = value;
    }

    // The messages of the code reported since the test began.
    std::vector<MessageRecord> reported(int32_t code)
    {
        MessagingSystem::instance().flushQueued();
        std::vector<MessageRecord> found;
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = mHistoryStart; i < history.size(); ++i)
            if (history[i].mCode == code)
                found.push_back(history[i]);
        return found;
    }

    std::filesystem::path mRoot;
    std::filesystem::path mProgram;
    std::vector<MessageRecord> dialogCalls;
    std::vector<MessageAnswer> answers;
    ScopedMessageMode mDialogMode{modeDialog};

private:
    std::string mPreviousInstall;
    size_t mHistoryStart = 0;
    error::implementation::MessageDialogFunction mPreviousDialog;
    std::map<int, std::string> mSavedTexts;
    std::map<int, int32_t> mSavedInts;
    std::map<int, int64_t> mSavedTimes;
};
}
