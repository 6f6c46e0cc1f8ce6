// LinePanel: the dialog page on which the user edits the geometry of the
// selected straight lines (length, angle, start and end points). It works on
// copies of the segments and writes them back when the dialog is accepted.
#pragma once

#include "dialogs/dialogPanel.h"

class attributesDlg;
class Edit;
class Line;

class LinePanel : public dialogPanel
{
public:
    // The page for one line of the dialog.
    LinePanel(attributesDlg& dialog, Line& line);
    // The page for the lines of the edit's selection.
    LinePanel(attributesDlg& dialog, Edit& edit);
    ~LinePanel() override;
};
