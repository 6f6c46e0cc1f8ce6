#include "drawing/windContext.h"

#include "drawing/WindowBackBuffer.h"
#include "cad/BoxInterface.h"
#include "cad/cadBlockInst.h"
#include "cad/circle.h"

#include <cmath>
#include <numbers>

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/window.h>

#include "app/PrefMgr.h"
#include "app/mdiWindow.h"
#include "drawing/StyledLine.h"
#include "error/Checks.h"
#include "geometry/ArtUtil.h"
#include "geometry/SegmentClip.h"
#include "objectmodel/LineStyleTable.h"
#include "objectmodel/lineStyle.h"
#include "views/VadreView.h"

namespace
{
int32_t gMetafileResolution = 0;
double gAverageResolution = 96.0;

// A device over a wxDC that the holder owns: the device goes first, then
// the wxDC.
struct OwnedDevice
{
    explicit OwnedDevice(wxDC* dc) : wxdc(dc), device(dc) {}
    std::unique_ptr<wxDC> wxdc;
    gdi::GdiDevice device;
};

// Radius below which circles and arcs are degenerate.
constexpr double tinyRadius = 1e-20;
} // namespace

// ---- holders and program-wide values ---------------------------------------------------------

windContext::DCHolder windContext::makeHolder(wxDC* dc, bool owned)
{
    if (dc == nullptr)
        return {};
    if (!owned)
        return std::make_shared<gdi::GdiDevice>(dc);
    auto owner = std::make_shared<OwnedDevice>(dc);
    return DCHolder(owner, &owner->device);
}

windContext::DCHolder windContext::makeBookkeepingHolder() { return std::make_shared<gdi::GdiDevice>(nullptr); }

int32_t windContext::getMetafileResolution() { return gMetafileResolution; }
void windContext::setMetafileResolution(int32_t dots) { gMetafileResolution = dots; }
double windContext::getAverageResolution() { return gAverageResolution; }

// ---- construction -----------------------------------------------------------------------------

windContext::windContext(VadreViewBase* view, DCHolder holder)
    : drawingContext(view), penStack(std::make_unique<PenStack>())
{
    windContext::beginPass();
    attachHolder(std::move(holder), nullptr);
}

windContext::windContext(layerGroup* group, DCHolder holder)
    : drawingContext(group), penStack(std::make_unique<PenStack>())
{
    windContext::beginPass();
    attachHolder(std::move(holder), nullptr);
}

windContext::windContext(VadreViewBase* view, wxWindow* target)
    : drawingContext(view), penStack(std::make_unique<PenStack>())
{
    windContext::beginPass();
    attachToWindow(target);
}

windContext::windContext(layerGroup* group, wxWindow* target)
    : drawingContext(group), penStack(std::make_unique<PenStack>())
{
    windContext::beginPass();
    attachToWindow(target);
}

windContext::windContext(VadreViewBase* view) : drawingContext(view), penStack(std::make_unique<PenStack>())
{
    if (view != nullptr) {
        windContext::beginPass();
        // The view's device transform and its window; a view whose window
        // is gone gives a context without a device.
        if (auto* planView = dynamic_cast<VadreView*>(view))
            setDeviceTransform(planView->getDevTrans());
        if (view->isWindowValid() && view->getWindow() != nullptr)
            attachToWindow(view->getWindow());
    }
}

windContext::windContext(const windContext& other)
    : drawingContext(other),
      normalizeDirection(false),
      dcHolder(other.getDCHolder()),
      window(other.window),
      penStack(std::make_unique<PenStack>()),
      outputFlags(other.outputFlags),
      mStyleTable(other.mStyleTable)
{
}

windContext::~windContext()
{
    setLayerSelectCache(nullptr);
    penStack.reset();
    dcHolder.reset();
}

void windContext::attachToWindow(wxWindow* target)
{
    window = target;
    if (target == nullptr)
        return;
    // Outside a paint event the drawing goes to the window's back buffer;
    // the window is refreshed when the context lets the buffer go.
    std::unique_ptr<wxDC> buffer = WindowBackBuffer::makeBufferDC(target);
    if (!buffer)
        return;
    attachHolder(makeHolder(buffer.release(), true), target);
}

void windContext::attachHolder(DCHolder holder, wxWindow* forWindow)
{
    dcHolder = std::move(holder);
    setClipBounds(clipBoundsFor(dcHolder.get(), forWindow));
    if (dcHolder) {
        const rgbColor bg = getBackgroundColor();
        dcHolder->setBkColor(gdi::rgb(bg.red, bg.green, bg.blue));
    }
    refreshDeviceResolution();
}

DoubleRect windContext::clipBoundsFor(const gdi::GdiDevice* device, const wxWindow* forWindow)
{
    DoubleRect rect(-32768.0, -32768.0, 32767.0, 32767.0);
    if (forWindow != nullptr) {
        const wxSize size = forWindow->GetClientSize();
        rect = DoubleRect(0.0, 0.0, size.GetWidth(), size.GetHeight());
    }
    if (device != nullptr) {
        const gdi::Rect box = device->getClipBox();
        if (box.right > box.left && box.bottom > box.top)
            rect = DoubleRect(box.left, box.top, box.right, box.bottom);
    }
    return DoubleRect(rect.left - clipMargin, rect.top - clipMargin, rect.right + clipMargin,
                      rect.bottom + clipMargin);
}

// ---- passes and resolution ---------------------------------------------------------------------

void windContext::beginPass()
{
    dcHolder.reset();
    window = nullptr;
    normalizeDirection = false;
    outputFlags = colorOutputBit;
    setGrayscale(PrefMgr::getBoolPref(prefColorOffIsGrayscale) != 0);
    drawingContext::beginPass();
}

void windContext::readDeviceResolution()
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return;
    double x = 0.0;
    double y = 0.0;
    device->logPixels(x, y);
    if (isMetafileOutput()) {
        x = gMetafileResolution;
        y = gMetafileResolution;
    }
    if (x != 0.0 && y != 0.0) {
        setDeviceResolution(x, y);
        gAverageResolution = (x + y) / 2.0;
    }
}

bool windContext::isRectVisible(const DoubleRect& rect)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return false;
    const gdi::Rect r{static_cast<int32_t>(std::floor(rect.left)), static_cast<int32_t>(std::floor(rect.top)),
                      static_cast<int32_t>(std::ceil(rect.right)), static_cast<int32_t>(std::ceil(rect.bottom))};
    return device->rectVisible(r);
}

// ---- lines, arcs and circles ---------------------------------------------------------------------

void windContext::drawLine(const Location& from, const Location& to)
{
    Location p1 = modelToDevice(from);
    Location p2 = modelToDevice(to);
    if (!usesLineWeights() && !clipSegmentToRect(p1, p2, getClipBounds()))
        return;
    if (normalizeDirection) {
        const DoubleRect& clip = getClipBounds();
        if ((p1.x < clip.left && p2.x < clip.left) || (p1.x > clip.right && p2.x > clip.right) ||
            (p1.y < clip.top && p2.y < clip.top) || (p1.y > clip.bottom && p2.y > clip.bottom))
            return;
        // Measured counter-clockwise with y up, as directions are.
        double degrees = std::atan2(p1.y - p2.y, p2.x - p1.x) * 180.0 / std::numbers::pi;
        degrees = std::fmod(degrees, 360.0);
        if (degrees < 0.0)
            degrees += 360.0;
        degrees -= 0.00001;
        if (degrees < 90.0 || degrees > 270.0)
            std::swap(p1, p2);
    }
    drawStyledLine(p1, p2, false, false);
}

void windContext::drawStyledLine(const Location& p1, const Location& p2, bool noEndCap, bool noStartCap)
{
    const uint16_t style = getCurrentLineStyle();
    if (style == 0) {
        drawClippedDeviceSegment(p1, p2);
        return;
    }
    styledLine::renderSegment(*this, getLineStyle(style), p1, p2, noEndCap, noStartCap);
}

const lineStyle& windContext::getLineStyle(uint16_t index) const
{
    if (mStyleTable != nullptr)
        return mStyleTable->getLineStyle(static_cast<int16_t>(index));
    auto getViewPtr = [this] { return getView(); };
    QV_CHECK_NOT_NULL(getViewPtr());
    return getLineStyleAt(index);
}

void windContext::drawArc(const Location& centre, double radius, const Location& start, const Location& end,
                          bool counterClockwise)
{
    if (radius < tinyRadius) {
        drawLine(start, end);
        return;
    }
    styledLine::renderArc(*this, getLineStyle(getCurrentLineStyle()), centre, radius, start, end,
                          !counterClockwise);
}

void windContext::drawCircle(const circle& shape)
{
    drawCurve(shape.getCenter(), shape.getRadius(), 0, getCurrentColor(), 0, 0, 0, 0);
}

void windContext::drawCurve(const Location& centre, double radius, int32_t fillKind, const rgbColor& colour,
                            int32_t weight, int32_t value1, int32_t value2, int32_t flags)
{
    if (!(radius >= tinyRadius) || !std::isfinite(radius))
        return;
    const devTrans& t = getDeviceTransform();
    const double sx = t.getXScale();
    const double sy = t.getYScale();
    const bool polygonMode = sy == 0.0 || std::fabs(1.0 - std::fabs(sx / sy)) > 0.05;

    std::vector<Location> gon;
    if (fillKind != 0 || polygonMode) {
        gon.reserve(36);
        const double step = 0.17453292519943295;
        for (int i = 0; i < 36; ++i) {
            const double a = i * step;
            // (0, 1) turned by a about the centre.
            gon.emplace_back(centre.x - radius * std::sin(a), centre.y + radius * std::cos(a));
        }
        if (fillKind != 0)
            fillArea(gon, fillKind, weight * 0.0625, 0.0, colour, value1, value2, flags != 0);
    }

    gdi::GdiDevice* device = getHDC();
    int32_t savedLevel = 0;
    gdi::Object* previousBrush = nullptr;
    if (device != nullptr) {
        if (isMetafileOutput())
            savedLevel = device->saveDC();
        previousBrush = device->selectObject(gdi::stockNullBrush());
    }

    if (polygonMode) {
        for (size_t i = 0; i + 1 < gon.size(); ++i)
            drawLine(gon[i], gon[i + 1]);
        drawLine(gon.back(), gon.front());
    } else {
        const Location top(centre.x, centre.y + radius);
        const Location bottom(centre.x, centre.y - radius);
        if (getCurrentLineStyle() != 0) {
            const lineStyle& style = getLineStyle(getCurrentLineStyle());
            styledLine::renderArc(*this, style, centre, radius, top, bottom, false);
            styledLine::renderArc(*this, style, centre, radius, bottom, top, false);
        } else if (device != nullptr) {
            const double r = radius * t.getAbsScale();
            const Location c = modelToDevice(centre);
            const int32_t cx = ArtUtil::roundToInt(c.x);
            const int32_t cy = ArtUtil::roundToInt(c.y);
            const int32_t ri = ArtUtil::roundToInt(r);
            if (wxDC* dc = device->getWxDC()) {
                // The wxDC maps logical units itself (the device origin).
                dc->SetBrush(*wxTRANSPARENT_BRUSH);
                dc->DrawEllipse(cx - ri, cy - ri, 2 * ri + 1, 2 * ri + 1);
            } else {
                // The log of a device without pixels gets the circle as chords.
                constexpr int chords = 72;
                device->moveTo(cx, cy - ri);
                for (int i = 1; i <= chords; ++i) {
                    const double a = i * 2.0 * std::numbers::pi / chords;
                    device->lineTo(ArtUtil::roundToInt(cx + r * std::sin(a)),
                                   ArtUtil::roundToInt(cy - r * std::cos(a)));
                }
            }
        }
    }

    if (device != nullptr) {
        if (savedLevel > 0)
            device->restoreDC(savedLevel);
        else
            device->selectObject(previousBrush);
    }
}

void windContext::drawBoxOutline(const BoxInterface& box)
{
    // A skewed box has no inscribed ellipse.
    if ((box.getBoxFlags() & BoxInterface::flagSkew) != 0)
        return;
    Location centre;
    double radiusX = 0.0;
    double radiusY = 0.0;
    double angle = 0.0;
    box.getInscribedEllipse(centre, radiusX, radiusY, angle);
    if (!std::isfinite(radiusX) || !std::isfinite(radiusY) || !std::isfinite(angle))
        return;
    // 100 steps a quarter, the first point repeated at the end.
    constexpr int stepsPerQuarter = 100;
    constexpr int steps = 4 * stepsPerQuarter;
    const double c = std::cos(angle);
    const double sn = std::sin(angle);
    std::vector<Location> points;
    points.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = 2.0 * std::numbers::pi * i / steps;
        const double x = radiusX * std::cos(t);
        const double y = radiusY * std::sin(t);
        points.emplace_back(centre.x + x * c - y * sn, centre.y + x * sn + y * c);
    }
    if (!isHighlighted() && !skipsFills() && box.getFillStyle() != 0)
        fillArea(points, box.getFillStyle(), box.getFillSpacing() * 0.0625, box.getFillAngle(), getCurrentColor(), 0.0,
                 0.0, false);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        drawLine(points[i], points[i + 1]);
}

void windContext::drawWithDC(const DeviceDrawer& drawer, int32_t argument)
{
    if (drawer)
        drawer(getDCHolder(), getDeviceTransform(), argument);
}

void windContext::drawBlockInstance(const cadBlockInst& instance)
{
    instance.draw(*this, 1);
}

void windContext::fillPolygon(const std::vector<Location>& points)
{
    gdi::GdiDevice* device = getHDC();
    if (points.size() < 2 || device == nullptr)
        return;
    if (auto pts = toDevicePoints(points))
        device->polygon(pts.get(), static_cast<int32_t>(points.size()));
}

// ---- state ---------------------------------------------------------------------------------------

int32_t windContext::setROP2(int32_t mode)
{
    gdi::GdiDevice* device = getHDC();
    return device != nullptr ? device->setROP2(mode) : 0;
}
int32_t windContext::getROP2() const
{
    const gdi::GdiDevice* device = getHDC();
    return device != nullptr ? device->getROP2() : 0;
}

void windContext::setTransparentBk(bool on)
{
    drawingContext::setTransparentBk(on);
    if (gdi::GdiDevice* device = getHDC())
        device->setBkMode(on ? gdi::bkTransparent : gdi::bkOpaque);
}

void windContext::setColorOutput(bool on)
{
    outputFlags = static_cast<uint8_t>(on ? (outputFlags | colorOutputBit) : (outputFlags & ~colorOutputBit));
}

void windContext::setGrayscale(bool on)
{
    outputFlags = static_cast<uint8_t>(on ? (outputFlags | grayscaleBit) : (outputFlags & ~grayscaleBit));
}

void windContext::pushPen(uint16_t style, const rgbColor& colour, uint16_t weight, uint32_t flags)
{
    penStack->push(*this, style, colour, weight, flags != 0);
}

void windContext::reselectPen() { penStack->reselect(*this); }
void windContext::popPen() { penStack->pop(*this); }

void windContext::useScreenDefaults()
{
    setThickLines(false);
    setPassFlag(false);
    setDeviceResolution(96.0, 96.0);
    setLineScale(1.0);
    updateLineScale();
    setLineWeight(0);
}

void windContext::deleteHeldDC()
{
    if (dcHolder && dcHolder->getWxDC() != nullptr)
        dcHolder.reset();
}

// ---- dialog previews -----------------------------------------------------------------------------

dialogContext::dialogContext(VadreViewBase* view, wxWindow* target, bool colorOutput, bool showLayer56)
    : windContext(view, target)
{
    setUp(colorOutput, showLayer56);
}

dialogContext::dialogContext(layerGroup* group, DCHolder holder, bool colorOutput, bool showLayer56)
    : windContext(group, std::move(holder))
{
    setUp(colorOutput, showLayer56);
}

void dialogContext::setUp(bool colorOutput, bool showLayer56)
{
    setColorOutput(colorOutput);
    setThickLines(false);
    setPassFlag(false);
    layer57WasShown = setLayerDisplayed(previewLayerB, true) ? 1 : 0;
    layer56WasShown = setLayerDisplayed(previewLayerA, showLayer56) ? 1 : 0;
}

dialogContext::~dialogContext()
{
    setLayerDisplayed(previewLayerB, layer57WasShown != 0);
    setLayerDisplayed(previewLayerA, layer56WasShown != 0);
}
