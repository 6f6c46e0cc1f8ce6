// Edit feedback in 3D views drawn through the 2D drawing interface: 3D
// points go through the view's 3D transform to the device and back through
// its 2D device transform to plan coordinates, so 2D lines and fills land
// where the 3D view shows the points.
#pragma once

#include <vector>

#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "geometry/rgbColor.h"

class drawingContext;
class devTrans;
class genTrans;
namespace gdi
{
class GdiDevice;
}

class projectedSegmentDrawer
{
public:
    // The transforms of the context's view (identity when the context does
    // not project).
    explicit projectedSegmentDrawer(drawingContext* context);
    // Given transforms (not owned; they must outlive the drawer).
    projectedSegmentDrawer(drawingContext* context, const genTrans& viewTransform, const devTrans& deviceTransform);

    const devTrans& getDeviceTransform() const;
    const genTrans& getViewTransform() const;
    Location project(const Location3& point) const;
    // The visible part of the segment, as a line of the context.
    void draw(const Location3& from, const Location3& to) const;
    // Whether the vector runs along the line of sight (never in perspective).
    bool isAlongViewDirection(const Location3& vector) const;
    // Fills the visible part of the closed polygon.
    void fillPolygon(const std::vector<Location3>& points) const;
    void fillPolygonXor(const std::vector<Location3>& points, const rgbColor& penColour,
                        const rgbColor& fillColour) const;
    // The plan points fillPolygon hands to the context.
    std::vector<Location> clippedOutline(const std::vector<Location3>& points) const;

private:
    bool projects() const;

    drawingContext* mContext;
    const genTrans* mView = nullptr;
    const devTrans* mDevice = nullptr;
};

// Fills a face already projected to the device (x and y of each vertex,
// rounded); nothing for no vertices.
void drawFacePolygon(gdi::GdiDevice* device, const std::vector<Location3>& deviceVertices);
