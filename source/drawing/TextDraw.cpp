#include "drawing/TextDraw.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/strconv.h>

#include "drawing/windContext.h"
#include "platform/TextEncoding.h"

namespace textDraw
{
std::string mapFaceName(const std::string& face)
{
    std::string lower(face);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "arial" || lower == "helvetica" || lower == "ms sans serif")
        return "Liberation Sans";
    if (lower == "times new roman" || lower == "times")
        return "Liberation Serif";
    if (lower == "courier new" || lower == "courier")
        return "Liberation Mono";
    return face;
}

wxString fromStored(const std::string& text)
{
    return fromStoredText(text);
}

uint32_t alignFlags(int32_t alignment, uint32_t current)
{
    switch (alignment) {
    case 1:
        return taBaseline | taCenter;
    case 2:
        return taBaseline | taRight;
    case 3:
        return current | taBaseline;
    default:
        return taBaseline | taLeft;
    }
}

Location topLeftFor(const Location& reference, double cx, double ascent, uint32_t align, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    // Along the text and up from its baseline, on a y-down device.
    const Location along(std::cos(a), -std::sin(a));
    const Location up(-std::sin(a), -std::cos(a));
    double shift = 0.0;
    if ((align & taCenter) == taCenter)
        shift = -cx / 2.0;
    else if ((align & taRight) != 0)
        shift = -cx;
    return Location(reference.x + shift * along.x + ascent * up.x, reference.y + shift * along.y + ascent * up.y);
}
} // namespace textDraw

void windContext::drawText(const Location& position, const std::string& text, int32_t alignment, uint32_t /*flags*/)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr || text.empty())
        return;
    const gdi::Font* current = device->currentFont();
    if (current == nullptr)
        return;
    const gdi::LogFont& lf = current->logFont;
    const int size = std::clamp(lf.height < 0 ? -lf.height : lf.height, 1, 1000);
    wxDC* dc = device->getWxDC();
    wxString shown;

    // Device extent: measured on a drawing device, estimated on a log.
    double cx = 0.6 * size * static_cast<double>(text.size());
    double cy = size;
    double ascent = 0.8 * size;
    if (dc != nullptr) {
        wxCoord w = 0;
        wxCoord h = 0;
        wxCoord descent = 0;
        // Fonts are made only for devices with pixels (a display is needed).
        const wxFont font(wxFontInfo(wxSize(0, size))
                              .FaceName(textDraw::mapFaceName(lf.face()))
                              .Bold(lf.weight >= 700)
                              .Italic(lf.italic != 0)
                              .Underlined(lf.underline != 0)
                              .Strikethrough(lf.strikeOut != 0));
        shown = textDraw::fromStored(text);
        dc->SetFont(font);
        dc->GetTextExtent(shown, &w, &h, &descent);
        cx = w;
        cy = h;
        ascent = h - descent;
    }

    const Location ref = modelToDevice(position);
    const int32_t e = lf.escapement;
    double hx = 0.0;
    double hy = 0.0;
    if (e == 900 || e == 2700 || e == -900 || e == -2700) {
        hx = cy;
        hy = cx;
    } else if (e == 0 || e == 1800 || e == -1800) {
        hx = cx;
        hy = cy;
    } else {
        hx = hy = std::round(std::sqrt(cy * cy + cx * cx));
    }
    const DoubleRect& clip = getClipBounds();
    if (ref.x + hx < clip.left || ref.x - hx > clip.right || ref.y + hy < clip.top || ref.y - hy > clip.bottom)
        return;

    const uint32_t previous = device->getTextAlign();
    const uint32_t align = textDraw::alignFlags(alignment, previous);
    device->setTextAlign(align);
    const double degrees = e / 10.0;
    if (dc == nullptr) {
        device->moveTo(static_cast<int32_t>(std::lround(ref.x)), static_cast<int32_t>(std::lround(ref.y)));
        device->textOut(static_cast<int32_t>(std::lround(ref.x)), static_cast<int32_t>(std::lround(ref.y)), text);
    } else {
        gdi::Point p{static_cast<int32_t>(std::lround(ref.x)), static_cast<int32_t>(std::lround(ref.y))};
        // Logical units: the wxDC applies the device origin.
        device->moveTo(p.x, p.y);
        const Location topLeft =
            textDraw::topLeftFor(Location(p.x, p.y), cx, ascent, align, degrees);
        const gdi::ColorRef tc = device->getTextColor();
        dc->SetTextForeground(wxColour(gdi::redOf(tc), gdi::greenOf(tc), gdi::blueOf(tc)));
        if (device->getBkMode() == gdi::bkOpaque) {
            const gdi::ColorRef bc = device->getBkColor();
            dc->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            dc->SetTextBackground(wxColour(gdi::redOf(bc), gdi::greenOf(bc), gdi::blueOf(bc)));
        } else {
            dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        }
        const int x = static_cast<int>(std::lround(topLeft.x));
        const int y = static_cast<int>(std::lround(topLeft.y));
        if (e != 0)
            dc->DrawRotatedText(shown, x, y, degrees);
        else
            dc->DrawText(shown, x, y);
    }
    device->setTextAlign(previous);
}
