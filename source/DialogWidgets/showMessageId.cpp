#include "DialogWidgets/showMessageId.h"

#include "error/NotBuilt.h"

int32_t showMessageId(int32_t, int32_t, uint32_t)
{
    QV_NOT_BUILT("showMessageId");
}
