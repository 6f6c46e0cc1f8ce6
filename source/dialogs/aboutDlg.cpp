#include "dialogs/aboutDlg.h"

#include <algorithm>

#include <boost/format.hpp>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/AppServices.h"
#include "app/ResourceStrings.h"
#include "error/MessagingSystem.h"
#include "platform/TextEncoding.h"

namespace
{
constexpr int kProgramNameString = 10;
constexpr int kTabTitlesString = 2098;
constexpr int kFirstMonthString = 2801;
constexpr int kTrademarkString = 8817;
constexpr int kMoreInformationString = 8818;
constexpr int kProductSiteString = 2766;
constexpr int kMakerSiteString = 2767;
constexpr int32_t kBadBuildDateTrace = 314007832;

std::string withProgramName(int stringId)
{
    std::string text = getResString(stringId);
    try {
        boost::format format(text);
        format.exceptions(boost::io::no_error_bits);
        return (format % getResString(kProgramNameString)).str();
    } catch (const std::exception&) {
        return text;
    }
}

wxHyperlinkCtrl* makeLink(wxWindow* parent, int stringId)
{
    const wxString address = fromStoredText(getResString(stringId));
    return new wxHyperlinkCtrl(parent, wxID_ANY, address, address);
}
} // namespace

aboutDlg::aboutDlg(wxWindow* owner) : mOwner(owner) {}

std::string aboutDlg::buildDateText(const std::string& compileDate)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string month = "Error";
    std::string day;
    std::string year;
    for (int i = 0; i < 12; ++i) {
        const size_t at = compileDate.find(kMonths[i]);
        if (at == std::string::npos)
            continue;
        month = getResString(kFirstMonthString + i);
        day = compileDate.substr(std::min(compileDate.size(), at + 4), 2);
        year = compileDate.substr(std::min(compileDate.size(), at + 7), 4);
        break;
    }
    if (month == "Error") {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, informationKind, kBadBuildDateTrace);
        // The day and year stand after the first two blanks.
        const size_t first = compileDate.find(' ');
        if (first != std::string::npos) {
            day = compileDate.substr(first + 1, 2);
            if (first + 4 < compileDate.size())
                year = compileDate.substr(first + 4, 4);
        }
    }
    // The compiler writes a one-digit day with a leading blank.
    if (!day.empty() && day.front() == ' ')
        day.erase(0, 1);
    return month + " " + day + ", " + year;
}

std::string aboutDlg::trademarkText() { return withProgramName(kTrademarkString); }

std::string aboutDlg::moreInformationText() { return withProgramName(kMoreInformationString); }

std::string aboutDlg::windowTitle() { return "About " + getResString(kProgramNameString); }

int aboutDlg::runModal()
{
    const std::string tabs[2] = {getStringListItem(kTabTitlesString, 0, ','),
                                 getStringListItem(kTabTitlesString, 1, ',')};

    wxDialog dialog(mOwner, wxID_ANY, fromStoredText(windowTitle()));
    auto* pages = new wxNotebook(&dialog, wxID_ANY);

    auto* about = new wxPanel(pages);
    auto* aboutSizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(about, wxID_ANY, fromStoredText(getApplicationTitle(true)));
    wxFont bold = title->GetFont();
    bold.MakeBold();
    title->SetFont(bold);
    aboutSizer->Add(title, 0, wxALL, 10);
    aboutSizer->Add(new wxStaticText(about, wxID_ANY, fromStoredText(getBuildText())), 0, wxLEFT | wxRIGHT, 10);
    aboutSizer->Add(new wxStaticText(about, wxID_ANY, fromStoredText(buildDateText(__DATE__))), 0, wxALL, 10);
    aboutSizer->Add(new wxStaticText(about, wxID_ANY, fromStoredText(trademarkText())), 0, wxALL, 10);
    about->SetSizer(aboutSizer);
    pages->AddPage(about, fromStoredText(tabs[0]));

    auto* more = new wxPanel(pages);
    auto* moreSizer = new wxBoxSizer(wxVERTICAL);
    moreSizer->Add(new wxStaticText(more, wxID_ANY, fromStoredText(moreInformationText())), 0, wxALL, 10);
    moreSizer->Add(makeLink(more, kProductSiteString), 0, wxLEFT | wxRIGHT, 10);
    moreSizer->Add(makeLink(more, kMakerSiteString), 0, wxALL, 10);
    more->SetSizer(moreSizer);
    pages->AddPage(more, fromStoredText(tabs[1]));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pages, 1, wxEXPAND | wxALL, 8);
    // One visible button closes the box.
    sizer->Add(new wxButton(&dialog, wxID_CANCEL, "OK"), 0, wxALIGN_RIGHT | wxALL, 8);
    dialog.SetSizerAndFit(sizer);
    dialog.CentreOnParent();
    return dialog.ShowModal();
}
