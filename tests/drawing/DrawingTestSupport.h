// Shared set-up of the drawing tests: a layer group of its own with two
// known layers, and the preferences the contexts read put back afterwards.
#pragma once

#include <string>

#include "app/PrefMgr.h"
#include "error/MessagingFixture.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"
#include "support/RecordingContext.h"

namespace qvtest
{

class DrawingTest : public MessagingTest
{
protected:
    static constexpr int32_t wallLayer = 40;
    static constexpr int32_t textLayer = 41;

    void SetUp() override
    {
        MessagingTest::SetUp();
        mThick = PrefMgr::getBoolPref(63);
        mMinWeight = PrefMgr::getIntPref(163);
        mCap = PrefMgr::getIntPref(90);
        mBackground = PrefMgr::instance().color(8);
        PrefMgr::setBoolPref(63, true);
        PrefMgr::setIntPref(163, 0);
        layerSpec& walls = group.currentSet()->addNamedLayer(wallLayer, "Walls", 3);
        walls.mLineStyle = 2;
        walls.mColor = rgbColor(200, 10, 10);
        layerSpec& text = group.currentSet()->addNamedLayer(textLayer, "Text", 1);
        text.mLineStyle = 0;
        text.mColor = rgbColor(0, 0, 255);
    }

    void TearDown() override
    {
        PrefMgr::setBoolPref(63, mThick != 0);
        PrefMgr::setIntPref(163, mMinWeight);
        PrefMgr::setIntPref(90, mCap);
        PrefMgr::instance().color(8) = mBackground;
        MessagingTest::TearDown();
    }

    // Whether a message shown since the given count carries the text.
    bool reportedSince(size_t from, const std::string& part) const
    {
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = from; i < history.size(); ++i) {
            if (history[i].mText.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    size_t shownCount() const { return MessagingSystem::instance().history().size(); }

    layerSpec& spec(int32_t id) { return *group.currentSet()->find(id); }

    MainLayerGroup group{nullptr, true};

private:
    uint8_t mThick = 1;
    int32_t mMinWeight = 0;
    int32_t mCap = 5;
    rgbColor mBackground;
};

} // namespace qvtest
