#include "error/MessageDialog.h"

#include "error/NotBuilt.h"

namespace error::implementation
{
namespace
{
MessageDialogFunction& replacement()
{
    static MessageDialogFunction function;
    return function;
}
}

MessageDialogResult showMessageDialog(const MessageRecord& /*record*/)
{
    QV_NOT_BUILT("MessageDialog");
}

MessageDialogResult runMessageDialog(const MessageRecord& record)
{
    if (MessageDialogFunction function = replacement())
        return function(record);
    return showMessageDialog(record);
}

MessageDialogFunction setMessageDialogFunction(MessageDialogFunction function)
{
    MessageDialogFunction previous = std::move(replacement());
    replacement() = std::move(function);
    return previous;
}
}
