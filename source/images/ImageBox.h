// ImageBox: the boxes of a plan that show a picture (bitmaps, metafiles).
// Only the shared base and the metafile box's identity, held picture and
// natural size are here so far; drawing, editing and the records belong to
// the images subsystem and are added with it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "objectmodel/lobject.h"

class ImageBox : public lobject
{
public:
    ImageBox();
    ImageBox(const ImageBox& other);
    ImageBox& operator=(const ImageBox&) = delete;
    ~ImageBox() override;

    QV_DECLARE_ACCEPT();

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // The size of the held picture (width, height) in its own units.
    virtual std::pair<double, double> getNaturalSize() const = 0;
};

// An enhanced metafile: its bytes and its frame size. The empty one has no
// bytes and a zero size.
struct EnhancedMetaFile
{
    std::vector<uint8_t> data;
    double width = 0.0;
    double height = 0.0;
};

class MetaFileBox : public ImageBox
{
public:
    static constexpr int16_t typeId = 295;
    static constexpr int32_t nameStringId = 6127;
    static constexpr int32_t helpTopicStringId = 6285;

    // A box holding an empty metafile.
    MetaFileBox();
    MetaFileBox(const MetaFileBox& other);
    ~MetaFileBox() override;

    QV_DECLARE_ACCEPT();

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    int32_t getNameStringId() const override;
    int32_t getHelpTopicId() const override;

    // The size of the held metafile (width, height).
    std::pair<double, double> getNaturalSize() const override;
    const EnhancedMetaFile& getMetaFile() const { return mMetaFile; }
    void setMetaFile(EnhancedMetaFile metaFile) { mMetaFile = std::move(metaFile); }

private:
    EnhancedMetaFile mMetaFile;
};
