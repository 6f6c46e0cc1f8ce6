#include "app/windowItem.h"

int32_t windowItem::onHitTest(int32_t, int32_t) { return mAttachedWindow != nullptr ? mResult : 1; }

int32_t windowItem::onSetCursor(void*, int32_t, int32_t) { return mAttachedWindow != nullptr ? mResult : 1; }
