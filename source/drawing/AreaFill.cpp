#include "drawing/AreaFill.h"

#include <cmath>
#include <optional>
#include <vector>

#include "drawing/windContext.h"
#include "error/MessagingSystem.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "layers/patterns/FilePattern.h"
#include "layers/patterns/pattern.h"
#include "render3d/GDI3DContext.h"
#include "views/VadreView.h"

namespace areaFill
{
double mirrorFactor(int32_t style, double angle)
{
    if (style == 4 || style == 5)
        return -1.0;
    return std::fabs(std::fmod(angle, 180.0)) > 0.0001 ? -1.0 : 1.0;
}

double engineAngle(double angle)
{
    double reduced = std::fmod(angle + 180.0, 360.0);
    if (reduced < 0.0)
        reduced += 360.0;
    if (reduced >= 360.0)
        reduced = 0.0;
    return 360.0 - reduced;
}

SolidPart solidPart(int32_t style, uint32_t flags)
{
    const bool bit0 = (flags & flagSolidPart) != 0;
    if (style == 1)
        return bit0 ? SolidPart::ownBrush : SolidPart::callerBrush;
    return bit0 ? SolidPart::none : SolidPart::ownBrush;
}
} // namespace areaFill

// The flag argument of fillArea carries the fill record's flag bits in the
// base interface as a bool; callers with more bits go through fillAreaFlags.
void windContext::fillArea(const std::vector<Location>& points, int32_t pattern, double scale, double angle,
                           const rgbColor& colour, double offsetX, double offsetY, bool flag)
{
    fillAreaFlags(points, pattern, scale, angle, colour, offsetX, offsetY,
                  flag ? areaFill::flagSolidPart | areaFill::flagUseColour : 0u);
}

void windContext::fillAreaFlags(const std::vector<Location>& points, int32_t pattern, double scale, double angle,
                                const rgbColor& colour, double offsetX, double offsetY, uint32_t flags)
{
    if (isHighlighted() && pattern != 1) {
        for (size_t i = 0; i < points.size(); ++i)
            drawLine(points[i], points[(i + 1) % points.size()]);
        return;
    }
    if (!isValidFillPattern(pattern) || points.empty())
        return;

    gdi::GdiDevice* device = getHDC();
    int32_t savedLevel = 0;
    gdi::Object* previousPen = nullptr;
    if (device != nullptr) {
        if (isMetafileOutput())
            savedLevel = device->saveDC();
        previousPen = device->selectObject(gdi::stockNullPen());
    }

    switch (areaFill::solidPart(pattern, flags)) {
    case areaFill::SolidPart::ownBrush: {
        const rgbColor c = (flags & areaFill::flagUseColour) != 0 ? colour : getBackgroundColor();
        gdi::Brush* brush = gdi::createSolidBrush(gdi::rgb(c.red, c.green, c.blue));
        QV_ASSERT(brush != nullptr);
        gdi::Object* previousBrush = device != nullptr ? device->selectObject(brush) : nullptr;
        fillPolygon(points);
        if (device != nullptr)
            device->selectObject(previousBrush);
        gdi::deleteObject(brush);
        break;
    }
    case areaFill::SolidPart::callerBrush:
        fillPolygon(points);
        break;
    case areaFill::SolidPart::none:
        break;
    }

    if (device != nullptr) {
        if (savedLevel > 0)
            device->restoreDC(savedLevel);
        else
            device->selectObject(previousPen);
    }

    const double patternScale =
        (flags & areaFill::flagKeepScale) != 0 ? scale : clampFillScale(scale, pattern, flags);
    if (pattern < 2 || patternScale <= 0.001)
        return;
    Document* document = getView() != nullptr ? getView()->getDocPtr() : nullptr;
    if (document == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "NULL != pDoc");
        return;
    }

    // The engine takes the outline twice: in device points and, mirrored
    // where the fill needs it, in model points.
    const double mirror = areaFill::mirrorFactor(pattern, angle);
    std::vector<Location3> devicePoints;
    std::vector<Location3> modelPoints;
    devicePoints.reserve(points.size());
    modelPoints.reserve(points.size());
    for (const Location& point : points) {
        const Location d = modelToDevice(point);
        devicePoints.emplace_back(0.0, d.x, d.y);
        modelPoints.emplace_back(0.0, -mirror * point.x, -point.y);
    }
    const double engineAngle = areaFill::engineAngle(angle);
    std::optional<::pattern> working;
    if (::pattern::setupForArea(working, document, static_cast<int32_t>(points.size()), devicePoints, pattern,
                                patternScale, patternScale, engineAngle, modelPoints) == 0 ||
        !working)
        return;
    if (pattern >= 20) {
        const filePattern* slot = document->getGenInfo() != nullptr
                                      ? document->getGenInfo()->getFilePattern(pattern - 20)
                                      : nullptr;
        const double fileScale = slot != nullptr ? slot->scale : 1.0;
        working->scaleAndRotate(fileScale * patternScale, 180.0 - angle);
    }
    GDI3DContext context(*this);
    working->fillArea(&context, offsetX, offsetY, false, nullptr);
}
