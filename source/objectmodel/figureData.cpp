#include "objectmodel/figureData.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.141592653589793;
}

figureData::figureData(const Location& start, const Location& end, const Location& center, double extra0,
                       double extra1, const Direction2D& startDirection, const Direction2D& endDirection,
                       double radius, bool counterClockwise, bool secondFlag)
    : mStart(start), mEnd(end), mCenter(center), mExtra{extra0, extra1}, mStartDirection(startDirection),
      mEndDirection(endDirection), mRadius(radius), mCounterClockwise(counterClockwise), mSecondFlag(secondFlag)
{
}

figureData::~figureData() = default;

Location figureData::pointAt(double distance) const
{
    const Direction2D along(mStart, mEnd);
    return {mStart.x + along.x * distance, mStart.y + along.y * distance};
}

double figureData::length() const
{
    return mStart.distance(mEnd);
}

Location figureData::getStart() const
{
    return mStart;
}

Location figureData::getEnd() const
{
    return mEnd;
}

bool figureData::isSecondFlagClear() const
{
    return !mSecondFlag;
}

bool figureData::isCounterClockwise() const
{
    return mCounterClockwise;
}

void figureData::setTransform(const devTrans& transform)
{
    mTransform = transform;
    mHasTransform = true;
}

double figureData::toPlanLength(double deviceLength) const
{
    return mHasTransform ? deviceLength / mTransform.getAbsScale() : deviceLength;
}

Location figureData::toDevice(const Location& point) const
{
    return mHasTransform ? mTransform.toDevice(point) : point;
}

double figureData::toDeviceLength(double planLength) const
{
    return mHasTransform ? planLength * mTransform.getAbsScale() : planLength;
}

double figureData::distanceToDegrees(double) const
{
    return 0.0;
}

double figureData::degreesToDistance(double) const
{
    return 0.0;
}

// ---- figureDataArc ---------------------------------------------------------------

figureDataArc::~figureDataArc() = default;

Location figureDataArc::pointAt(double distance) const
{
    double radians = distanceToDegrees(distance) * kPi / 180.0;
    if (!mCounterClockwise)
        radians = -radians;
    Direction2D direction = mStartDirection;
    direction.rotate(radians);
    return {mCenter.x + direction.x * mRadius, mCenter.y + direction.y * mRadius};
}

double figureDataArc::length() const
{
    double a0 = mStartDirection.angleDegrees();
    double a1 = mEndDirection.angleDegrees();
    // Both angles lie in [0, 360), so one turn brings them into order.
    if (mCounterClockwise) {
        while (a1 < a0)
            a1 += 360.0;
    }
    else {
        while (a0 < a1)
            a0 += 360.0;
    }
    const double sweep = mCounterClockwise ? a1 - a0 : a0 - a1;
    return std::fabs(2.0 * kPi * mRadius * sweep / 360.0);
}

double figureDataArc::distanceToDegrees(double distance) const
{
    return distance / (2.0 * kPi * mRadius) * 360.0;
}

double figureDataArc::degreesToDistance(double degrees) const
{
    return std::fabs(2.0 * kPi * mRadius * degrees / 360.0);
}
