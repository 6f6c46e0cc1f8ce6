#include "error/MessagingText.h"

#include <exception>

#include "app/ResourceStrings.h"

namespace error::implementation
{
std::string builtInText(int id)
{
    switch (id) {
    case 2031:
        return "No message available for this error number. There is either a missing ERROR.INT entry or "
               "the file ERROR.INT cannot be opened from the installation folder.";
    case 8949: return "Debug";
    case 8983: return "Do not show this message again";
    case 8984: return "Remember my choice";
    case 8985: return " during this session";
    case 8986: return "Details";
    case 8987: return "Cancel";
    case 8988: return "OK";
    case 8989: return "Yes";
    case 8990: return "No";
    case 8991: return "Abort";
    case 8992: return "Ignore";
    case 8993: return "Retry";
    case 8994: return "Send Report";
    case 8995: return "Build: ";
    case 8996: return "Check Help Database";
    default: return {};
    }
}

std::string programText(int id)
{
    // Guards against a string table whose lookup reports back into the
    // messaging system, which would look the same text up again.
    static thread_local int depth = 0;
    if (depth > 0)
        return builtInText(id);
    ++depth;
    std::string text;
    try {
        text = findResString(id);
    }
    catch (...) {
        text.clear();
    }
    --depth;
    return text.empty() ? builtInText(id) : text;
}
}
