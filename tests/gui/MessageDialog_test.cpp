// The program's message dialog: its controls per kind and button set, and a
// modal run answered with the mouse.
#include "gui/ScreenCapture.h"
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "gui/GuiPump.h"
#include "error/MessageDialog.h"
#include "error/MessagingSystem.h"

using error::implementation::MessageDialog;

namespace
{
using qvtest::pump;

MessageRecord recordOf(const MessageKind& kind, const ButtonSet& buttons)
{
    return MessageRecord("walls/Wall.cpp", 12, kind, 272000002, "Something happened", buttons, "");
}

template <typename T>
T* control(wxWindow& dialog, int id)
{
    return dynamic_cast<T*>(dialog.FindWindow(id));
}

wxString click(MessageDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(event);
    return control<wxButton>(dialog, id)->GetLabel();
}

TEST(MessageDialogTest, controlsFollowTheKindAndTheButtons)
{
    struct Case
    {
        const char* name;
        MessageKind kind;
        ButtonSet buttons;
        bool details;
        bool sendReport;
        const char* rememberLabel; // null: no box
    };
    const Case cases[] = {
        {"information", informationKind, okButtons, false, false, "Do not show this message again"},
        {"question", questionKind, yesNoButtons, false, false, nullptr},
        {"warning", warningKind, okButtons, true, true, "Do not show this message again during this session"},
        {"warning choice", warningKind, okCancelButtons, true, true, "Remember my choice during this session"},
        {"error", errorKind, okButtons, true, true, nullptr},
        {"remembered question", questionRememberKind, yesNoButtons, false, false, "Remember my choice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDialog dialog(nullptr, recordOf(c.kind, c.buttons));
        EXPECT_EQ(dialog.GetTitle(), wxString(c.kind.name));
        EXPECT_EQ(control<wxButton>(dialog, MessageDialog::detailsButtonId) != nullptr, c.details);
        EXPECT_EQ(control<wxButton>(dialog, MessageDialog::sendReportId) != nullptr, c.sendReport);
        ASSERT_NE(control<wxButton>(dialog, MessageDialog::helpButtonId), nullptr);
        EXPECT_EQ(control<wxButton>(dialog, MessageDialog::helpButtonId)->GetLabel(), "Check Help Database");
        auto* remember = control<wxCheckBox>(dialog, MessageDialog::rememberBoxId);
        if (c.rememberLabel == nullptr) {
            EXPECT_EQ(remember, nullptr);
        } else {
            ASSERT_NE(remember, nullptr);
            EXPECT_EQ(remember->GetLabel(), c.rememberLabel);
            EXPECT_FALSE(remember->GetValue());
        }
        EXPECT_EQ(dialog.answer(), answerNone);
        EXPECT_FALSE(dialog.remember());
    }
}

TEST(MessageDialogTest, answerButtonsRunRightToLeftWithTheFirstAnswerDefault)
{
    MessageDialog dialog(nullptr, recordOf(questionKind, yesNoCancelButtons));
    auto* third = control<wxButton>(dialog, MessageDialog::thirdAnswerId);
    auto* second = control<wxButton>(dialog, MessageDialog::secondAnswerId);
    auto* first = control<wxButton>(dialog, MessageDialog::firstAnswerId);
    ASSERT_TRUE(third && second && first);
    EXPECT_EQ(third->GetLabel(), "Yes");
    EXPECT_EQ(second->GetLabel(), "No");
    EXPECT_EQ(first->GetLabel(), "Cancel");
    EXPECT_EQ(dialog.GetDefaultItem(), first);
    dialog.Layout();
    EXPECT_LT(third->GetPosition().x, second->GetPosition().x);
    EXPECT_LT(second->GetPosition().x, first->GetPosition().x);

    click(dialog, MessageDialog::secondAnswerId);
    EXPECT_EQ(dialog.answer(), answerNo);

    // An OK message has one answer button only.
    MessageDialog ok(nullptr, recordOf(informationKind, okButtons));
    EXPECT_EQ(control<wxButton>(ok, MessageDialog::secondAnswerId), nullptr);
    EXPECT_EQ(control<wxButton>(ok, MessageDialog::thirdAnswerId), nullptr);
    EXPECT_EQ(control<wxButton>(ok, MessageDialog::firstAnswerId)->GetLabel(), "OK");
}

TEST(MessageDialogTest, detailsToggleAndTheRememberBox)
{
    const MessageRecord record = recordOf(warningKind, okButtons);
    MessageDialog dialog(nullptr, record);
    auto* details = control<wxTextCtrl>(dialog, MessageDialog::detailsTextId);
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->IsShown());
    EXPECT_EQ(details->GetValue(), wxString(record.logText()));

    EXPECT_EQ(click(dialog, MessageDialog::detailsButtonId), "Details <<");
    EXPECT_TRUE(details->IsShown());
    EXPECT_EQ(click(dialog, MessageDialog::detailsButtonId), "Details >>");
    EXPECT_FALSE(details->IsShown());

    wxCommandEvent tick(wxEVT_CHECKBOX, MessageDialog::rememberBoxId);
    dialog.GetEventHandler()->ProcessEvent(tick);
    EXPECT_TRUE(dialog.remember());
    dialog.GetEventHandler()->ProcessEvent(tick);
    EXPECT_FALSE(dialog.remember());
}

TEST(MessageDialogTest, theHelpPageNamesVersionAndCode)
{
    EXPECT_EQ(MessageDialog::helpPageAddress(272000002),
              "https://www.pelloran.example/support/displayfaq.php?version=9.6&message=272000002");
}

TEST(MessageDialogTest, aModalRunIsAnsweredWithTheMouse)
{
    MessageDialog dialog(nullptr, recordOf(questionKind, yesNoButtons));
    bool clicked = false;
    wxTheApp->CallAfter([&] {
        pump(200);
        wxButton* yes = control<wxButton>(dialog, MessageDialog::secondAnswerId);
        wxUIActionSimulator simulator;
        const wxRect area = yes->GetScreenRect();
        simulator.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
        pump(50);
        simulator.MouseClick();
        clicked = true;
        pump(200);
        // A safety net: a click the display lost must not hang the run.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    dialog.showModal();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(dialog.answer(), answerYes);

    // Closing the window answers nothing.
    MessageDialog closed(nullptr, recordOf(questionKind, yesNoButtons));
    wxTheApp->CallAfter([&] { closed.Close(); });
    closed.showModal();
    EXPECT_EQ(closed.answer(), answerNone);
}
}

namespace
{
// Writes a picture of an error message with its details open when
// QV_SCREENSHOT_MESSAGE names a file (a look by eye; nothing is checked).
TEST(MessageDialogTest, screenshot)
{
    const char* target = std::getenv("QV_SCREENSHOT_MESSAGE");
    if (target == nullptr)
        GTEST_SKIP() << "QV_SCREENSHOT_MESSAGE not set";
    MessageDialog dialog(nullptr, recordOf(warningKind, okCancelButtons));
    click(dialog, MessageDialog::detailsButtonId);
    dialog.Show();
    pump(500);
    EXPECT_TRUE(qvtest::savePng(qvtest::grabScreen(dialog.GetScreenRect()), target));
}
}
