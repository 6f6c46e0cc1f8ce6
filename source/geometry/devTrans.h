// The 2D device transform of every plan view and of printing: an affine
// map from plan to device (forward) with its inverse kept up to date after
// every change. Persistent object, type id 84.
#pragma once

#include <cstdint>

#include "geometry/Direction2D.h"
#include "geometry/Location.h"
#include "geometry/genTrans.h"
#include "geometry/transform.h"

// A device rectangle of whole pixels (x0, y0, x1, y1).
struct IntRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const IntRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

class devTrans : public genTrans
{
public:
    static constexpr int16_t typeId = 84;

    // A 1 x 1 device, identity transforms.
    devTrans();
    devTrans(const devTrans& other) = default;
    // A device of xd x yd showing a plan extent of w x h with one uniform
    // scale, the plan origin at the device origin and y flipped.
    devTrans(double xd, double yd, double w, double h);
    devTrans& operator=(const devTrans& other);
    ~devTrans() override;

    // ---- genTrans -------------------------------------------------------------
    double getAbsScale() const override;
    // Keeps the left and top edges of the plan region shown and fills the
    // new width; nothing when the width is 0 (a zero current width is
    // reported).
    void setDeviceSize(double width, double height) override;
    void fitToExtent(const DoubleRect& rect) override;
    void translate(double dx, double dy) override;
    void setWindow(const DoubleRect& rect) override;
    // Nothing: plan views zoom through fitToExtent and scale.
    void zoom(double factor) override;
    // Copies another devTrans; any other transform is reported and not copied.
    void assignFrom(const genTrans& other) override;
    void scale(double sx, double sy) override;
    double getXScale() const override;
    double getYScale() const override;
    Location3 vectorToDevice(const Location3& vector) const override;
    Location3 pointToDevice(const Location3& point) const override;
    Location3 vectorFromDevice(const Location3& vector) const override;
    Location3 pointFromDevice(const Location3& point) const override;
    bool isVisible(const Location3& point) const override;
    Edge3D viewRay(double x, double y) const override;
    bool clipSegment(Location3& a, Location3& b) const override;
    // Recomputes the inverse. When the forward transform has none (it was
    // scaled by 0) the previous inverse is kept and hasCurrentInverse()
    // answers false until an inverse can be made again.
    void update() override;
    void updateInverse() { update(); }

    int16_t which() const override;
    genTrans* copy() const override;
    // The base's fields, flags, then forward, inverse and third.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // ---- mapping ---------------------------------------------------------------
    Location toDevice(const Location& p) const { return forward.apply(p); }
    Location fromDevice(const Location& p) const { return inverse.apply(p); }
    DoubleRect rectToDevice(const DoubleRect& rect) const;
    DoubleRect rectFromDevice(const DoubleRect& rect) const;
    // Both corners rounded to whole device units (halves to even; values
    // beyond the 32-bit range are clamped to it).
    IntRect rectToDeviceInt(const DoubleRect& rect) const;
    DoubleRect rectFromDeviceInt(const IntRect& rect) const;
    Direction2D directionToDevice(const Direction2D& d) const { return forward.applyToDirection(d); }

    // Pans so that the plan origin lies at the device centre.
    void centerOrigin();
    // The plan coordinates of the device rectangle lie within the drafting
    // limit (see drawingLimit).
    bool isWithinLimits() const;
    // The sanity test of a stored view transform: finite-sized scales
    // (at most 1e100), x scale >= 0, y scale <= 0 and aspect ratios of at
    // most 1e10 in both transforms.
    bool isValid() const;

    // The drafting limit of plan coordinates: 32767 / draftDivisions x 5,
    // taken from the drafting units in force at the first call and kept.
    static double drawingLimit();

    // ---- fields ----------------------------------------------------------------
    transform& getForward() { return forward; }
    const transform& getForward() const { return forward; }
    const transform& getInverse() const { return inverse; }
    const transform& getThird() const { return third; }
    void setThird(const transform& t) { third = t; }
    int16_t getFlags() const { return flags; }
    void setFlags(int16_t value) { flags = value; }
    // Replaces the forward transform and updates.
    void setForward(const transform& t);
    // False while the inverse is older than the forward transform (the
    // forward transform has no inverse).
    bool hasCurrentInverse() const { return inverseCurrent; }

    // Used by the 3D view transform when it builds its 2D equivalent.
    friend class devTrans3;

private:
    int16_t flags = 0;
    transform forward;
    transform inverse;
    transform third;
    bool inverseCurrent = true;
};
