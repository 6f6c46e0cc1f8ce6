// Helpers shared by the layer tests.
#pragma once

#include <cstdint>

#include "app/PrefMgr.h"

namespace qvtest
{
// Keeps an integer preference for the test's duration.
class ScopedIntPref
{
public:
    ScopedIntPref(int index, int32_t value) : mIndex(index), mOld(PrefMgr::getIntPref(index))
    {
        PrefMgr::setIntPref(index, value);
    }
    ~ScopedIntPref() { PrefMgr::setIntPref(mIndex, mOld); }
    ScopedIntPref(const ScopedIntPref&) = delete;
    ScopedIntPref& operator=(const ScopedIntPref&) = delete;

private:
    int mIndex;
    int32_t mOld;
};
} // namespace qvtest
