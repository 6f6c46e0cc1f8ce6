#include "error/MessageDialog.h"

#include <cstdio>

#include <boost/format.hpp>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "app/AppServices.h"
#include "app/ResourceStrings.h"
#include "error/ErrorReport.h"
#include "platform/NativeMessageBox.h"
#include "platform/TextEncoding.h"

namespace error::implementation
{
namespace
{
// The maker's support web site, where the help pages of the messages live.
constexpr const char* kSupportSite = "https://www.pelloran.example";

enum : int
{
    textDetails = 8986,
    textDoNotShowAgain = 8983,
    textRememberChoice = 8984,
    textDuringSession = 8985,
    textSendReport = 8994,
    textCheckHelp = 8996,
};

MessageDialogFunction& replacement()
{
    static MessageDialogFunction function;
    return function;
}

// Through the current locale when one is set.
wxString translated(const std::string& text)
{
    // Without a locale or a catalogue the text comes back unchanged.
    return wxGetTranslation(fromStoredText(text));
}

wxString resourceText(int id)
{
    return fromStoredText(getResString(id));
}

bool isErrorOrWarning(int32_t severity)
{
    return severity != 2 && severity != 3 && severity != 4;
}

wxArtID iconFor(int32_t severity)
{
    switch (severity) {
    case 0:
    case 4: return wxART_ERROR;
    case 1: return wxART_WARNING;
    case 2: return wxART_INFORMATION;
    case 3: return wxART_QUESTION;
    default: return wxArtID();
    }
}
}

wxIMPLEMENT_DYNAMIC_CLASS(MessageDialog, wxDialog);

wxBEGIN_EVENT_TABLE(MessageDialog, wxDialog)
    EVT_BUTTON(MessageDialog::detailsButtonId, MessageDialog::onDetails)
    EVT_CHECKBOX(MessageDialog::rememberBoxId, MessageDialog::onRemember)
    EVT_BUTTON(MessageDialog::sendReportId, MessageDialog::onSendReport)
    EVT_BUTTON(MessageDialog::helpButtonId, MessageDialog::onHelp)
    EVT_BUTTON(MessageDialog::firstAnswerId, MessageDialog::onAnswer)
    EVT_BUTTON(MessageDialog::secondAnswerId, MessageDialog::onAnswer)
    EVT_BUTTON(MessageDialog::thirdAnswerId, MessageDialog::onAnswer)
    EVT_CLOSE(MessageDialog::onClose)
wxEND_EVENT_TABLE()

MessageDialog::MessageDialog() : mRecord("", 0, informationKind, codeNone, "", okButtons, "") {}

MessageDialog::MessageDialog(wxWindow* parent, const MessageRecord& record) : mRecord(record)
{
    create(parent);
}

void MessageDialog::create(wxWindow* parent)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    Create(parent, dialogId, fromStoredText(mRecord.mKind.name), wxDefaultPosition, wxSize(500, 300),
           wxDEFAULT_DIALOG_STYLE | wxCLIP_CHILDREN | wxTAB_TRAVERSAL);
    layOut();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
}

void MessageDialog::layOut()
{
    const int32_t severity = mRecord.mKind.severity;
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID icon = iconFor(severity);
    if (!icon.empty())
        top->Add(new wxStaticBitmap(this, staticId, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)), 0,
                 wxALL, 5);
    top->Add(new wxStaticText(this, staticId, translated(mRecord.mText)), 0, wxALL, 5);
    column->Add(top, 0, wxEXPAND | wxALL, 5);

    if (isErrorOrWarning(severity)) {
        auto* details = new wxBoxSizer(wxVERTICAL);
        mDetailsButton = new wxButton(this, detailsButtonId, resourceText(textDetails) + " >>");
        details->Add(mDetailsButton, 0, wxALL, 5);
        mDetails = new wxTextCtrl(this, detailsTextId, fromStoredText(mRecord.logText()), wxDefaultPosition,
                                  wxSize(450, 75), wxTE_MULTILINE | wxTE_READONLY | wxTE_AUTO_URL);
        mDetails->Hide();
        details->Add(mDetails, 1, wxEXPAND | wxALL, 5);
        column->Add(details, 0, wxEXPAND | wxALL, 5);
    }

    if (mRecord.mKind.rememberMode != 0) {
        auto* remember = new wxBoxSizer(wxVERTICAL);
        remember->Add(new wxStaticLine(this, staticId, wxDefaultPosition, wxSize(450, 1)), 0, wxEXPAND | wxALL, 5);
        wxString label = resourceText(mRecord.mButtons == okButtons ? textDoNotShowAgain : textRememberChoice);
        if (mRecord.mKind.rememberMode == 1)
            label += resourceText(textDuringSession);
        mRememberBox = new wxCheckBox(this, rememberBoxId, label);
        remember->Add(mRememberBox, 0, wxALL, 5);
        column->Add(remember, 0, wxEXPAND | wxALL, 5);
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    mHelp = new wxButton(this, helpButtonId, resourceText(textCheckHelp));
    buttons->Add(mHelp, 0, wxALL, 5);
    if (severity == 0 || severity == 1) {
        mSendReport = new wxButton(this, sendReportId, resourceText(textSendReport));
        buttons->Add(mSendReport, 0, wxALL, 5);
    }
    buttons->AddStretchSpacer();
    const std::array<std::pair<MessageAnswer, int>, 3> answers{{{mRecord.mButtons.third, thirdAnswerId},
                                                                 {mRecord.mButtons.second, secondAnswerId},
                                                                 {mRecord.mButtons.first, firstAnswerId}}};
    for (size_t i = 0; i < answers.size(); ++i) {
        const auto [answer, id] = answers[i];
        if (answer == answerNone && id != firstAnswerId)
            continue;
        mAnswerButtons[i] = new wxButton(this, id, translated(answerLabel(answer)));
        buttons->Add(mAnswerButtons[i], 0, wxALL, 5);
    }
    mAnswerButtons[2]->SetDefault();
    column->Add(buttons, 0, wxEXPAND | wxALL, 5);

    SetSizer(column);
}

int MessageDialog::showModal()
{
    return ShowModal();
}

void MessageDialog::onDetails(wxCommandEvent&)
{
    if (mDetails == nullptr)
        return;
    const bool show = !mDetails->IsShown();
    mDetails->Show(show);
    mDetailsButton->SetLabel(resourceText(textDetails) + (show ? " <<" : " >>"));
    GetSizer()->SetSizeHints(this);
    Fit();
}

// The close box answers nothing. (The library would press the button whose
// id is its "cancel" id, which here is the first answer's.)
void MessageDialog::onClose(wxCloseEvent&)
{
    if (IsModal())
        EndModal(wxID_CLOSE);
    else
        Hide();
}

void MessageDialog::onRemember(wxCommandEvent&)
{
    mRemember = !mRemember;
}

void MessageDialog::onAnswer(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case firstAnswerId: mAnswer = mRecord.mButtons.first; break;
    case secondAnswerId: mAnswer = mRecord.mButtons.second; break;
    case thirdAnswerId: mAnswer = mRecord.mButtons.third; break;
    default: return;
    }
    if (IsModal())
        EndModal(event.GetId());
}

std::string MessageDialog::helpPageAddress(int32_t code)
{
    return (boost::format(std::string(kSupportSite) + "/support/displayfaq.php?version=%1%&message=%2%") % "9.6" %
            code)
        .str();
}

void MessageDialog::onHelp(wxCommandEvent&)
{
    // A page that cannot be opened is not worth another message.
    shellOpen(helpPageAddress(mRecord.mCode), std::string(), std::string());
}

void MessageDialog::onSendReport(wxCommandEvent&)
{
    try {
        ErrorReport(mRecord).send();
    } catch (const std::exception& error) {
        wxMessageBox(fromStoredText(error.what()), resourceText(textSendReport), wxOK | wxICON_ERROR, this);
    }
}

MessageDialogResult showMessageDialog(const MessageRecord& record)
{
    auto* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    if (app == nullptr || !platform::canShowWindows()) {
        // No windows can be shown (a program run without a display): the
        // message goes to the error output and takes the default answer.
        std::fprintf(stderr, "%s: %s\n", record.mKind.name.c_str(), record.mText.c_str());
        return {record.mButtons.first, false};
    }
    wxWindow* parent = app->GetTopWindow();
    if (wxWindow* active = wxGetActiveWindow())
        parent = wxGetTopLevelParent(active);
    // On the heap: the dialog is a child of its parent, which may be closed
    // (the program asked to end) while the dialog runs and then deletes it.
    auto* dialog = new MessageDialog(parent, record);
    wxWeakRef<MessageDialog> alive(dialog);
    dialog->showModal();
    MessageDialogResult result;
    if (alive) {
        result = {alive->answer(), alive->remember()};
        alive->Destroy();
    }
    return result;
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
