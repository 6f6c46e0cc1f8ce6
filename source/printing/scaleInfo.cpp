#include "printing/scaleInfo.h"

#include <cmath>

#include "geometry/unitConv.h"
#include "objectmodel/baseIOStream.h"

void scaleInfo::setValue(double value)
{
    if (value > 0.0)
        mValue = value;
}

void scaleInfo::setDivisor(double divisor)
{
    if (divisor > 0.0)
        mDivisor = divisor;
}

void scaleInfo::setUnits(std::string valueUnit, std::string divisorUnit)
{
    mValueUnit = std::move(valueUnit);
    mDivisorUnit = std::move(divisorUnit);
}

double scaleInfo::getRatio() const
{
    double converted = mValue;
    if (!unitConv::instance().convert(mValueUnit, mDivisorUnit, mValue, converted) || !std::isfinite(converted))
        converted = mValue;
    const double ratio = converted / mDivisor;
    return ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
}

void scaleInfo::setRatio(double wanted)
{
    if (!(wanted > 0.0) || !std::isfinite(wanted))
        return;
    setValue(mValue * wanted / getRatio());
}

baseIOStream& scaleInfo::read(baseIOStream& stream)
{
    double value = 0.0;
    double divisor = 0.0;
    stream.read8(value).read8(divisor);
    stream.readString(mValueUnit).readString(mDivisorUnit);
    // A damaged record keeps a usable scale.
    mValue = value > 0.0 && std::isfinite(value) ? value : scaleInfo().mValue;
    mDivisor = divisor > 0.0 && std::isfinite(divisor) ? divisor : scaleInfo().mDivisor;
    return stream;
}

baseIOStream& scaleInfo::write(baseIOStream& stream) const
{
    stream.write8(mValue).write8(mDivisor);
    return stream.writeString(mValueUnit).writeString(mDivisorUnit);
}

void dotScaleInfo::setDots(double dots, std::string unit)
{
    if (dots > 0.0 && std::isfinite(dots))
        mDots = dots;
    mUnit = std::move(unit);
}

double dotScaleInfo::getDotsPerUnit() const
{
    double inches = 0.0;
    if (!(mDots > 0.0) || !unitConv::instance().convert(mUnit, "in", 1.0 / mDots, inches) || !(inches > 0.0) ||
        !std::isfinite(inches))
        return fallbackDotsPerInch;
    return 1.0 / inches;
}

baseIOStream& dotScaleInfo::read(baseIOStream& stream)
{
    double dots = 0.0;
    stream.read8(dots).readString(mUnit);
    mDots = dots > 0.0 && std::isfinite(dots) ? dots : dotScaleInfo().mDots;
    return stream;
}

baseIOStream& dotScaleInfo::write(baseIOStream& stream) const
{
    return stream.write8(mDots).writeString(mUnit);
}
