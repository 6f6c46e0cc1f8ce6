#include "cad/ArcPanel.h"

#include "error/NotBuilt.h"

ArcPanel::ArcPanel(attributesDlg&, cirArc&)
{
    QV_NOT_BUILT("ArcPanel::ArcPanel");
}

ArcPanel::ArcPanel(attributesDlg&, Edit&)
{
    QV_NOT_BUILT("ArcPanel::ArcPanel");
}

ArcPanel::~ArcPanel() = default;
