// A loaded picture (texture, thumbnail, bitmap) and the image-path helpers
// that materials use. The image module provides them.
#pragma once

#include <memory>
#include <string>

#include "geometry/rgbColor.h"

class imageObj
{
public:
    virtual ~imageObj() = default;
    // Loads a picture file; null when it cannot be read.
    static std::shared_ptr<imageObj> load(const std::string& path);
};

// An existing file for a stored image path (the path itself when it exists,
// else a substitute found in the program's image folders), or the stored
// path when none is found.
std::string resolveImagePath(const std::string& path);
// A copy of the image tinted toward the colour.
std::shared_ptr<imageObj> tintImageToColor(const std::shared_ptr<imageObj>& image, const rgbColor& color);
