#include "cabinets/ArchitecturalBlock.h"

#include "error/NotBuilt.h"

void ArchitecturalBlock::forEachMember(lobject&, const std::function<void(lobject&)>&)
{
    QV_NOT_BUILT("ArchitecturalBlock::forEachMember");
}
