// WindowBackBuffer: the bitmap that holds a window's whole picture. A
// window's client area cannot be drawn on reliably outside its paint event
// (GTK 3, Wayland), so the picture lives in a back buffer of the window's
// client size, and the screen only ever shows copies of it:
//
// - The paint handler calls paint(): the part of the update area whose
//   picture is missing or out of date is first rendered into the buffer by
//   the window's renderer; then the whole update area is copied.
// - Drawing outside the paint event draws into the same buffer through
//   makeBufferDC(). When the buffer does not hold the whole picture yet
//   (new, resized or marked out of date), the renderer completes it first,
//   so the drawing lands on the picture and not on white. When the drawing
//   ends, the rectangle it touched is refreshed, and the paint that follows
//   copies it as it is.
// - What was drawn outside the paint event stays in the buffer (exposing
//   the window again shows it) until its area is marked out of date with
//   invalidate(); the next paint of that area renders the picture again.
//
// A window without a renderer keeps a buffer that starts white and that
// paint() copies as it is.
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
// Marks an area (all of it for null) as out of date: the next paint of it
// renders the picture again, over anything drawn outside the paint event.
void invalidate(wxWindow* window, const wxRect* area);

// The paint handler's part: renders what is out of date in the update area
// of the buffer and copies the area onto the paint DC at the same place.
// While a drawing outside the paint event holds the buffer, the area is
// copied as it is and rendered once that drawing ends. False when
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
