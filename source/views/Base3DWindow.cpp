#include "views/Base3DWindow.h"

Base3DWindow::~Base3DWindow() = default;

void Base3DWindow::invalidate3D() { invalidate(); }
