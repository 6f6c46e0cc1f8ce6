#include "printing/sheetSetup.h"

#include <cmath>
#include <utility>

#include "objectmodel/baseIOStream.h"

namespace
{
void readRect(baseIOStream& stream, DoubleRect& rect)
{
    stream.read8(rect.left).read8(rect.top).read8(rect.right).read8(rect.bottom);
}

void writeRect(baseIOStream& stream, const DoubleRect& rect)
{
    stream.write8(rect.left).write8(rect.top).write8(rect.right).write8(rect.bottom);
}
} // namespace

sheetSetup::~sheetSetup() = default;

DoubleRect sheetSetup::getPaperRectInches() const
{
    double w = mPaper.widthInches();
    double h = mPaper.heightInches();
    if (mLandscape != 0)
        std::swap(w, h);
    return DoubleRect(0.0, 0.0, w, h);
}

double sheetSetup::lineWeightToPlan(double weight, double ratio) const
{
    if (ratio == 0.0)
        ratio = mScale.getRatio();
    const double denominator = ratio * mDotScale.getDotsPerUnit();
    if (denominator == 0.0 || !std::isfinite(denominator))
        return 0.0;
    return std::fabs(weight / denominator);
}

baseIOStream& sheetSetup::read(baseIOStream& stream)
{
    // Read into a fresh record first, so that a short record leaves this one
    // whole.
    sheetSetup fresh;
    readRect(stream, fresh.mPhysicalPage);
    readRect(stream, fresh.mPrintableArea);
    fresh.mPaper.read(stream);
    stream.read1(fresh.mLandscape).read1(fresh.mPrinterLandscape).read1(fresh.mShowSheet).read1(fresh.mShowPages);
    if (stream.getVersion() >= versionWithScale)
        fresh.mScale.read(stream);
    if (stream.getVersion() >= versionWithDotScale)
        fresh.mDotScale.read(stream);
    *this = fresh;
    return stream;
}

baseIOStream& sheetSetup::write(baseIOStream& stream) const
{
    writeRect(stream, mPhysicalPage);
    writeRect(stream, mPrintableArea);
    mPaper.write(stream);
    stream.write1(mLandscape).write1(mPrinterLandscape).write1(mShowSheet).write1(mShowPages);
    mScale.write(stream);
    return mDotScale.write(stream);
}
