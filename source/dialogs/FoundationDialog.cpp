#include "dialogs/FoundationDialog.h"

#include "error/NotBuilt.h"

bool runFoundationDialog(VadreView*, lobject*)
{
    QV_NOT_BUILT("FoundationDialog::runModal");
}
