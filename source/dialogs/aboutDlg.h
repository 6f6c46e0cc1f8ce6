// The about box: the program's title, version, build number and build
// date, the trademark notice and the web links of the product and its
// maker, on two pages.
#pragma once

#include <string>

class wxWindow;

class aboutDlg
{
public:
    explicit aboutDlg(wxWindow* owner);
    // Shows the box until the user closes it.
    int runModal();

    // The build date "Mmm dd yyyy" (the compiler's form) as "Month dd, yyyy";
    // an unknown month gives "Error" (after a report) in its place.
    static std::string buildDateText(const std::string& compileDate);
    // The texts of the two pages.
    static std::string trademarkText();
    static std::string moreInformationText();
    static std::string windowTitle();

private:
    wxWindow* mOwner;
};
