#include "objectmodel/ListScan.h"

#include "error/MessagingSystem.h"

void listScanTraceNullList()
{
    QV_DEBUG_TRACE(314001440u);
}
