#include "drawing/WindowBackBuffer.h"

#include <map>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

namespace
{
struct Buffer
{
    wxBitmap bitmap;
};

std::map<const wxWindow*, Buffer>& buffers()
{
    static std::map<const wxWindow*, Buffer> table;
    return table;
}

// The memory DC over a window's buffer: refreshes the window when the
// drawing ends.
class BufferDC : public wxMemoryDC
{
public:
    BufferDC(wxWindow* window, wxBitmap& bitmap) : wxMemoryDC(bitmap), mWindow(window) {}
    ~BufferDC() override
    {
        SelectObject(wxNullBitmap);
        if (WindowBackBuffer::hasBuffer(mWindow))
            mWindow->Refresh(false);
    }

private:
    wxWindow* mWindow;
};
} // namespace

namespace WindowBackBuffer
{
wxBitmap* forWindow(wxWindow* window)
{
    if (window == nullptr)
        return nullptr;
    const wxSize size = window->GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return nullptr;
    auto& table = buffers();
    auto it = table.find(window);
    if (it == table.end()) {
        it = table.emplace(window, Buffer{}).first;
        // The buffer goes with its window.
        window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window)
                release(window);
            event.Skip();
        });
    }
    wxBitmap& bitmap = it->second.bitmap;
    if (!bitmap.IsOk() || bitmap.GetWidth() != size.GetWidth() || bitmap.GetHeight() != size.GetHeight()) {
        bitmap = wxBitmap(size.GetWidth(), size.GetHeight(), 24);
        wxMemoryDC clear(bitmap);
        clear.SetBackground(*wxWHITE_BRUSH);
        clear.Clear();
        clear.SelectObject(wxNullBitmap);
    }
    return &bitmap;
}

bool hasBuffer(const wxWindow* window)
{
    return buffers().count(window) != 0;
}

bool blitTo(wxWindow* window, wxDC& paintDC)
{
    auto it = buffers().find(window);
    if (it == buffers().end() || !it->second.bitmap.IsOk())
        return false;
    paintDC.DrawBitmap(it->second.bitmap, 0, 0, false);
    return true;
}

void release(wxWindow* window)
{
    buffers().erase(window);
}

std::unique_ptr<wxDC> makeBufferDC(wxWindow* window)
{
    wxBitmap* bitmap = forWindow(window);
    if (bitmap == nullptr)
        return nullptr;
    return std::make_unique<BufferDC>(window, *bitmap);
}
} // namespace WindowBackBuffer
