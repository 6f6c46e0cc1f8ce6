// A loaded picture (texture, thumbnail, bitmap) and the image-path helpers
// that materials use. The image module provides them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/rgbColor.h"

class drawingContext;
struct DoubleRect;
namespace gdi
{
class GdiDevice;
struct Rect;
} // namespace gdi

class imageObj
{
public:
    virtual ~imageObj() = default;
    // Loads a picture file; null when it cannot be read.
    static std::shared_ptr<imageObj> load(const std::string& path);
    // A new picture of the pixels of a device rectangle; null when the
    // device cannot give them.
    static imageObj* fromDeviceRect(gdi::GdiDevice& device, const gdi::Rect& rect);
    // The picture's size in pixels.
    virtual int32_t getWidth() const;
    virtual int32_t getHeight() const;
};

// True when the path names an entry of an archive rather than a file.
bool isArchiveEntryPath(const std::string& path);

// Draws a picture into a device rectangle: the button-face background, the
// picture rotated by the angle (degrees), or the text centred on one line
// when there is no picture, and a black frame round the rectangle.
void drawImageInRect(drawingContext& ctx, const DoubleRect& rect, const std::shared_ptr<imageObj>& image,
                     const std::string& text, double degrees);

// An existing file for a stored image path (the path itself when it exists,
// else a substitute found in the program's image folders), or the stored
// path when none is found.
std::string resolveImagePath(const std::string& path);
// A copy of the image tinted toward the colour.
std::shared_ptr<imageObj> tintImageToColor(const std::shared_ptr<imageObj>& image, const rgbColor& color);
