#include "error/ErrorReport.h"

#include "error/NotBuilt.h"

namespace error::implementation
{
ErrorReport::ErrorReport(const MessageRecord& record) : mRecord(record) {}

bool ErrorReport::send()
{
    (void)mRecord;
    QV_NOT_BUILT("ErrorReport::send");
}
}
