#include "images/PictureFiles.h"

#include "error/NotBuilt.h"

std::string findImageFile(const std::string&, bool)
{
    QV_NOT_BUILT("findImageFile");
}
