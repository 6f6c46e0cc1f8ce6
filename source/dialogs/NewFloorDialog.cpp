#include "dialogs/NewFloorDialog.h"

#include "error/NotBuilt.h"

int32_t runNewFloorDialog(VadreView*, int16_t, bool&)
{
    QV_NOT_BUILT("NewFloorDialog::runModal");
}
