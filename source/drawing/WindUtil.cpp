#include "drawing/WindUtil.h"

#include "app/PrefMgr.h"
#include "drawing/drawingContext.h"

rgbColor WindUtil::toRGBColor()
{
    const rgbColor& background = PrefMgr::instance().color(drawingContext::prefBackgroundColor);
    return rgbColor(background.red, background.green, background.blue);
}
