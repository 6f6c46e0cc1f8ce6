#include "stairs/landing.h"

#include "error/NotBuilt.h"

landing::landing()
{
    QV_NOT_BUILT("landing::landing");
}

landing::~landing() = default;
