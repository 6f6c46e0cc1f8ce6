// Pictures of what the display shows, for pixel checks and for a person to
// look at.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <string>

namespace qvtest
{
// The screen's pixels inside the rectangle (screen coordinates).
inline wxImage grabScreen(const wxRect& area)
{
    wxBitmap bitmap(area.width, area.height, 24);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return bitmap.ConvertToImage();
}

// The whole screen.
inline wxImage grabScreen()
{
    return grabScreen(wxRect(wxPoint(0, 0), wxScreenDC().GetSize()));
}

// Writes the picture as a PNG file; false when it could not be written.
inline bool savePng(const wxImage& image, const std::string& path)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}
} // namespace qvtest
