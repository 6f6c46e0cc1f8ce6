// A white bitmap with a memory DC selected into it, for tests that check
// the pixels the drawing code puts there.
#pragma once

#include <cstdlib>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace qvtest
{
class BitmapFixture : public ::testing::Test
{
protected:
    // A white w x h bitmap selected into dc.
    void makeCanvas(int width, int height)
    {
        bitmap = wxBitmap(width, height, 24);
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    void TearDown() override { dc.SelectObject(wxNullBitmap); }

    // What the bitmap holds now (the DC stays selected).
    wxImage snapshot()
    {
        dc.SelectObject(wxNullBitmap);
        wxImage image = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return image;
    }
    static bool near(const wxImage& image, int x, int y, int r, int g, int b, int tolerance = 60)
    {
        return std::abs(image.GetRed(x, y) - r) <= tolerance && std::abs(image.GetGreen(x, y) - g) <= tolerance &&
               std::abs(image.GetBlue(x, y) - b) <= tolerance;
    }
    static bool dark(const wxImage& image, int x, int y) { return near(image, x, y, 0, 0, 0, 99); }
    static bool white(const wxImage& image, int x, int y) { return near(image, x, y, 255, 255, 255, 24); }

    wxBitmap bitmap;
    wxMemoryDC dc;
};
} // namespace qvtest
