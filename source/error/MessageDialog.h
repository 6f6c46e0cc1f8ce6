// The program's own message dialog, used by the messaging system while the
// main window exists.
#pragma once

#include <functional>

#include "error/MessagingSystem.h"

namespace error::implementation
{
struct MessageDialogResult
{
    MessageAnswer answer = answerNone;
    // The "Do not show this message again" / "Remember my choice" tick.
    bool remember = false;
};

// Shows the message dialog for the record modally over the top window of
// the application (else the main frame) and gives the answer and the tick.
MessageDialogResult showMessageDialog(const MessageRecord& record);

// What the messaging system calls for its dialog: the replacement when one
// is set, else showMessageDialog.
MessageDialogResult runMessageDialog(const MessageRecord& record);

// Replaces the dialog (tests, scripted runs); an empty function restores the
// real one. Returns the previous replacement.
using MessageDialogFunction = std::function<MessageDialogResult(const MessageRecord& record)>;
MessageDialogFunction setMessageDialogFunction(MessageDialogFunction function);
}
