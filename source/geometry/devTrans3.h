// The device transform of every 3D view (camera, overview, elevation and
// cross-section views, previews): a camera (an eye with a line of sight and
// two angles, or a look-at target), an orthographic or perspective
// projection with near and far distances, a 2D zoom-and-pan window on the
// normalised view rectangle and a viewport onto the device.
//
// It answers the genTrans interface like the 2D devTrans and keeps the
// composite matrices that map world points to the device and back up to
// date after every change. Persistent object, type id 85.
//
// Eye space is that of transform3::makeLookAt: the eye at the origin
// looking along -z. Device depth 0 is the near plane, -2 the far plane.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Location.h"
#include "geometry/Segment2D.h"
#include "geometry/genTrans.h"
#include "geometry/transform.h"
#include "geometry/transform3.h"

class camera;
class devTrans;
class room;
class plan;

// The data the elevation set-up needs of one room: its outline points, its
// ceiling and floor heights (subunits) and its exclusion flag.
struct ElevationRoom
{
    std::vector<Location> outline;
    int32_t ceilingHeight = 0;
    int32_t floorHeight = 0;
    bool excluded = false;
};

// The extent of the rooms seen across a section line: the segment along
// the view's width (perpendicular to the section line) and the highest top
// and lowest bottom (drafting units).
struct ElevationExtent
{
    Segment2D across;
    double top = 0.0;
    double bottom = 0.0;
    bool hasPoints = false;
};

class devTrans3 : public genTrans
{
public:
    static constexpr int16_t typeId = 85;

    // A 1 x 1 device, then reset.
    devTrans3();
    devTrans3(double xd, double yd);
    // A device of the other transform's size.
    explicit devTrans3(const genTrans& deviceOf);
    // Every field copied (the projection stamp starts at 0).
    devTrans3(const devTrans3& other);
    devTrans3& operator=(const devTrans3& other);
    ~devTrans3() override;

    // Looks down on the origin from (1, 1, 1) orthographically, near 24,
    // far 2400, no window.
    void reset();

    // ---- genTrans -------------------------------------------------------------
    double getAbsScale() const override;
    void setDeviceSize(double width, double height) override;
    void fitToExtent(const DoubleRect& rect) override;
    void translate(double dx, double dy) override;
    // Keeps the 3D picture of the device rectangle while the device becomes
    // the rectangle's size.
    void setWindow(const DoubleRect& rect) override;
    // The argument is the wanted absolute scale.
    void zoom(double scale) override;
    // Copies another devTrans3; any other transform is reported and not
    // copied.
    void assignFrom(const genTrans& other) override;
    void scale(double sx, double sy) override;
    double getXScale() const override;
    double getYScale() const override;
    Location3 vectorToDevice(const Location3& vector) const override;
    Location3 pointToDevice(const Location3& point) const override;
    Location3 vectorFromDevice(const Location3& vector) const override;
    Location3 pointFromDevice(const Location3& point) const override;
    bool is2D() const override;
    // Orthographic views see everything; perspective views what lies
    // between the near and far distances along the line of sight.
    bool isVisible(const Location3& point) const override;
    Edge3D viewRay(double x, double y) const override;
    // Perspective views: cuts the segment at the near plane; true when it
    // lies wholly in front of it.
    bool clipSegment(Location3& a, Location3& b) const override;
    bool isPerspective() const override;
    // Rebuilds the composites and their inverses. A composite without an
    // inverse keeps the previous inverse and hasCurrentInverses() answers
    // false until the inverses can be made again.
    void update() override;

    int16_t which() const override;
    genTrans* copy() const override;
    // The current form, the form of versions 1262 to 1494 (whose window is
    // recovered from the stored projection) and the older record form. A
    // record with values that are not finite is reported (message
    // 272011607) and gives the default camera.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // ---- mapping ---------------------------------------------------------------
    // The device point (x, y) and depth of a world point.
    Location toDevice(const Location3& point, double& depth) const;
    Location3 pointFromDeviceAtDepth(const Location& point, double depth) const;

    // ---- camera ----------------------------------------------------------------
    Location3 getEyePoint() const { return viewEdge.start; }
    Location3 getTarget() const { return viewEdge.start + viewEdge.delta; }
    // The unit vector from the target toward the eye.
    Location3 getViewDirection() const;
    // The eye (start) and line of sight (delta) that look at the target
    // from the distance at the rotation and tilt (degrees). Tilt 0 looks
    // straight down, tilt 90 with rotation 0 looks north (+y).
    static Edge3D cameraFromTarget(const Location3& target, double distance, double rotation, double tilt);
    void setCameraAngles(const Location3& target, double distance, double rotation, double tilt);
    // The same with no window and a depth range of the camera distance
    // centred on the target.
    void setCameraAnglesFit(const Location3& target, double distance, double rotation, double tilt);
    void setTilt(double tilt);
    void setRotation(double rotation);
    void zoomCamera(double factor);
    void setViewMatrix(const transform3& matrix);
    void resetWindow();
    void setDeviceRect(const DoubleRect& rect);
    void setDepthRange(double nearDistance, double farDistance);
    void setFromCamera(const camera& source);

    // ---- 2D equivalents ----------------------------------------------------------
    // Makes t the 2D device transform of this view's scale and origin;
    // returns t's device rectangle.
    DoubleRect toDevTrans(devTrans& t) const;
    // Zooms and pans this view to the scale and origin of a 2D view.
    void matchDevTrans(const devTrans& t);

    // ---- depths and extents ------------------------------------------------------
    // The world vector across the device width at the reference depth (not
    // normalised).
    Location3 screenXDirection() const;
    // The device depth of the point at that distance from the eye along the
    // line of sight.
    double depthAtDistance(double distance) const;
    double referenceDepth(double a, double b, double c) const;
    double centreDepth(double c) const;
    // The view's width and height in world units (eye space at the near
    // plane for perspective views).
    void getViewExtent(double& w, double& h) const;
    using lobject::getViewExtent;
    // Device from normalised device coordinates. Consumes a pending flip.
    transform3 getViewportMatrix() const;
    Location3 getDeviceScales() const;

    // ---- elevation views ---------------------------------------------------------
    // The extent of the rooms across the section line.
    static ElevationExtent elevationExtent(const Segment2D& section, const std::vector<ElevationRoom>& rooms);
    // An orthographic elevation looking horizontally along the section line.
    // rooms are the listed rooms, or (roomsListed false) every room of the
    // plan; floorsFromOne is the number of consecutive floors from floor 1
    // up that the document has, hasFloorZero whether it has floor 0.
    void setElevationView(const Segment2D& section, const std::vector<ElevationRoom>& rooms, bool roomsListed,
                          int floorsFromOne, bool hasFloorZero);
    // The same from the plan's rooms and floors.
    void setElevationView(const Segment2D& section, const std::vector<room*>& rooms, plan* owner);

    // ---- fields ------------------------------------------------------------------
    const transform3& getFull() const { return full; }
    const transform3& getInverseFull() const { return inverseFull; }
    const transform3& getInverseProjection() const { return inverseProjection; }
    const transform3& getView() const { return view; }
    const transform3& getProjection() const { return projection; }
    const transform& getWindowTransform() const { return window; }
    const Edge3D& getViewEdge() const { return viewEdge; }
    double getTilt() const { return tilt; }
    double getRotation() const { return rotation; }
    uint8_t getAngleMode() const { return angleMode; }
    double getNearDistance() const { return nearDist; }
    double getFarDistance() const { return farDist; }
    int16_t getPerspective() const { return perspective; }
    void setPerspective(int16_t value);
    int16_t getViewFlag() const { return viewFlag; }
    void setViewFlag(int16_t value) { viewFlag = value; }
    uint8_t getPendingFlag() const { return pendingFlag; }
    double getOrthoSize() const { return orthoSize; }
    void setOrthoSize(double value);
    double getFieldOfView() const { return fieldOfView; }
    void setFieldOfView(double value);
    // Changes with every update, process-wide unique.
    uint64_t getRevision() const { return revision; }
    // The face projection stamp of the 3D scene; 0 after every update,
    // reset, read, copy and assignment.
    uint64_t getProjectionStamp() const { return projectionStamp; }
    void setProjectionStamp(uint64_t stamp) { projectionStamp = stamp; }
    bool hasCurrentInverses() const { return inversesCurrent; }

    void rebuildView();
    void rebuildProjection();

private:
    void initialise();
    void copyFields(const devTrans3& other);
    void readLegacy(baseIOStream& stream);
    void setFromMatrix(const transform3& matrix, const Location3& scales, const Edge3D& edge);
    void rebuildWindowFromProjection();
    bool hasFiniteCamera() const;
    void resetDamaged();

    int16_t perspective = 0;
    int16_t viewFlag = 0;
    transform3 full;
    transform3 inverseFull;
    transform3 inverseProjection;
    transform3 view;
    transform3 projection;
    double tilt = 0.0;
    double rotation = 0.0;
    uint8_t angleMode = 1;
    double nearDist = 24.0;
    double farDist = 2400.0;
    uint8_t pendingFlag = 0;
    Edge3D viewEdge;
    transform window;
    double orthoSize = 1.0;
    double fieldOfView = 0.0;
    mutable uint8_t flipPending = 0;
    uint64_t revision = 0;
    uint64_t projectionStamp = 0;
    bool inversesCurrent = true;
};
