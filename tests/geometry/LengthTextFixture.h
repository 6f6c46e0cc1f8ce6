// Shared set-up of the length and angle text tests: the imperial system, the
// default number-format record, length display kind 0, and a unit table
// with the built-in units; all restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "geometry/LengthParse.h"
#include "geometry/unitConv.h"
#include "platform/Debugger.h"
#include "platform/NumberFormat.h"

class LengthTextFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::setDebugOutputEnabled(false);
        mFirstMessage = MessagingSystem::instance().history().size();
        mWasMetric = metricUnits != 0;
        setMetricUnits(false);
        mDisplayKind = getLengthDisplayKind();
        setLengthDisplayKind(0);
        unitConv::instance().addBuiltIns();
        mFormat.emplace(NumberFormatInfo{});
    }
    void TearDown() override
    {
        mFormat.reset();
        setLengthDisplayKind(mDisplayKind);
        setMetricUnits(mWasMetric);
    }

    // True when a message reported since the test began contains part.
    bool reported(const std::string& part) const
    {
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = mFirstMessage; i < history.size(); ++i) {
            if (history[i].mText.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    // Another number-format record for the rest of the test.
    void useNumberFormat(const NumberFormatInfo& info)
    {
        mFormat.reset();
        mFormat.emplace(info);
    }

private:
    size_t mFirstMessage = 0;
    bool mWasMetric = false;
    uint8_t mDisplayKind = 0;
    std::optional<NumberFormatScope> mFormat;
};
