// WindowBackBuffer: the bitmap that drawing made outside a window's paint
// event goes to. A window's client area cannot be drawn on reliably
// outside its paint event (GTK 3, Wayland), so such drawing goes into a
// back buffer of the window's client size, the window is refreshed, and
// its paint handler copies the buffer onto the screen (blitTo).
//
// One buffer per window, made on first use and dropped when the window is
// destroyed. A buffer keeps its content while the client size stays the
// same; a new size gives a new white buffer.
#pragma once

#include <memory>

class wxBitmap;
class wxDC;
class wxWindow;

namespace WindowBackBuffer
{
// The window's buffer at its present client size (null for a null window
// or an empty client area).
wxBitmap* forWindow(wxWindow* window);
// Whether the window has a buffer now.
bool hasBuffer(const wxWindow* window);
// Copies the window's buffer onto the paint DC at (0, 0); false when the
// window has no buffer.
bool blitTo(wxWindow* window, wxDC& paintDC);
// Drops the window's buffer.
void release(wxWindow* window);

// A memory DC drawing into the window's buffer; when it is destroyed the
// buffer is released from the DC and the window is refreshed.
std::unique_ptr<wxDC> makeBufferDC(wxWindow* window);
} // namespace WindowBackBuffer
