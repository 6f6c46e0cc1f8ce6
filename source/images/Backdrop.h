// Backdrop: the picture shown behind the 3D views of a plan, with how it is
// wrapped around the viewer. Each document's plan-wide defaults hold one.
#pragma once

#include <cstdint>
#include <string>

#include "objectmodel/lobject.h"
#include "utility/FileList.h"

class Backdrop : public lobject
{
public:
    static constexpr int16_t typeId = 72;
    // The file kind of backdrop pictures in the application's file list.
    static constexpr int32_t fileKind = 8;
    // The program string "Backdrop".
    static constexpr int32_t nameStringId = 6128;
    static constexpr int32_t defaultAngle = 360;

    Backdrop() = default;
    // The copy shares the other's file-list entry.
    Backdrop(const Backdrop& other);
    Backdrop& operator=(const Backdrop& other);
    ~Backdrop() override = default;

    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    // File name (length, characters, zero byte), spherical flag, horizontal
    // and vertical angle. The name is registered without resolving it.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Finds the picture file again when it has one.
    void refreshFromFile() override;
    lobject* copy() const override { return new Backdrop(*this); }
    int32_t getNameStringId() const override { return nameStringId; }
    int16_t which() const override { return typeId; }
    // Hands the picture's file-list entry to the record (when there is one).
    void transferMaterials(MaterialTransferRecord& record, basePlan* target) override;

    // Spherical flag, both angles and the file names equal.
    bool operator==(const Backdrop& other) const;
    bool operator!=(const Backdrop& other) const { return !(*this == other); }

    // The picture file, or "".
    std::string getImageFileName() const { return mImageFile.getName(); }
    // Registers the name (an empty name releases the picture); with resolve
    // the file is found again at once.
    void setImageFileName(const std::string& name, bool resolve);

    bool isSpherical() const { return mSpherical; }
    void setSpherical(bool value) { mSpherical = value; }
    int32_t getHorizontalAngle() const { return mHorizontalAngle; }
    int32_t getVerticalAngle() const { return mVerticalAngle; }
    void setAngles(int32_t horizontal, int32_t vertical)
    {
        mHorizontalAngle = horizontal;
        mVerticalAngle = vertical;
    }
    const FileListRef& imageFile() const { return mImageFile; }

private:
    bool mSpherical = false;
    int32_t mHorizontalAngle = defaultAngle;
    int32_t mVerticalAngle = defaultAngle;
    FileListRef mImageFile;
};

// Enters the backdrop's type id in the object factory.
void registerBackdropType();
