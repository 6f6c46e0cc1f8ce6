// A control of a dialog seen as an item: it takes over an existing dialog
// control or makes its own window, and its window procedure turns each
// message into one of its virtual operations.
#pragma once

#include <cstdint>

class windowItem
{
public:
    windowItem() = default;
    virtual ~windowItem() = default;
    windowItem(const windowItem&) = delete;
    windowItem& operator=(const windowItem&) = delete;

    // The hit-test message: the answer the window procedure is about to
    // return for a control taken over, else "client area" (1).
    virtual int32_t onHitTest(int32_t x, int32_t y);
    // The set-cursor message: the same rule as the hit test.
    virtual int32_t onSetCursor(void* window, int32_t hitTestCode, int32_t mouseMessage);

    // The answer the item's window procedure is about to return.
    int32_t mResult = 0;
    // The existing dialog control the item took over; null when the item
    // made its own window.
    void* mAttachedWindow = nullptr;
};
