// The figure a styled line is drawn along: a straight segment (figureData)
// or an arc (figureDataArc), described in the terms the pattern walk needs:
// its length, the point at a distance along it, distances and angles on an
// arc, and plan and device lengths through the drawing context's device
// transform. Plain values built on the stack by the drawing code.
#pragma once

#include "geometry/Direction2D.h"
#include "geometry/Location.h"
#include "geometry/devTrans.h"

class figureData
{
public:
    figureData(const Location& start, const Location& end, const Location& center, double extra0, double extra1,
               const Direction2D& startDirection, const Direction2D& endDirection, double radius,
               bool counterClockwise, bool secondFlag);
    virtual ~figureData();

    // The point at the distance from the start along the figure.
    virtual Location pointAt(double distance) const;
    virtual double length() const;
    virtual Location getStart() const;
    virtual Location getEnd() const;
    virtual bool isSecondFlagClear() const;
    virtual bool isCounterClockwise() const;
    // Copies the context's device transform; lengths and points are
    // converted through it from then on.
    virtual void setTransform(const devTrans& transform);
    virtual double toPlanLength(double deviceLength) const;
    virtual Location toDevice(const Location& point) const;
    virtual double toDeviceLength(double planLength) const;
    // Straight segments have no angles: both answer 0.
    virtual double distanceToDegrees(double distance) const;
    virtual double degreesToDistance(double degrees) const;

    bool hasTransform() const { return mHasTransform; }

protected:
    devTrans mTransform;
    bool mHasTransform = false;
    Location mStart;
    Location mEnd;
    Location mCenter;
    double mExtra[2];
    Direction2D mStartDirection;
    Direction2D mEndDirection;
    double mRadius;
    bool mCounterClockwise;
    bool mSecondFlag;
};

// An arc around mCenter of radius mRadius from mStartDirection to
// mEndDirection, counter-clockwise or clockwise.
class figureDataArc : public figureData
{
public:
    using figureData::figureData;
    ~figureDataArc() override;

    Location pointAt(double distance) const override;
    double length() const override;
    double distanceToDegrees(double distance) const override;
    double degreesToDistance(double degrees) const override;
};
