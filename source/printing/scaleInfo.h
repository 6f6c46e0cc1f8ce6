// scaleInfo: the drawing scale of a sheet, read as "value unit = divisor
// unit" (a quarter inch to the foot by default); dotScaleInfo: the
// resolution that turns line weights (dots) into paper lengths.
#pragma once

#include <string>

class baseIOStream;

class scaleInfo
{
public:
    scaleInfo() = default;

    double getValue() const { return mValue; }
    double getDivisor() const { return mDivisor; }
    const std::string& getValueUnit() const { return mValueUnit; }
    const std::string& getDivisorUnit() const { return mDivisorUnit; }
    // Values that are not positive are ignored.
    void setValue(double value);
    void setDivisor(double divisor);
    void setUnits(std::string valueUnit, std::string divisorUnit);

    // Paper length per plan length: the value converted from the value unit
    // to the divisor unit (unchanged when the units do not convert), divided
    // by the divisor; 1 when that is not positive.
    double getRatio() const;
    // Scales the value so that getRatio gives the wanted ratio (nothing
    // changes for a wanted ratio that is not positive).
    void setRatio(double wanted);

    baseIOStream& read(baseIOStream& stream);
    baseIOStream& write(baseIOStream& stream) const;

    bool operator==(const scaleInfo&) const = default;

private:
    double mValue = 0.25;
    double mDivisor = 1.0;
    std::string mValueUnit = "in";
    std::string mDivisorUnit = "ft";
};

class dotScaleInfo
{
public:
    // Dots that fall back when the record's unit does not convert to inches.
    static constexpr double fallbackDotsPerInch = 600.0;

    dotScaleInfo() = default;

    double getDots() const { return mDots; }
    const std::string& getUnit() const { return mUnit; }
    // Dots that are not positive are ignored.
    void setDots(double dots, std::string unit);

    // Dots per inch: the size of one dot converted from the record's unit to
    // inches, inverted; 600 when the unit does not convert or the size is
    // not positive.
    double getDotsPerUnit() const;

    baseIOStream& read(baseIOStream& stream);
    baseIOStream& write(baseIOStream& stream) const;

    bool operator==(const dotScaleInfo&) const = default;

private:
    double mDots = 100.0;
    std::string mUnit = "mm";
};
