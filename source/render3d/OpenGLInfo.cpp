#include "render3d/OpenGLInfo.h"

#include "error/NotBuilt.h"

std::optional<OpenGLProbe> getOpenGLInfo() { QV_NOT_BUILT("getOpenGLInfo"); }
