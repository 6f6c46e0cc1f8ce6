#include "platform/NativeMessageBox.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/msgdlg.h>
// After msgdlg.h, which it builds on.
#include <wx/generic/msgdlgg.h>
#include <wx/strconv.h>
#include <wx/thread.h>

namespace platform
{
namespace
{
NativeMessageBoxFunction& replacement()
{
    static NativeMessageBoxFunction function;
    return function;
}

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::atomic<bool> gWindowsStopped{false};

wxString fromStored(const std::string& text)
{
    return fromStoredText(text);
}

const char* resultName(int32_t result)
{
    switch (result) {
    case boxResultCancel: return "Cancel";
    case boxResultOK: return "OK";
    case boxResultYes: return "Yes";
    case boxResultNo: return "No";
    case boxResultAbort: return "Abort";
    case boxResultIgnore: return "Ignore";
    case boxResultRetry: return "Retry";
    default: return "";
    }
}

int32_t showOnConsole(const std::string& text, const std::string& caption, int32_t result)
{
    const std::string utf8Caption = fromStored(caption).utf8_string();
    const std::string utf8Text = fromStored(text).utf8_string();
    std::fprintf(stderr, "%s: %s\n[%s]\n", utf8Caption.c_str(), utf8Text.c_str(), resultName(result));
    std::fflush(stderr);
    return result;
}

long iconStyle(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::error: return wxICON_ERROR;
    case MessageBoxIcon::warning: return wxICON_WARNING;
    case MessageBoxIcon::information: return wxICON_INFORMATION;
    case MessageBoxIcon::question: return wxICON_QUESTION;
    case MessageBoxIcon::none: break;
    }
    return wxICON_NONE;
}

int32_t showWindow(const std::string& text, const std::string& caption, MessageBoxIcon icon,
                   MessageBoxButtons buttons, int32_t defaultResult)
{
    long style = iconStyle(icon) | wxCENTRE | wxSTAY_ON_TOP;
    // The box's own buttons and what each returns: OK, Cancel, Yes, No.
    int32_t onOK = boxResultOK, onCancel = boxResultCancel, onYes = boxResultYes, onNo = boxResultNo;
    switch (buttons) {
    case MessageBoxButtons::ok: style |= wxOK; break;
    case MessageBoxButtons::okCancel: style |= wxOK | wxCANCEL; break;
    case MessageBoxButtons::yesNo: style |= wxYES_NO; break;
    case MessageBoxButtons::yesNoCancel: style |= wxYES_NO | wxCANCEL; break;
    case MessageBoxButtons::retryCancel:
        style |= wxOK | wxCANCEL;
        onOK = boxResultRetry;
        break;
    case MessageBoxButtons::abortRetryIgnore:
        style |= wxYES_NO | wxCANCEL;
        onYes = boxResultAbort;
        onNo = boxResultRetry;
        onCancel = boxResultIgnore;
        break;
    }
    if (defaultResult == onCancel && (style & wxCANCEL))
        style |= wxCANCEL_DEFAULT;
    else if (defaultResult == onNo && (style & wxNO))
        style |= wxNO_DEFAULT;

    // wx's own message window rather than the toolkit's: it runs in the
    // program's event loop, so a request to end the program can answer it.
    wxGenericMessageDialog box(nullptr, fromStored(text), fromStored(caption), style);
    if (buttons == MessageBoxButtons::retryCancel)
        box.SetOKCancelLabels("Retry", "Cancel");
    else if (buttons == MessageBoxButtons::abortRetryIgnore)
        box.SetYesNoCancelLabels("Abort", "Retry", "Ignore");
    switch (box.ShowModal()) {
    case wxID_OK: return onOK;
    case wxID_CANCEL: return onCancel;
    case wxID_YES: return onYes;
    case wxID_NO: return onNo;
    default: return boxResultNone;
    }
}
}

std::vector<int32_t> nativeBoxResults(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::ok: return {boxResultOK};
    case MessageBoxButtons::okCancel: return {boxResultOK, boxResultCancel};
    case MessageBoxButtons::yesNo: return {boxResultYes, boxResultNo};
    case MessageBoxButtons::yesNoCancel: return {boxResultYes, boxResultNo, boxResultCancel};
    case MessageBoxButtons::retryCancel: return {boxResultRetry, boxResultCancel};
    case MessageBoxButtons::abortRetryIgnore: return {boxResultAbort, boxResultRetry, boxResultIgnore};
    }
    return {boxResultOK};
}

int32_t showNativeMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon,
                             MessageBoxButtons buttons, int32_t defaultResult)
{
    std::vector<int32_t> results = nativeBoxResults(buttons);
    if (std::find(results.begin(), results.end(), defaultResult) == results.end())
        defaultResult = results.front();
    if (NativeMessageBoxFunction function = replacement())
        return function(text, caption, icon, buttons, defaultResult);
    if (!canShowWindows())
        return showOnConsole(text, caption, defaultResult);
    return showWindow(text, caption, icon, buttons, defaultResult);
}

bool canShowWindows()
{
    // Asked through the console base: the application object may be a
    // console one, which is no wxApp.
    wxAppConsole* app = wxAppConsole::GetInstance();
    return !gWindowsStopped && app != nullptr && app->IsGUI() && hasDisplay() && wxIsMainThread();
}

void stopShowingWindows()
{
    gWindowsStopped = true;
}

NativeMessageBoxFunction setNativeMessageBoxFunction(NativeMessageBoxFunction function)
{
    NativeMessageBoxFunction previous = std::move(replacement());
    replacement() = std::move(function);
    return previous;
}
}
