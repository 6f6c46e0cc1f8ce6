#include "platform/GdiDevice.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>

namespace gdi
{

namespace
{
// Every live device, for the question whether an object is still selected.
// Drawing happens on the user-interface thread only.
std::vector<const GdiDevice*>& liveDevices()
{
    static std::vector<const GdiDevice*> devices;
    return devices;
}

template <typename T> T* stock(T* object)
{
    object->markStock();
    return object;
}

wxColour toWx(ColorRef c) { return wxColour(redOf(c), greenOf(c), blueOf(c)); }

// Region coordinates are bounded so that wx never sees absurd sizes.
constexpr int32_t coordinateLimit = 1 << 24;
int32_t bounded(int32_t v) { return std::clamp(v, -coordinateLimit, coordinateLimit); }
} // namespace

std::string LogFont::face() const
{
    size_t n = 0;
    while (n < sizeof(faceName) && faceName[n] != '\0')
        ++n;
    return std::string(faceName, std::min<size_t>(n, 31));
}

void LogFont::setFace(const std::string& name)
{
    std::memset(faceName, 0, sizeof(faceName));
    std::memcpy(faceName, name.data(), std::min<size_t>(name.size(), 31));
}

bool Object::isSelected() const
{
    for (const GdiDevice* device : liveDevices())
        if (device->holds(this))
            return true;
    return false;
}

Pen* createPen(int32_t style, int32_t width, ColorRef colour) { return new Pen(LogPen{style, width, colour}); }
Pen* createPenIndirect(const LogPen& pen) { return new Pen(pen); }
Brush* createSolidBrush(ColorRef colour) { return new Brush(colour & 0xFFFFFF, false); }

Font* createFontIndirect(const LogFont& font)
{
    if (font.face().empty() || font.height > 16384 || font.height < -16384)
        return nullptr;
    return new Font(font);
}

Region* createPolygonRgn(const Point* points, int32_t count, int32_t fillMode)
{
    if (points == nullptr || count < 3)
        return nullptr;
    std::vector<wxPoint> pts;
    pts.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        pts.emplace_back(bounded(points[i].x), bounded(points[i].y));
    return new Region(
        wxRegion(pts.size(), pts.data(), fillMode == fillWinding ? wxWINDING_RULE : wxODDEVEN_RULE));
}

Region* createRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    left = bounded(left);
    top = bounded(top);
    right = bounded(right);
    bottom = bounded(bottom);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (right == left || bottom == top)
        return new Region();
    return new Region(wxRegion(left, top, right - left, bottom - top));
}

Region* createRectRgnIndirect(const Rect& rect) { return createRectRgn(rect.left, rect.top, rect.right, rect.bottom); }

int32_t combineRgn(Region* dst, const Region* a, const Region* b, int32_t mode)
{
    if (dst == nullptr || a == nullptr)
        return regionError;
    wxRegion result = a->region;
    if (mode == rgnAnd) {
        if (b == nullptr)
            return regionError;
        if (result.IsEmpty() || b->region.IsEmpty())
            result.Clear();
        else
            result.Intersect(b->region);
    } else if (mode != rgnCopy) {
        return regionError;
    }
    dst->region = result;
    if (result.IsEmpty())
        return regionNull;
    wxRegionIterator it(result);
    int rects = 0;
    for (; it && rects < 2; ++it)
        ++rects;
    return rects > 1 ? regionComplex : regionSimple;
}

bool deleteObject(Object* object)
{
    if (object == nullptr || object->isStock() || object->isSelected())
        return false;
    delete object;
    return true;
}

Pen* stockBlackPen()
{
    static Pen* pen = stock(new Pen(LogPen{psSolid, 0, 0}));
    return pen;
}
Pen* stockNullPen()
{
    static Pen* pen = stock(new Pen(LogPen{psNull, 0, 0}));
    return pen;
}
Brush* stockWhiteBrush()
{
    static Brush* brush = stock(new Brush(rgb(255, 255, 255), false));
    return brush;
}
Brush* stockNullBrush()
{
    static Brush* brush = stock(new Brush(0, true));
    return brush;
}
Font* stockSystemFont()
{
    static Font* font = [] {
        LogFont record;
        record.height = -12;
        record.weight = 400;
        record.setFace("Sans");
        return stock(new Font(record));
    }();
    return font;
}

GdiDevice::GdiDevice(wxDC* dc) : mDC(dc)
{
    mState.pen = stockBlackPen();
    mState.brush = stockWhiteBrush();
    mState.font = stockSystemFont();
    liveDevices().push_back(this);
    if (mDC != nullptr) {
        if (wxGraphicsContext* gc = mDC->GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        applyAll();
    }
}

GdiDevice::~GdiDevice()
{
    auto& devices = liveDevices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
}

bool GdiDevice::holds(const Object* object) const
{
    auto inState = [object](const State& s) {
        return s.pen == object || s.brush == object || s.font == object;
    };
    if (inState(mState))
        return true;
    return std::any_of(mSaved.begin(), mSaved.end(), inState);
}

Object* GdiDevice::selectObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    Object* previous = nullptr;
    switch (object->kind()) {
    case ObjectKind::pen:
        previous = mState.pen;
        mState.pen = static_cast<Pen*>(object);
        applyPen();
        break;
    case ObjectKind::brush:
        previous = mState.brush;
        mState.brush = static_cast<Brush*>(object);
        applyBrush();
        break;
    case ObjectKind::font:
        previous = mState.font;
        mState.font = static_cast<Font*>(object);
        break;
    case ObjectKind::region:
        return nullptr;
    }
    return previous;
}

int32_t GdiDevice::saveDC()
{
    mSaved.push_back(mState);
    return static_cast<int32_t>(mSaved.size());
}

bool GdiDevice::restoreDC(int32_t level)
{
    const int32_t count = static_cast<int32_t>(mSaved.size());
    int32_t index = level > 0 ? level - 1 : count + level;
    if (level == 0 || index < 0 || index >= count)
        return false;
    mState = mSaved[static_cast<size_t>(index)];
    mSaved.resize(static_cast<size_t>(index));
    applyAll();
    return true;
}

int32_t GdiDevice::selectClipRgn(const Region* region)
{
    if (region == nullptr) {
        mState.hasClip = false;
        mState.clip.Clear();
    } else {
        mState.hasClip = true;
        mState.clip = region->region;
    }
    applyClip();
    if (!mState.hasClip)
        return regionSimple;
    return mState.clip.IsEmpty() ? regionNull : regionSimple;
}

int32_t GdiDevice::getClipRgn(Region* target) const
{
    if (target == nullptr)
        return -1;
    if (!mState.hasClip)
        return 0;
    target->region = mState.clip;
    return 1;
}

Rect GdiDevice::getClipBox() const
{
    if (mState.hasClip) {
        const wxRect box = mState.clip.GetBox();
        return Rect{box.x, box.y, box.x + box.width, box.y + box.height};
    }
    int32_t w = 0;
    int32_t h = 0;
    deviceSize(w, h);
    return Rect{0, 0, w, h};
}

bool GdiDevice::rectVisible(const Rect& rect) const
{
    if (!mState.hasClip)
        return true;
    Rect r = rect;
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    return mState.clip.Contains(wxRect(r.left, r.top, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top))) !=
           wxOutRegion;
}

bool GdiDevice::ptVisible(int32_t x, int32_t y) const
{
    return !mState.hasClip || mState.clip.Contains(x, y) != wxOutRegion;
}

int32_t GdiDevice::setROP2(int32_t mode)
{
    const int32_t previous = mState.rop;
    if (mode >= 1 && mode <= 16)
        mState.rop = mode;
    return previous;
}

ColorRef GdiDevice::mutedColor(ColorRef colour, ColorRef background)
{
    auto half = [](uint8_t c, uint8_t b) { return static_cast<uint8_t>((c + b + 1) / 2); };
    return rgb(half(redOf(colour), redOf(background)), half(greenOf(colour), greenOf(background)),
               half(blueOf(colour), blueOf(background)));
}

wxColour GdiDevice::drawn(ColorRef colour) const
{
    return toWx(mMuted ? mutedColor(colour, mState.bkColor) : colour);
}

bool GdiDevice::setMuted(bool on)
{
    const bool previous = std::exchange(mMuted, on);
    if (previous != on && mDC != nullptr) {
        applyPen();
        applyBrush();
        mDC->SetTextForeground(drawn(mState.textColor));
    }
    return previous;
}

int32_t GdiDevice::setBkMode(int32_t mode)
{
    const int32_t previous = mState.bkMode;
    if (mode == bkTransparent || mode == bkOpaque)
        mState.bkMode = mode;
    if (mDC != nullptr)
        mDC->SetBackgroundMode(mState.bkMode == bkTransparent ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
    return previous;
}

ColorRef GdiDevice::setBkColor(ColorRef colour)
{
    const ColorRef previous = std::exchange(mState.bkColor, colour & 0xFFFFFF);
    if (mDC != nullptr) {
        mDC->SetTextBackground(toWx(mState.bkColor));
        // Muted colours lean toward the new background.
        if (mMuted && previous != mState.bkColor) {
            applyPen();
            applyBrush();
            mDC->SetTextForeground(drawn(mState.textColor));
        }
    }
    return previous;
}

ColorRef GdiDevice::setTextColor(ColorRef colour)
{
    const ColorRef previous = std::exchange(mState.textColor, colour & 0xFFFFFF);
    if (mDC != nullptr)
        mDC->SetTextForeground(drawn(mState.textColor));
    return previous;
}

uint32_t GdiDevice::setTextAlign(uint32_t flags)
{
    return std::exchange(mState.textAlign, flags);
}

Point GdiDevice::setViewportOrg(int32_t x, int32_t y)
{
    const Point previous = std::exchange(mState.origin, Point{x, y});
    if (mDC != nullptr)
        mDC->SetDeviceOrigin(x, y);
    return previous;
}

void GdiDevice::LPtoDP(Point* points, int32_t count) const
{
    if (points == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        points[i].x += mState.origin.x;
        points[i].y += mState.origin.y;
    }
}

Point GdiDevice::moveTo(int32_t x, int32_t y)
{
    return std::exchange(mState.position, Point{x, y});
}

LogPen GdiDevice::effectivePen() const
{
    return mState.pen != nullptr ? mState.pen->logPen : LogPen{};
}

void GdiDevice::record(LoggedPrimitive primitive)
{
    if (mLog.size() >= maxLogged) {
        ++mDropped;
        return;
    }
    primitive.pen = effectivePen();
    primitive.rop = mState.rop;
    mLog.push_back(std::move(primitive));
}

void GdiDevice::lineTo(int32_t x, int32_t y)
{
    const Point from = mState.position;
    mState.position = Point{x, y};
    if (mDC != nullptr) {
        if (effectivePen().style != psNull)
            mDC->DrawLine(from.x, from.y, x, y);
        return;
    }
    LoggedPrimitive p;
    p.kind = LoggedPrimitive::Kind::line;
    p.points = {from, Point{x, y}};
    record(std::move(p));
}

void GdiDevice::setPixel(int32_t x, int32_t y, ColorRef colour)
{
    if (mDC != nullptr) {
        const wxPen saved = mDC->GetPen();
        mDC->SetPen(wxPen(drawn(colour), 1));
        mDC->DrawPoint(x, y);
        mDC->SetPen(saved);
        return;
    }
    LoggedPrimitive p;
    p.kind = LoggedPrimitive::Kind::pixel;
    p.points = {Point{x, y}};
    p.fill = colour;
    record(std::move(p));
}

void GdiDevice::polygon(const Point* points, int32_t count)
{
    if (points == nullptr || count < 2)
        return;
    if (mDC != nullptr) {
        std::vector<wxPoint> pts;
        pts.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            pts.emplace_back(points[i].x, points[i].y);
        mDC->DrawPolygon(static_cast<int>(pts.size()), pts.data(), 0, 0, wxODDEVEN_RULE);
        return;
    }
    LoggedPrimitive p;
    p.kind = LoggedPrimitive::Kind::polygon;
    p.points.assign(points, points + count);
    p.filled = mState.brush != nullptr && !mState.brush->isNull;
    p.fill = mState.brush != nullptr ? mState.brush->color : 0;
    record(std::move(p));
}

void GdiDevice::fillRect(const Rect& rect, ColorRef colour)
{
    Rect r = rect;
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    if (mDC != nullptr) {
        const wxPen savedPen = mDC->GetPen();
        const wxBrush savedBrush = mDC->GetBrush();
        mDC->SetPen(*wxTRANSPARENT_PEN);
        mDC->SetBrush(wxBrush(drawn(colour)));
        mDC->DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
        mDC->SetPen(savedPen);
        mDC->SetBrush(savedBrush);
        return;
    }
    LoggedPrimitive p;
    p.kind = LoggedPrimitive::Kind::fillRect;
    p.points = {Point{r.left, r.top}, Point{r.right, r.bottom}};
    p.fill = colour;
    p.filled = true;
    record(std::move(p));
}

namespace
{
int32_t fontPixelSize(const LogFont& f) { return std::clamp(f.height < 0 ? -f.height : f.height, 1, 1000); }

wxFont toWxFont(const LogFont& f)
{
    return wxFont(wxFontInfo(wxSize(0, fontPixelSize(f)))
                      .FaceName(mapFaceName(f.face()))
                      .Bold(f.weight >= 700)
                      .Italic(f.italic != 0)
                      .Underlined(f.underline != 0)
                      .Strikethrough(f.strikeOut != 0));
}
} // namespace

std::string mapFaceName(const std::string& face)
{
    std::string lower(face);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "arial" || lower == "helvetica" || lower == "ms sans serif" || lower == "sans")
        return "Liberation Sans";
    if (lower == "times new roman" || lower == "times")
        return "Liberation Serif";
    if (lower == "courier new" || lower == "courier")
        return "Liberation Mono";
    return face;
}

TextMetric GdiDevice::getTextMetrics() const
{
    const LogFont& f = (mState.font != nullptr ? mState.font : stockSystemFont())->logFont;
    TextMetric metric;
    if (mDC == nullptr) {
        const int32_t size = fontPixelSize(f);
        metric.ascent = static_cast<int32_t>(std::lround(0.8 * size));
        metric.descent = size - metric.ascent;
        metric.height = size;
        return metric;
    }
    const wxFont font = toWxFont(f);
    wxCoord w = 0;
    wxCoord h = 0;
    wxCoord descent = 0;
    wxCoord leading = 0;
    mDC->GetTextExtent(wxString("Xg"), &w, &h, &descent, &leading, &font);
    metric.height = h;
    metric.descent = descent;
    metric.ascent = h - descent;
    metric.externalLeading = leading;
    return metric;
}

Point GdiDevice::getTextExtent(const std::string& text) const
{
    const LogFont& f = (mState.font != nullptr ? mState.font : stockSystemFont())->logFont;
    if (mDC == nullptr) {
        const int32_t size = fontPixelSize(f);
        return Point{static_cast<int32_t>(std::lround(0.6 * size * static_cast<double>(text.size()))), size};
    }
    const wxFont font = toWxFont(f);
    wxCoord w = 0;
    wxCoord h = 0;
    mDC->GetTextExtent(fromStoredText(text), &w, &h, nullptr, nullptr, &font);
    return Point{w, h};
}

std::vector<double> GdiDevice::charAdvances(const std::string& text) const
{
    std::vector<double> advances(text.size(), 0.0);
    const LogFont& f = (mState.font != nullptr ? mState.font : stockSystemFont())->logFont;
    if (mDC == nullptr) {
        std::fill(advances.begin(), advances.end(), 0.6 * fontPixelSize(f));
        return advances;
    }
    // Stored texts are single-byte: one display character per byte.
    const wxString shown = fromStoredText(text);
    const wxFont previous = mDC->GetFont();
    mDC->SetFont(toWxFont(f));
    wxArrayInt widths;
    if (mDC->GetPartialTextExtents(shown, widths) && widths.size() == shown.length() &&
        shown.length() == text.size()) {
        int previousEnd = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            advances[i] = widths[i] - previousEnd;
            previousEnd = widths[i];
        }
    } else {
        for (size_t i = 0; i < text.size() && i < shown.length(); ++i) {
            wxCoord w = 0;
            wxCoord h = 0;
            mDC->GetTextExtent(wxString(shown[i]), &w, &h);
            advances[i] = w;
        }
    }
    if (previous.IsOk())
        mDC->SetFont(previous);
    return advances;
}

void GdiDevice::textOut(int32_t x, int32_t y, const std::string& text)
{
    extTextOut(x, y, text, {});
}

void GdiDevice::extTextOut(int32_t x, int32_t y, const std::string& text, const std::vector<int32_t>& advances)
{
    if (text.empty())
        return;
    const LogFont& f = (mState.font != nullptr ? mState.font : stockSystemFont())->logFont;
    if (mDC == nullptr) {
        LoggedPrimitive p;
        p.kind = LoggedPrimitive::Kind::text;
        p.points = {Point{x, y}};
        p.text = text;
        p.fill = mState.textColor;
        p.rop = mState.rop;
        p.advances = advances;
        p.textAlign = mState.textAlign;
        record(std::move(p));
        return;
    }
    const wxFont font = toWxFont(f);
    mDC->SetFont(font);
    mDC->SetTextForeground(drawn(mState.textColor));
    if (mState.bkMode == bkOpaque) {
        mDC->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        mDC->SetTextBackground(toWx(mState.bkColor));
    } else {
        mDC->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
    const wxString shown = fromStoredText(text);
    std::vector<double> own;
    if (advances.size() < text.size())
        own = charAdvances(text);
    double total = 0.0;
    std::vector<double> step(text.size(), 0.0);
    for (size_t i = 0; i < text.size(); ++i) {
        step[i] = i < advances.size() ? advances[i] : own[i];
        total += step[i];
    }
    wxCoord w = 0;
    wxCoord h = 0;
    wxCoord descent = 0;
    mDC->GetTextExtent(shown, &w, &h, &descent);
    // The reference point's place on the text box, along and across the text.
    double along = 0.0;
    if ((mState.textAlign & taCenter) == taCenter)
        along = -total / 2.0;
    else if ((mState.textAlign & taRight) != 0)
        along = -total;
    double down = 0.0;
    if ((mState.textAlign & taBaseline) == taBaseline)
        down = -(h - descent);
    else if ((mState.textAlign & taBottom) != 0)
        down = -h;
    const double degrees = f.escapement / 10.0;
    const double a = degrees * 3.14159265358979323846 / 180.0;
    // Along the text and down from its top on a y-down device.
    const double ax = std::cos(a);
    const double ay = -std::sin(a);
    const double dx = std::sin(a);
    const double dy = std::cos(a);
    if (advances.empty()) {
        const double px = x + along * ax + down * dx;
        const double py = y + along * ay + down * dy;
        if (f.escapement != 0)
            mDC->DrawRotatedText(shown, static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), degrees);
        else
            mDC->DrawText(shown, static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
        return;
    }
    double offset = along;
    for (size_t i = 0; i < text.size() && i < shown.length(); ++i) {
        const double px = x + offset * ax + down * dx;
        const double py = y + offset * ay + down * dy;
        const wxString one(shown[i]);
        if (f.escapement != 0)
            mDC->DrawRotatedText(one, static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), degrees);
        else
            mDC->DrawText(one, static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
        offset += step[i];
    }
}

void GdiDevice::logPixels(double& x, double& y) const
{
    x = 96.0;
    y = 96.0;
    if (mDC != nullptr) {
        const wxSize ppi = mDC->GetPPI();
        if (ppi.x > 0 && ppi.y > 0) {
            x = ppi.x;
            y = ppi.y;
        }
    }
}

void GdiDevice::deviceSize(int32_t& width, int32_t& height) const
{
    width = 0;
    height = 0;
    if (mDC != nullptr) {
        const wxSize size = mDC->GetSize();
        width = size.x;
        height = size.y;
    }
}

void GdiDevice::applyPen()
{
    if (mDC == nullptr)
        return;
    const LogPen pen = effectivePen();
    if (pen.style == psNull) {
        mDC->SetPen(*wxTRANSPARENT_PEN);
        return;
    }
    wxPen wx(drawn(pen.color), std::max(1, pen.width), wxPENSTYLE_SOLID);
    wx.SetCap(pen.width > 1 ? wxCAP_ROUND : wxCAP_BUTT);
    mDC->SetPen(wx);
}

void GdiDevice::applyBrush()
{
    if (mDC == nullptr)
        return;
    if (mState.brush == nullptr || mState.brush->isNull)
        mDC->SetBrush(*wxTRANSPARENT_BRUSH);
    else
        mDC->SetBrush(wxBrush(drawn(mState.brush->color)));
}

void GdiDevice::applyClip()
{
    if (mDC == nullptr)
        return;
    mDC->DestroyClippingRegion();
    if (mState.hasClip) {
        if (mState.clip.IsEmpty())
            mDC->SetDeviceClippingRegion(wxRegion(-2, -2, 1, 1));
        else
            mDC->SetDeviceClippingRegion(mState.clip);
    }
}

void GdiDevice::applyAll()
{
    if (mDC == nullptr)
        return;
    mDC->SetDeviceOrigin(mState.origin.x, mState.origin.y);
    applyPen();
    applyBrush();
    applyClip();
    mDC->SetTextForeground(drawn(mState.textColor));
    mDC->SetTextBackground(toWx(mState.bkColor));
    mDC->SetBackgroundMode(mState.bkMode == bkTransparent ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
}

} // namespace gdi
