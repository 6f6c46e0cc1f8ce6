#include "drawing/Projected3DFeedback.h"

#include <cmath>

#include "app/PrefMgr.h"
#include "drawing/drawingContext.h"
#include "geometry/devTrans3.h"
#include "geometry/ArtUtil.h"
#include "geometry/devTrans.h"
#include "platform/GdiDevice.h"
#include "views/VadreView.h"

namespace
{
const devTrans& identityTransform()
{
    static const devTrans identity;
    return identity;
}
} // namespace

projectedSegmentDrawer::projectedSegmentDrawer(drawingContext* context) : mContext(context)
{
    if (context == nullptr || !context->projects3D())
        return;
    if (VadreView* view = context->getPlan()) {
        // A 3D view projects through its scene's transform, a plan view
        // through its own device transform.
        if (view->is3DView())
            mView = &view->getSceneTrans();
        else
            mView = &view->getTransform();
        mDevice = &view->getDevTrans();
    }
}

projectedSegmentDrawer::projectedSegmentDrawer(drawingContext* context, const genTrans& viewTransform,
                                               const devTrans& deviceTransform)
    : mContext(context), mView(&viewTransform), mDevice(&deviceTransform)
{
}

bool projectedSegmentDrawer::projects() const
{
    return mContext != nullptr && mContext->projects3D() && mView != nullptr && mDevice != nullptr;
}

const devTrans& projectedSegmentDrawer::getDeviceTransform() const
{
    return projects() ? *mDevice : identityTransform();
}

const genTrans& projectedSegmentDrawer::getViewTransform() const
{
    return projects() ? *mView : static_cast<const genTrans&>(identityTransform());
}

Location projectedSegmentDrawer::project(const Location3& point) const
{
    if (!projects())
        return Location(point.x, point.y);
    const Location3 device = mView->pointToDevice(point);
    return mDevice->fromDevice(Location(device.x, device.y));
}

void projectedSegmentDrawer::draw(const Location3& from, const Location3& to) const
{
    Location3 a = from;
    Location3 b = to;
    if (getViewTransform().clipSegment(a, b))
        return;
    mContext->drawLineSegment(project(a), project(b));
}

bool projectedSegmentDrawer::isAlongViewDirection(const Location3& vector) const
{
    const genTrans& view = getViewTransform();
    if (view.isPerspective())
        return false;
    const Location3 v = view.vectorToDevice(vector);
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    return std::fabs(v.z / length) > 0.99;
}

std::vector<Location> projectedSegmentDrawer::clippedOutline(const std::vector<Location3>& points) const
{
    std::vector<Location> out;
    if (points.empty())
        return out;
    const genTrans& view = getViewTransform();
    const Location3 first = points.front();
    Location3 previous = first;
    bool hasPending = false;
    Location3 pending;
    for (size_t i = 1; i < points.size(); ++i) {
        const Location3& v = points[i];
        Location3 a = previous;
        Location3 b = v;
        if (!view.clipSegment(a, b)) {
            out.push_back(project(a));
            pending = b;
            hasPending = true;
        } else if (hasPending) {
            out.push_back(project(pending));
            hasPending = false;
        }
        if (i + 1 == points.size()) {
            if (hasPending) {
                out.push_back(project(pending));
                hasPending = false;
            }
            Location3 c = v;
            Location3 d = first;
            if (!view.clipSegment(c, d))
                out.push_back(project(c));
        }
        previous = v;
    }
    return out;
}

void projectedSegmentDrawer::fillPolygon(const std::vector<Location3>& points) const
{
    mContext->fillPolygon(clippedOutline(points));
}

void projectedSegmentDrawer::fillPolygonXor(const std::vector<Location3>& points, const rgbColor& penColour,
                                            const rgbColor& fillColour) const
{
    const bool useXor = PrefMgr::getBoolPref(drawingContext::prefUseXorEditFeedback) != 0;
    drawingContext::brushSelector brush(mContext, useXor ? drawingContext::xorColor(fillColour) : fillColour);
    drawingContext::penSelector pen(mContext, gdi::psSolid, 0,
                                    useXor ? drawingContext::xorColor(penColour) : penColour);
    fillPolygon(points);
}

void drawFacePolygon(gdi::GdiDevice* device, const std::vector<Location3>& deviceVertices)
{
    if (device == nullptr || deviceVertices.empty() || deviceVertices.size() > 1000000)
        return;
    static std::vector<gdi::Point> points;
    points.resize(deviceVertices.size());
    for (size_t i = 0; i < deviceVertices.size(); ++i)
        points[i] = gdi::Point{ArtUtil::roundToInt(deviceVertices[i].x), ArtUtil::roundToInt(deviceVertices[i].y)};
    device->polygon(points.data(), static_cast<int32_t>(points.size()));
}
