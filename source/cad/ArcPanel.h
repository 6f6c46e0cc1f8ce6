// ArcPanel: the arc page of an object dialog (centre, radius, angles and
// end points of the selected arcs).
#pragma once

#include "dialogs/dialogPanel.h"

class attributesDlg;
class cirArc;
class Edit;

class ArcPanel : public dialogPanel
{
public:
    // The page for one arc of the dialog.
    ArcPanel(attributesDlg& dialog, cirArc& arc);
    // The page for the arcs of the edit's selection.
    ArcPanel(attributesDlg& dialog, Edit& edit);
    ~ArcPanel() override;
};
