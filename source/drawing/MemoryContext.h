// MemoryContext: a window context that draws into a bitmap of an area of
// another context's device. Drawing keeps the other context's device
// coordinates (the bitmap's origin is the area's top-left corner). When no
// bitmap can be made the context draws straight into the other device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/windContext.h"

class wxBitmap;
class wxMemoryDC;

class MemoryContext : public windContext
{
public:
    // Largest side and pixel count of a bitmap.
    static constexpr int32_t maxSide = 16384;
    static constexpr int64_t maxPixels = 64LL * 1024 * 1024;

    // The area in the other context's device coordinates. Without
    // createBitmap (or when the bitmap cannot be made) the context draws
    // into the other context's device. copyBackground fills the new bitmap
    // from the other device's area, else it starts white.
    MemoryContext(const windContext& other, const gdi::Rect& area, bool createBitmap, bool copyBackground);
    MemoryContext(const MemoryContext&) = delete;
    MemoryContext& operator=(const MemoryContext&) = delete;
    ~MemoryContext() override;

    bool isValid() const override;
    gdi::GdiDevice* getHDC() const override;
    DCHolder getDCHolder() const override;

    const gdi::Rect& getArea() const { return area; }
    int32_t width() const { return area.right - area.left; }
    int32_t height() const { return area.bottom - area.top; }
    void clearToWhite();
    void clearToBlack();
    // The bitmap; the context no longer draws into it (isValid turns false).
    std::unique_ptr<wxBitmap> takeBitmap();
    // The pixels as a 32-bit device-independent bitmap: rows bottom-up,
    // bytes blue, green, red, alpha (0 for a bitmap without alpha).
    bool readPixels(std::vector<uint8_t>& out);
    // Makes pixels of the transparent colour fully transparent, those of
    // the opaque colour opaque and the rest the opacity (premultiplied).
    bool prepareAlpha(const rgbColor& transparent, const rgbColor& opaque, uint8_t opacity);
    // The pixel step of prepareAlpha on BGRA bytes.
    static void alphaPixels(uint8_t* bgra, size_t count, const rgbColor& transparent, const rgbColor& opaque,
                            uint8_t opacity);

protected:
    // The target's device (whose area is buffered).
    DCHolder targetDC;
    std::unique_ptr<wxBitmap> bitmap;
    wxMemoryDC* memoryWxDC = nullptr;
    DCHolder memoryDC;
    gdi::Rect area;

private:
    void fill(bool white);
    bool bitmapPixels(std::vector<uint8_t>& out);
};
