#include "editing/Edit.h"

#include "error/NotBuilt.h"

Edit::~Edit() = default;

void Edit::addToSelection(lobject&)
{
    QV_NOT_BUILT("Edit::addToSelection");
}
