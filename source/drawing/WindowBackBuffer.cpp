#include "drawing/WindowBackBuffer.h"

#include <algorithm>
#include <map>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/region.h>
#include <wx/window.h>

namespace
{
// Device pixels added around the box of what a drawing touched: the box
// holds the points drawn, and wide pens and text reach beyond them.
constexpr int touchedMargin = 16;

struct Buffer
{
    wxBitmap bitmap;
    WindowBackBuffer::Renderer renderer;
    // Where the bitmap holds the window's picture, up to date (with what
    // drawing outside the paint event put on it).
    wxRegion pictured;
    // What a paint copied while the buffer was taken and could not render.
    wxRegion deferred;
    // The memory DC that has the bitmap selected now (one at a time).
    wxMemoryDC* taken = nullptr;
    // Where the renderer draws before its part is copied into the bitmap.
    wxBitmap scratch;
};

std::map<const wxWindow*, Buffer>& buffers()
{
    static std::map<const wxWindow*, Buffer> table;
    return table;
}

Buffer* find(const wxWindow* window)
{
    auto it = buffers().find(window);
    return it != buffers().end() ? &it->second : nullptr;
}

// The window's entry, made on first use; it goes with its window.
Buffer& entryFor(wxWindow* window)
{
    auto& table = buffers();
    auto it = table.find(window);
    if (it == table.end()) {
        it = table.emplace(window, Buffer{}).first;
        window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window)
                WindowBackBuffer::release(window);
            event.Skip();
        });
    }
    return it->second;
}

wxRect clientRect(const wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    return wxRect(0, 0, size.GetWidth(), size.GetHeight());
}

// Marks the buffer taken by a DC for a scope.
class Taking
{
public:
    Taking(Buffer& buffer, wxMemoryDC* dc) : mBuffer(buffer), mPrevious(buffer.taken) { buffer.taken = dc; }
    ~Taking() { mBuffer.taken = mPrevious; }
    Taking(const Taking&) = delete;
    Taking& operator=(const Taking&) = delete;

private:
    Buffer& mBuffer;
    wxMemoryDC* mPrevious;
};

// Renders the picture of the area into the buffer through the DC that has
// it selected: each rectangle of the area is cleared to the window's
// background and drawn by the renderer. The renderer draws on a scratch
// bitmap of the buffer's size and only its rectangle is copied: a renderer
// may set its own clipping on the DC it is given, and must not overwrite
// the rest of the buffer (drawing made there outside a paint event stays).
void renderArea(wxWindow* window, Buffer& buffer, wxDC& dc, const wxRegion& area)
{
    if (!buffer.renderer || area.IsEmpty())
        return;
    const wxBitmap& target = buffer.bitmap;
    if (!buffer.scratch.IsOk() || buffer.scratch.GetWidth() != target.GetWidth() ||
        buffer.scratch.GetHeight() != target.GetHeight())
        buffer.scratch = wxBitmap(target.GetWidth(), target.GetHeight(), 24);
    const wxBrush background(window->GetBackgroundColour());
    for (wxRegionIterator part(area); part; ++part) {
        const wxRect rect = part.GetRect();
        {
            wxMemoryDC scratch(buffer.scratch);
            scratch.SetClippingRegion(rect);
            scratch.SetPen(*wxTRANSPARENT_PEN);
            scratch.SetBrush(background);
            scratch.DrawRectangle(rect);
            buffer.renderer(scratch, rect);
            scratch.DestroyClippingRegion();
            scratch.SetDeviceOrigin(0, 0);
            scratch.SetLogicalOrigin(0, 0);
            scratch.SetUserScale(1.0, 1.0);
            dc.Blit(rect.x, rect.y, rect.width, rect.height, &scratch, rect.x, rect.y);
            scratch.SelectObject(wxNullBitmap);
        }
    }
    buffer.pictured.Union(area);
}

// The memory DC over a window's buffer for drawing outside the paint event:
// shows what it touched when the drawing ends.
class BufferDC : public wxMemoryDC
{
public:
    BufferDC(wxWindow* window, wxBitmap& bitmap) : wxMemoryDC(bitmap), mWindow(window) {}
    ~BufferDC() override
    {
        wxRect touched;
        const bool drew = !(MinX() == 0 && MaxX() == 0 && MinY() == 0 && MaxY() == 0);
        if (drew) {
            const int left = LogicalToDeviceX(MinX());
            const int right = LogicalToDeviceX(MaxX());
            const int top = LogicalToDeviceY(MinY());
            const int bottom = LogicalToDeviceY(MaxY());
            touched = wxRect(wxPoint(std::min(left, right), std::min(top, bottom)),
                             wxPoint(std::max(left, right), std::max(top, bottom)));
            touched.Inflate(touchedMargin);
        }
        SelectObject(wxNullBitmap);
        Buffer* buffer = find(mWindow);
        if (buffer == nullptr)
            return;
        if (buffer->taken == this)
            buffer->taken = nullptr;
        touched.Intersect(clientRect(mWindow));
        if (!touched.IsEmpty())
            mWindow->Refresh(false, &touched);
        if (!buffer->deferred.IsEmpty()) {
            const wxRect again = buffer->deferred.GetBox();
            buffer->deferred.Clear();
            mWindow->Refresh(false, &again);
        }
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
    Buffer& buffer = entryFor(window);
    wxBitmap& bitmap = buffer.bitmap;
    if (buffer.taken == nullptr &&
        (!bitmap.IsOk() || bitmap.GetWidth() != size.GetWidth() || bitmap.GetHeight() != size.GetHeight())) {
        bitmap = wxBitmap(size.GetWidth(), size.GetHeight(), 24);
        wxMemoryDC clear(bitmap);
        clear.SetBackground(*wxWHITE_BRUSH);
        clear.Clear();
        clear.SelectObject(wxNullBitmap);
        buffer.pictured.Clear();
        buffer.deferred.Clear();
    }
    return bitmap.IsOk() ? &bitmap : nullptr;
}

bool hasBuffer(const wxWindow* window)
{
    const Buffer* buffer = find(window);
    return buffer != nullptr && buffer->bitmap.IsOk();
}

void setRenderer(wxWindow* window, Renderer renderer)
{
    if (window == nullptr)
        return;
    if (!renderer && find(window) == nullptr)
        return;
    entryFor(window).renderer = std::move(renderer);
}

bool holdsWholePicture(const wxWindow* window)
{
    const Buffer* buffer = find(window);
    if (buffer == nullptr || !buffer->bitmap.IsOk())
        return false;
    wxRegion missing(clientRect(window));
    missing.Subtract(buffer->pictured);
    return missing.IsEmpty();
}

void invalidate(wxWindow* window, const wxRect* area)
{
    Buffer* buffer = find(window);
    if (buffer == nullptr)
        return;
    if (area == nullptr)
        buffer->pictured.Clear();
    else
        buffer->pictured.Subtract(*area);
}

bool paint(wxWindow* window, wxDC& paintDC, const wxRect& updateArea)
{
    wxBitmap* bitmap = forWindow(window);
    if (bitmap == nullptr)
        return false;
    Buffer& buffer = *find(window);
    wxRect area = updateArea;
    area.Intersect(clientRect(window));
    if (area.IsEmpty())
        return true;

    // What must be rendered: the part of the update area whose picture is
    // missing or out of date.
    wxRegion render(area);
    if (buffer.renderer)
        render.Subtract(buffer.pictured);
    else
        render.Clear();

    if (buffer.taken != nullptr) {
        // Drawing outside the paint event holds the buffer: show what it
        // has and render the rest when that drawing ends.
        paintDC.Blit(area.x, area.y, area.width, area.height, buffer.taken, area.x, area.y);
        buffer.deferred.Union(render);
    } else {
        if (!render.IsEmpty()) {
            wxMemoryDC memory(*bitmap);
            Taking taking(buffer, &memory);
            renderArea(window, buffer, memory, render);
            memory.SelectObject(wxNullBitmap);
        }
        // The copy goes through a DC of its own: the renderer's drawing may
        // leave state (origin, scale, clipping) on the DC it drew with.
        wxMemoryDC source(*bitmap);
        paintDC.Blit(area.x, area.y, area.width, area.height, &source, area.x, area.y);
        source.SelectObject(wxNullBitmap);
    }
    return true;
}

bool blitTo(wxWindow* window, wxDC& paintDC)
{
    Buffer* buffer = find(window);
    if (buffer == nullptr || !buffer->bitmap.IsOk())
        return false;
    if (buffer->taken != nullptr) {
        paintDC.Blit(0, 0, buffer->bitmap.GetWidth(), buffer->bitmap.GetHeight(), buffer->taken, 0, 0);
        return true;
    }
    paintDC.DrawBitmap(buffer->bitmap, 0, 0, false);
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
    Buffer& buffer = *find(window);
    if (buffer.taken != nullptr)
        return nullptr;
    auto dc = std::make_unique<BufferDC>(window, *bitmap);
    if (buffer.renderer) {
        // The drawing goes onto the whole picture.
        wxRegion missing(clientRect(window));
        missing.Subtract(buffer.pictured);
        Taking taking(buffer, dc.get());
        renderArea(window, buffer, *dc, missing);
    }
    dc->ResetBoundingBox();
    buffer.taken = dc.get();
    return dc;
}
} // namespace WindowBackBuffer
