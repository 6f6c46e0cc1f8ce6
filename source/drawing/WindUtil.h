// Window utilities over the program's drawing settings.
#pragma once

#include "geometry/rgbColor.h"

class WindUtil
{
public:
    // The background colour of the drawing settings: the "Background
    // Color" preference as the preferences loaded it, which every view
    // draws on.
    static rgbColor toRGBColor();
};
