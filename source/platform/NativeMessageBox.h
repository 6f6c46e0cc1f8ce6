// The platform's own message box, used while the program's main window does
// not exist. Without a GUI (no application object or no display) the text
// goes to stderr and the default button's answer is returned.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform
{
enum class MessageBoxIcon
{
    none,
    error,
    warning,
    information,
    question,
};

enum class MessageBoxButtons
{
    ok,
    okCancel,
    yesNo,
    yesNoCancel,
    retryCancel,
    abortRetryIgnore,
};

// Results, equal to the messaging system's answer codes.
enum : int32_t
{
    boxResultNone = 0,
    boxResultCancel = 1,
    boxResultOK = 2,
    boxResultYes = 3,
    boxResultNo = 4,
    boxResultAbort = 5,
    boxResultIgnore = 6,
    boxResultRetry = 7,
};

// Shows the box with no owner window, modal. defaultResult names the default
// button; when the box has no such button its first button is the default.
// Texts are single-byte CP-1252. Returns the result of the button pressed,
// 0 when the box was closed otherwise.
int32_t showNativeMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon,
                             MessageBoxButtons buttons, int32_t defaultResult);

// Whether message windows can be shown now: a GUI application on a display,
// on the main thread, not yet asked to end.
bool canShowWindows();
// After a request to end the program (a signal) no message window is shown
// any more: messages go to the error output and take their default answer,
// so the program does not wait for a person who is not there.
void stopShowingWindows();

// The results a box with these buttons can give, in the order shown.
// The first is the default when no other is asked for.
std::vector<int32_t> nativeBoxResults(MessageBoxButtons buttons);

// Replaces the box (tests, scripted runs); an empty function restores the
// real one. Returns the previous replacement.
using NativeMessageBoxFunction = std::function<int32_t(const std::string& text, const std::string& caption,
                                                       MessageBoxIcon icon, MessageBoxButtons buttons,
                                                       int32_t defaultResult)>;
NativeMessageBoxFunction setNativeMessageBoxFunction(NativeMessageBoxFunction function);
}
