#include "drawing/MemoryContext.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "error/MessagingSystem.h"

MemoryContext::MemoryContext(const windContext& other, const gdi::Rect& rect, bool createBitmap,
                             bool copyBackground)
    : windContext(other), targetDC(other.getDCHolder()), area(rect)
{
    if (!createBitmap)
        return;
    const int64_t w = static_cast<int64_t>(rect.right) - rect.left;
    const int64_t h = static_cast<int64_t>(rect.bottom) - rect.top;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide || w * h > maxPixels)
        return;
    auto made = std::make_unique<wxBitmap>(static_cast<int>(w), static_cast<int>(h), 24);
    if (!made->IsOk())
        return;
    wxDC* targetWx = targetDC ? targetDC->getWxDC() : nullptr;
    auto* mdc = targetWx != nullptr ? new wxMemoryDC(targetWx) : new wxMemoryDC();
    mdc->SelectObject(*made);
    if (!mdc->IsOk()) {
        delete mdc;
        return;
    }
    bitmap = std::move(made);
    memoryWxDC = mdc;
    memoryDC = makeHolder(mdc, true);
    // Keep the target's drawing state: background colour and mode.
    if (targetDC) {
        memoryDC->setBkColor(targetDC->getBkColor());
        memoryDC->setBkMode(targetDC->getBkMode());
        memoryDC->setTextColor(targetDC->getTextColor());
    }
    if (copyBackground && targetWx != nullptr) {
        // Blit takes logical units on both sides.
        mdc->Blit(0, 0, static_cast<int>(w), static_cast<int>(h), targetWx, rect.left, rect.top);
    } else {
        fill(true);
    }
    memoryDC->setViewportOrg(-rect.left, -rect.top);
}

MemoryContext::~MemoryContext()
{
    setLayerSelectCache(nullptr);
    penStack.reset();
    if (memoryWxDC != nullptr)
        memoryWxDC->SelectObject(wxNullBitmap);
    memoryDC.reset();
    memoryWxDC = nullptr;
    bitmap.reset();
    targetDC.reset();
}

bool MemoryContext::isValid() const { return memoryDC != nullptr && memoryWxDC != nullptr; }

gdi::GdiDevice* MemoryContext::getHDC() const { return memoryDC ? memoryDC.get() : windContext::getHDC(); }

windContext::DCHolder MemoryContext::getDCHolder() const { return memoryDC ? memoryDC : windContext::getDCHolder(); }

void MemoryContext::fill(bool white)
{
    if (memoryWxDC == nullptr)
        return;
    // The whole bitmap, whatever the device origin.
    const wxPoint origin = memoryWxDC->GetDeviceOrigin();
    memoryWxDC->SetDeviceOrigin(0, 0);
    memoryWxDC->SetPen(*wxTRANSPARENT_PEN);
    memoryWxDC->SetBrush(white ? *wxWHITE_BRUSH : *wxBLACK_BRUSH);
    memoryWxDC->DrawRectangle(0, 0, width(), height());
    memoryWxDC->SetDeviceOrigin(origin.x, origin.y);
    // The device keeps its own pen and brush: put them back on the wxDC.
    if (memoryDC) {
        if (gdi::Object* pen = memoryDC->currentPen())
            memoryDC->selectObject(memoryDC->selectObject(pen));
        if (gdi::Object* brush = memoryDC->currentBrush())
            memoryDC->selectObject(memoryDC->selectObject(brush));
    }
}

void MemoryContext::clearToWhite() { fill(true); }
void MemoryContext::clearToBlack() { fill(false); }

std::unique_ptr<wxBitmap> MemoryContext::takeBitmap()
{
    if (memoryWxDC != nullptr)
        memoryWxDC->SelectObject(wxNullBitmap);
    memoryDC.reset();
    memoryWxDC = nullptr;
    return std::move(bitmap);
}

bool MemoryContext::bitmapPixels(std::vector<uint8_t>& out)
{
    if (!isValid() || !bitmap)
        return false;
    memoryWxDC->SelectObject(wxNullBitmap);
    const wxImage image = bitmap->ConvertToImage();
    memoryWxDC->SelectObject(*bitmap);
    if (!image.IsOk())
        return false;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    out.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    for (int y = 0; y < h; ++y) {
        // Bottom-up rows.
        uint8_t* row = out.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            row[x * 4 + 0] = rgb[i * 3 + 2];
            row[x * 4 + 1] = rgb[i * 3 + 1];
            row[x * 4 + 2] = rgb[i * 3 + 0];
            row[x * 4 + 3] = alpha != nullptr ? alpha[i] : 0;
        }
    }
    return true;
}

bool MemoryContext::readPixels(std::vector<uint8_t>& out) { return bitmapPixels(out); }

void MemoryContext::alphaPixels(uint8_t* bgra, size_t count, const rgbColor& transparent, const rgbColor& opaque,
                                uint8_t opacity)
{
    const auto n = static_cast<int64_t>(count);
#pragma omp parallel for schedule(static)
    for (int64_t i = 0; i < n; ++i) {
        uint8_t* p = bgra + i * 4;
        const uint8_t b = p[0];
        const uint8_t g = p[1];
        const uint8_t r = p[2];
        if (p[3] == 0 && r == transparent.red && g == transparent.green && b == transparent.blue) {
            p[0] = p[1] = p[2] = p[3] = 0;
        } else if (r == opaque.red && g == opaque.green && b == opaque.blue) {
            p[3] = 255;
        } else {
            p[0] = static_cast<uint8_t>((b * opacity) / 256);
            p[1] = static_cast<uint8_t>((g * opacity) / 256);
            p[2] = static_cast<uint8_t>((r * opacity) / 256);
            p[3] = opacity;
        }
    }
}

bool MemoryContext::prepareAlpha(const rgbColor& transparent, const rgbColor& opaque, uint8_t opacity)
{
    std::vector<uint8_t> pixels;
    if (!bitmapPixels(pixels))
        return false;
    alphaPixels(pixels.data(), pixels.size() / 4, transparent, opaque, opacity);
    const int w = width();
    const int h = height();
    wxImage image(w, h);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            rgb[i * 3 + 0] = row[x * 4 + 2];
            rgb[i * 3 + 1] = row[x * 4 + 1];
            rgb[i * 3 + 2] = row[x * 4 + 0];
            alpha[i] = row[x * 4 + 3];
        }
    }
    auto replaced = std::make_unique<wxBitmap>(image, 32);
    if (!replaced->IsOk())
        return false;
    memoryWxDC->SelectObject(wxNullBitmap);
    bitmap = std::move(replaced);
    memoryWxDC->SelectObject(*bitmap);
    // Selecting a bitmap resets the wxDC's pen and brush: reapply the device's.
    if (gdi::Object* pen = memoryDC->currentPen())
        memoryDC->selectObject(memoryDC->selectObject(pen));
    if (gdi::Object* brush = memoryDC->currentBrush())
        memoryDC->selectObject(memoryDC->selectObject(brush));
    return true;
}
