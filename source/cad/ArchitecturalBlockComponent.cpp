#include "cad/ArchitecturalBlockComponent.h"

#include "error/NotBuilt.h"

lobject* ArchitecturalBlockComponent::getOwner() const
{
    QV_NOT_BUILT("ArchitecturalBlockComponent::getOwner");
}
