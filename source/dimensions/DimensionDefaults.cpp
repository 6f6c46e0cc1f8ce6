#include "dimensions/DimensionDefaults.h"
#include "dimensions/ViewDimensionDefaults.h"

#include "error/NotBuilt.h"

DimensionDefaults::~DimensionDefaults() = default;

double DimensionDefaults::getValue(int32_t i) const
{
    return i >= 0 && i < valueCount ? mValues[static_cast<size_t>(i)] : 0.0;
}

void DimensionDefaults::setValue(int32_t i, double value)
{
    if (i >= 0 && i < valueCount)
        mValues[static_cast<size_t>(i)] = value;
}

uint8_t DimensionDefaults::getFlag(int32_t i) const
{
    return i >= 0 && i < flagCount ? mFlags[static_cast<size_t>(i)] : 0;
}

void DimensionDefaults::setFlag(int32_t i, uint8_t value)
{
    if (i >= 0 && i < flagCount)
        mFlags[static_cast<size_t>(i)] = value;
}

const fontObj& DimensionDefaults::getFont() const
{
    QV_NOT_BUILT("DimensionDefaults::getFont");
}

void DimensionDefaults::setFont(const fontObj&)
{
    QV_NOT_BUILT("DimensionDefaults::setFont");
}

baseIOStream& DimensionDefaults::read(baseIOStream&)
{
    QV_NOT_BUILT("DimensionDefaults::read");
}

baseIOStream& DimensionDefaults::write(baseIOStream&) const
{
    QV_NOT_BUILT("DimensionDefaults::write");
}

void getViewDimensionDefaults(drawingContext&, DimensionDefaults&)
{
    QV_NOT_BUILT("getViewDimensionDefaults");
}

void DimensionDefaults::updateFromOptionBits(const std::array<uint32_t, 4>&)
{
    QV_NOT_BUILT("DimensionDefaults::updateFromOptionBits");
}
