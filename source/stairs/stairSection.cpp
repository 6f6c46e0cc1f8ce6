#include "stairs/stairSection.h"

#include "error/NotBuilt.h"

stairSection::stairSection()
{
    QV_NOT_BUILT("stairSection::stairSection");
}

stairSection::~stairSection() = default;

int16_t stairSection::getStepCount() const
{
    QV_NOT_BUILT("stairSection::getStepCount");
}

int32_t stairSection::getStartLandingLink() const
{
    QV_NOT_BUILT("stairSection::getStartLandingLink");
}

void stairSection::setStartLandingLink(int32_t)
{
    QV_NOT_BUILT("stairSection::setStartLandingLink");
}

int32_t stairSection::getEndLandingLink() const
{
    QV_NOT_BUILT("stairSection::getEndLandingLink");
}

void stairSection::setEndLandingLink(int32_t)
{
    QV_NOT_BUILT("stairSection::setEndLandingLink");
}

void stairSection::setFlagBit(int32_t)
{
    QV_NOT_BUILT("stairSection::setFlagBit");
}
