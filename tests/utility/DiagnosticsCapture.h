// Collects what the code under test reports: assertions and diagnostic
// traces go to the history of the messaging system in log-only mode, with
// "Display Internal Errors" on so that traces are posted at all. Everything
// is put back when the capture ends.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/PrefMgr.h"
#include "error/MessagingSystem.h"

namespace qvtest
{
class DiagnosticsCapture
{
public:
    DiagnosticsCapture()
        : mPreviousFlag(PrefMgr::getBoolPref(kDisplayInternalErrors)), mMode(modeLogOnly),
          mStart(MessagingSystem::instance().history().size())
    {
        PrefMgr::setBoolPref(kDisplayInternalErrors, true);
    }
    ~DiagnosticsCapture()
    {
        mMode.pop();
        PrefMgr::setBoolPref(kDisplayInternalErrors, mPreviousFlag != 0);
    }
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    // The records handled since the capture began (or the last clear).
    std::vector<MessageRecord> records() const
    {
        const auto& history = MessagingSystem::instance().history();
        return std::vector<MessageRecord>(history.begin() + static_cast<std::ptrdiff_t>(mStart), history.end());
    }
    void clear() { mStart = MessagingSystem::instance().history().size(); }

    // Diagnostic traces posted from a source file whose path contains
    // fileName.
    size_t traces(const std::string& fileName) const
    {
        size_t n = 0;
        for (const MessageRecord& record : records()) {
            if (record.mCode == codeDebugTrace && record.mFile.find(fileName) != std::string::npos)
                ++n;
        }
        return n;
    }
    size_t traces() const { return traces(""); }

    // Failed assertions whose text holds the condition.
    size_t assertions(const std::string& condition) const
    {
        size_t n = 0;
        for (const MessageRecord& record : records()) {
            if (record.mText.find("Assertion failed") != std::string::npos &&
                record.mText.find(condition) != std::string::npos)
                ++n;
        }
        return n;
    }
    size_t count() const { return records().size(); }

private:
    static constexpr int kDisplayInternalErrors = 200;
    uint8_t mPreviousFlag;
    ScopedMessageMode mMode;
    size_t mStart;
};
}
