// The plan-style chooser "Create New Plan": picks the template a new plan
// is made from.
#pragma once

#include <string>

class VadreView;

class OpenPlanStyleDlg
{
public:
    // The metric choice starts as the preference "Metric"; the category is
    // preselected (compared in lower case).
    OpenPlanStyleDlg(VadreView* view, const std::string& category);

    // Runs the dialog; true when a template was chosen.
    bool runModal();
    // The chosen template's plan file (its metric form when metric units
    // were chosen).
    std::string getChosenPath() const;

private:
    VadreView* mView;
    std::string mCategory;
};
