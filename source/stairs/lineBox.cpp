#include "stairs/lineBox.h"

#include "error/NotBuilt.h"

lineBox::lineBox()
{
    QV_NOT_BUILT("lineBox::lineBox");
}

lineBox::~lineBox() = default;
