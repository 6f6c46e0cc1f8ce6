#include "extrusions/Slab.h"

#include "error/NotBuilt.h"

Slab::Slab()
{
    QV_NOT_BUILT("Slab::Slab");
}
