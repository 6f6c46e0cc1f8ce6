#include "cad/LinePanel.h"

#include "error/NotBuilt.h"

LinePanel::LinePanel(attributesDlg&, Line&)
{
    QV_NOT_BUILT("LinePanel::LinePanel");
}

LinePanel::LinePanel(attributesDlg&, Edit&)
{
    QV_NOT_BUILT("LinePanel::LinePanel");
}

LinePanel::~LinePanel() = default;
