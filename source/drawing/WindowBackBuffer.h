// WindowBackBuffer: the bitmap that holds a window's whole picture. A
// window's client area cannot be drawn on reliably outside its paint event
// (GTK 3, Wayland), so the picture lives in a back buffer of the window's
// client size:
//
// - The paint handler calls paint(): the parts of the update area that the
//   buffer must show as they are (what drawing outside the paint event put
//   there and asked to be shown) are copied; every other part is first
//   rendered into the buffer by the window's renderer, then copied.
// - Drawing outside the paint event draws into the same buffer through
//   makeBufferDC(). When the buffer does not hold the whole picture yet
//   (new, or resized), the renderer completes it first, so the drawing lands
//   on the picture and not on white. When the drawing ends, the rectangle it
//   touched is refreshed, and the paint that follows shows it unchanged.
//
// A window without a renderer keeps the former behaviour: its buffer starts
// white and paint() copies it as it is.
//
// One buffer per window, made on first use and dropped when the window is
// destroyed. A buffer keeps its content while the client size stays the
// same; a new size gives a new white buffer that holds no picture.
#pragma once

#include <functional>
#include <memory>

class wxBitmap;
class wxDC;
class wxRect;
class wxRegion;
class wxWindow;

namespace WindowBackBuffer
{
// Draws the window's picture of a client area onto a DC (the DC is clipped
// to the area; drawing outside it is lost).
using Renderer = std::function<void(wxDC& dc, const wxRect& area)>;

// The window's buffer at its present client size (null for a null window
// or an empty client area).
wxBitmap* forWindow(wxWindow* window);
// Whether the window has a buffer now.
bool hasBuffer(const wxWindow* window);
// Installs the window's renderer (an empty one removes it).
void setRenderer(wxWindow* window, Renderer renderer);
// Whether the buffer holds the window's picture over the whole client area.
bool holdsWholePicture(const wxWindow* window);
// Marks an area (all of it for null) as out of date: the next paint renders
// it again even when drawing outside the paint event asked to show it.
void invalidate(wxWindow* window, const wxRect* area);

// The paint handler's part: brings the update area of the buffer up to date
// (see above) and copies it onto the paint DC at the same place. False when
// the window has no buffer and none can be made (null window, empty client
// area).
bool paint(wxWindow* window, wxDC& paintDC, const wxRect& updateArea);
// Copies the window's buffer as it is onto the paint DC at (0, 0); false
// when the window has no buffer.
bool blitTo(wxWindow* window, wxDC& paintDC);
// Drops the window's buffer and renderer.
void release(wxWindow* window);

// A memory DC drawing into the window's buffer, on the whole picture; when
// it is destroyed the buffer is released from the DC and the rectangle the
// drawing touched is refreshed. Null for a window without a buffer, and
// while another DC of the same window's buffer is alive (a bitmap can be
// selected into one memory DC at a time).
std::unique_ptr<wxDC> makeBufferDC(wxWindow* window);
} // namespace WindowBackBuffer
