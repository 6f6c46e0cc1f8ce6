// The program's own message dialog, used by the messaging system while the
// main window exists.
#pragma once

#include <array>
#include <functional>

#include <wx/dialog.h>

#include "error/MessagingSystem.h"

class wxButton;
class wxCheckBox;
class wxTextCtrl;

namespace error::implementation
{
struct MessageDialogResult
{
    MessageAnswer answer = answerNone;
    // The "Do not show this message again" / "Remember my choice" tick.
    bool remember = false;
};

// The message window: icon and text, a details box with the message's log
// text (errors and warnings), the remember box (kinds that remember), the
// help button, "Send Report" (errors and warnings) and up to three answer
// buttons, the first answer being the default.
class MessageDialog : public wxDialog
{
public:
    enum : int
    {
        dialogId = 10006,
        staticId = 5105,
        detailsButtonId = 10000,
        detailsTextId = 10001,
        rememberBoxId = 10002,
        sendReportId = 10007,
        helpButtonId = 10008,
        firstAnswerId = 5101,
        secondAnswerId = 5100,
        thirdAnswerId = 10003,
    };

    // Without a window (creation by class name).
    MessageDialog();
    MessageDialog(wxWindow* parent, const MessageRecord& record);

    // Runs the dialog modally; the answer is then answer().
    int showModal();
    MessageAnswer answer() const { return mAnswer; }
    bool remember() const { return mRemember; }

    // The address of the help page of a message code.
    static std::string helpPageAddress(int32_t code);

private:
    void create(wxWindow* parent);
    void layOut();
    void onDetails(wxCommandEvent& event);
    void onRemember(wxCommandEvent& event);
    void onClose(wxCloseEvent& event);
    void onAnswer(wxCommandEvent& event);
    void onHelp(wxCommandEvent& event);
    void onSendReport(wxCommandEvent& event);

    MessageRecord mRecord;
    MessageAnswer mAnswer = answerNone;
    bool mRemember = false;
    wxTextCtrl* mDetails = nullptr;
    wxButton* mDetailsButton = nullptr;
    wxCheckBox* mRememberBox = nullptr;
    wxButton* mSendReport = nullptr;
    wxButton* mHelp = nullptr;
    // Buttons of the third, second and first answer.
    std::array<wxButton*, 3> mAnswerButtons{};

    wxDECLARE_DYNAMIC_CLASS(MessageDialog);
    wxDECLARE_EVENT_TABLE();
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
