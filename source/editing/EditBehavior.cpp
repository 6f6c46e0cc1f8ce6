#include "editing/EditBehavior.h"

#include "error/NotBuilt.h"

EditBehavior::~EditBehavior() = default;

std::vector<lobject*>* EditBehavior::getChangeList()
{
    QV_NOT_BUILT("EditBehavior::getChangeList");
}
