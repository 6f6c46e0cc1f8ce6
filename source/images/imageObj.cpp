#include "images/imageObj.h"

#include "error/NotBuilt.h"

std::shared_ptr<imageObj> imageObj::load(const std::string&)
{
    QV_NOT_BUILT("imageObj::load");
}

std::string resolveImagePath(const std::string&)
{
    QV_NOT_BUILT("resolveImagePath");
}

std::shared_ptr<imageObj> tintImageToColor(const std::shared_ptr<imageObj>&, const rgbColor&)
{
    QV_NOT_BUILT("tintImageToColor");
}
