#include "images/ImageBox.h"

#include "error/NotBuilt.h"

QV_DEFINE_ACCEPT(ImageBox, lobject)
QV_DEFINE_ACCEPT(MetaFileBox, ImageBox)

ImageBox::ImageBox() = default;

ImageBox::ImageBox(const ImageBox& other) : lobject(other)
{
}

ImageBox::~ImageBox() = default;

baseIOStream& ImageBox::read(baseIOStream&)
{
    QV_NOT_BUILT("ImageBox::read");
}

baseIOStream& ImageBox::write(baseIOStream&) const
{
    QV_NOT_BUILT("ImageBox::write");
}

MetaFileBox::MetaFileBox() = default;

MetaFileBox::MetaFileBox(const MetaFileBox& other) : ImageBox(other), mMetaFile(other.mMetaFile)
{
}

MetaFileBox::~MetaFileBox() = default;

int16_t MetaFileBox::which() const
{
    return typeId;
}

baseIOStream& MetaFileBox::read(baseIOStream&)
{
    QV_NOT_BUILT("MetaFileBox::read");
}

baseIOStream& MetaFileBox::write(baseIOStream&) const
{
    QV_NOT_BUILT("MetaFileBox::write");
}

int32_t MetaFileBox::getNameStringId() const
{
    return nameStringId;
}

int32_t MetaFileBox::getHelpTopicId() const
{
    return helpTopicStringId;
}

std::pair<double, double> MetaFileBox::getNaturalSize() const
{
    return {mMetaFile.width, mMetaFile.height};
}
