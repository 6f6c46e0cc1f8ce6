#include "Roof/dormerBox.h"

#include "error/NotBuilt.h"

void dormerBox::afterReadUpdate(Document&, int32_t)
{
    QV_NOT_BUILT("dormerBox::afterReadUpdate");
}
