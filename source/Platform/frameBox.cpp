#include "Platform/frameBox.h"

#include "error/NotBuilt.h"

frameBox::~frameBox() = default;

bool frameBox::getLowerSideFlag() const
{
    QV_NOT_BUILT("frameBox::getLowerSideFlag");
}

bool frameBox::getUpperSideFlag() const
{
    QV_NOT_BUILT("frameBox::getUpperSideFlag");
}

double frameBox::getElevation() const
{
    QV_NOT_BUILT("frameBox::getElevation");
}

Location frameBox::getPosition() const
{
    QV_NOT_BUILT("frameBox::getPosition");
}
