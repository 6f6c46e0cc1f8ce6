// The 3D view window: shows a view document (a scene of the plan) through
// its view. A rendering window derives from it.
#pragma once

#include "views/basePlanWindow.h"

class Base3DWindow : public basePlanWindow
{
public:
    using basePlanWindow::basePlanWindow;
    ~Base3DWindow() override;

    bool is3DWindow() const override { return true; }
    bool isPlain3DWindow() const override { return true; }
    // A 3D window repaints its whole client area.
    void invalidate3D() override;
};
