// An error report: the details of a message and the crash report written
// for it, sent to the error-report server.
#pragma once

#include "error/MessagingSystem.h"

namespace error::implementation
{
class ErrorReport
{
public:
    explicit ErrorReport(const MessageRecord& record);
    // Sends the report with its progress window; false when it could not be
    // sent (the outcome is told in a message box).
    bool send();

private:
    const MessageRecord& mRecord;
};
}
