// The device transforms: maps from plan (world) coordinates to the
// coordinates of a drawing device (a window's client area, a bitmap, a
// printer page) and back.
//
// genTrans is the abstract base that holds the device size; the 2D plan
// transform (devTrans) and the 3D view transform (devTrans3) derive from it,
// and drawing code works through its virtual interface, asking is2D where it
// has to tell them apart. Plan y points up and device y down: every
// transform is built with yDirection -1.0.
#pragma once

#include <cstdint>

#include "geometry/DoubleRect.h"
#include "geometry/Location3.h"
#include "geometry/Segment3D.h"
#include "objectmodel/lobject.h"

class baseIOStream;

class genTrans : public lobject
{
public:
    // A 1 x 1 device.
    genTrans();
    // Both sizes must be non-zero (a failed assertion is reported and
    // construction goes on).
    genTrans(double xd, double yd);
    genTrans(const genTrans& other) = default;
    ~genTrans() override;

    // ---- the device-transform interface -------------------------------------
    // Device units per plan unit, without sign.
    virtual double getAbsScale() const = 0;
    // Resizes the device keeping the view.
    virtual void setDeviceSize(double width, double height) = 0;
    // Zooms so that the device rectangle fills the device.
    virtual void fitToExtent(const DoubleRect& rect) = 0;
    // Pans by device units.
    virtual void translate(double dx, double dy) = 0;
    // Makes the device rectangle the new device.
    virtual void setWindow(const DoubleRect& rect) = 0;
    virtual void zoom(double factor) = 0;
    // Copies another transform of the same class.
    virtual void assignFrom(const genTrans& other) = 0;
    virtual void scale(double sx, double sy) = 0;
    virtual double getXScale() const = 0;
    virtual double getYScale() const = 0;
    virtual Location3 vectorToDevice(const Location3& vector) const = 0;
    virtual Location3 pointToDevice(const Location3& point) const = 0;
    virtual Location3 vectorFromDevice(const Location3& vector) const = 0;
    virtual Location3 pointFromDevice(const Location3& point) const = 0;
    // True for the 2D plan transform (type id 84).
    virtual bool is2D() const;
    virtual bool isVisible(const Location3& point) const = 0;
    // The line of sight through a device point.
    virtual Edge3D viewRay(double x, double y) const = 0;
    // Clips a segment at the near plane; true when it lies wholly in front.
    virtual bool clipSegment(Location3& a, Location3& b) const = 0;
    virtual bool isPerspective() const;
    // Brings the derived matrices (inverses, composites) up to date.
    virtual void update() = 0;

    // ---- object-model part ----------------------------------------------------
    // The object type id; the base has none of its own.
    int16_t which() const override = 0;
    // A new copy of the transform; the caller owns it.
    genTrans* copy() const override = 0;
    // xDev, yDev, the device rectangle and yDirection (7 doubles).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // ---- device size and direction --------------------------------------------
    double getXDev() const { return xDev; }
    double getYDev() const { return yDev; }
    const DoubleRect& getDeviceRect() const { return deviceRect; }
    double getYDirection() const { return yDirection; }
    // Stores the value and updates.
    void setYDirection(double value);
    // xDev = width, yDev = height; the device rectangle is multiplied by the
    // factor.
    void setDeviceSizeScaled(double width, double height, double factor);

protected:
    genTrans& operator=(const genTrans& other) = default;

    // Reads the base's fields. Files before version 1262 store a 16-bit
    // value after them, returned through legacyFlags (when given). Values
    // that are not finite are reported (message 272011607) and replaced by
    // those of a 1 x 1 device.
    void readBase(baseIOStream& stream, int16_t* legacyFlags);

    double xDev = 1.0;
    double yDev = 1.0;
    double yDirection = -1.0;
    DoubleRect deviceRect{0.0, 0.0, 1.0, 1.0};
};

// Widens a rectangle (x0 <= x1, y0 <= y1 expected) in x or y to the aspect
// of a device of xDev x yDev. True with the ratio (rectangle units per
// device unit) on success; false for a zero device size or a rectangle of
// zero width or height (ratio is then 1e10 or the x ratio so far).
bool fitRectToAspect(DoubleRect& rect, double xDev, double yDev, double& ratio);
