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

int32_t imageObj::getWidth() const
{
    QV_NOT_BUILT("imageObj::getWidth");
}

int32_t imageObj::getHeight() const
{
    QV_NOT_BUILT("imageObj::getHeight");
}

bool isArchiveEntryPath(const std::string&)
{
    QV_NOT_BUILT("isArchiveEntryPath");
}

void drawImageInRect(drawingContext&, const DoubleRect&, const std::shared_ptr<imageObj>&, const std::string&, double)
{
    QV_NOT_BUILT("drawImageInRect");
}

imageObj* imageObj::fromDeviceRect(gdi::GdiDevice&, const gdi::Rect&)
{
    QV_NOT_BUILT("imageObj::fromDeviceRect");
}
