#include "images/Backdrop.h"

#include "images/PictureFiles.h"
#include "materials/MaterialObject.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/Visitor.h"
#include "objectmodel/baseIOStream.h"

Backdrop::Backdrop(const Backdrop& other)
    : lobject(other), mSpherical(other.mSpherical), mHorizontalAngle(other.mHorizontalAngle),
      mVerticalAngle(other.mVerticalAngle), mImageFile(other.mImageFile)
{
}

Backdrop& Backdrop::operator=(const Backdrop& other)
{
    if (this == &other)
        return *this;
    mSpherical = other.mSpherical;
    mHorizontalAngle = other.mHorizontalAngle;
    mVerticalAngle = other.mVerticalAngle;
    if (other.mImageFile.isValid())
        mImageFile.assign(other.mImageFile.getName(), other.mImageFile.getKind());
    else
        mImageFile.release();
    return *this;
}

void Backdrop::accept(BaseVisitor& visitor) const
{
    VisitorDispatch::visitOrPass<Backdrop, lobject>(*this, visitor);
}

void Backdrop::accept(BaseVisitor& visitor)
{
    VisitorDispatch::visitOrPass<Backdrop, lobject>(*this, visitor);
}

baseIOStream& Backdrop::read(baseIOStream& stream)
{
    std::string name;
    stream.readString(name);
    uint8_t spherical = 0;
    stream.read1(spherical);
    stream.read4(mHorizontalAngle);
    stream.read4(mVerticalAngle);
    mSpherical = spherical != 0;
    setImageFileName(name, false);
    return stream;
}

baseIOStream& Backdrop::write(baseIOStream& stream) const
{
    stream.writeString(getImageFileName());
    stream.write1(mSpherical ? 1 : 0);
    stream.write4(mHorizontalAngle);
    stream.write4(mVerticalAngle);
    return stream;
}

void Backdrop::refreshFromFile()
{
    if (!mImageFile.isValid())
        return;
    const std::string found = findImageFile(mImageFile.getName(), false);
    if (found != mImageFile.getName())
        mImageFile.assign(found, fileKind);
}

void Backdrop::transferMaterials(MaterialTransferRecord& record, basePlan*)
{
    refreshFromFile();
    if (!getImageFileName().empty())
        record.collectFile(mImageFile.getEntry());
}

bool Backdrop::operator==(const Backdrop& other) const
{
    return mSpherical == other.mSpherical && mHorizontalAngle == other.mHorizontalAngle &&
           mVerticalAngle == other.mVerticalAngle && getImageFileName() == other.getImageFileName();
}

void Backdrop::setImageFileName(const std::string& name, bool resolve)
{
    mImageFile.assign(name, fileKind);
    if (resolve)
        refreshFromFile();
}

void registerBackdropType()
{
    ObjectFactory::registerObjectType(Backdrop::typeId, &ObjectFactory::construct<Backdrop>);
}
