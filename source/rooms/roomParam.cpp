#include "rooms/roomParam.h"

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"

roomParam::roomParam(int32_t floorKind) : mFloorKind(floorKind) {}

roomParam::roomParam(const roomParam& other)
    : lobject(other), floorElevation(other.floorElevation), ceilingHeight(other.ceilingHeight),
      thirdHeight(other.thirdHeight), furtherHeights(other.furtherHeights), flags(other.flags),
      singleMaterials(other.singleMaterials), categoryMaterials(other.categoryMaterials),
      floorTypeMaterials(other.floorTypeMaterials), mFloorKind(other.mFloorKind)
{
}

roomParam::~roomParam() = default;

int16_t roomParam::which() const
{
    return typeId;
}

lobject* roomParam::copy() const
{
    return new roomParam(*this);
}

baseIOStream& roomParam::read(baseIOStream&)
{
    QV_NOT_BUILT("roomParam::read");
}

baseIOStream& roomParam::write(baseIOStream&) const
{
    QV_NOT_BUILT("roomParam::write");
}

int16_t roomParam::getFloorTypeMaterial(int32_t index1, int32_t index2) const
{
    if (!(index1 >= 0 && index1 < numMATCATEGORY && index2 >= 0 && index2 < numFLOORTYPE)) {
        QV_ASSERT(index1 < numMATCATEGORY && index2 < numFLOORTYPE);
        return floorTypeMaterials[0][0];
    }
    return floorTypeMaterials[static_cast<size_t>(index1)][static_cast<size_t>(index2)];
}

void roomParam::collectMaterials(std::set<int16_t>& materials) const
{
    for (int16_t index : singleMaterials)
        materials.insert(index);
    for (int32_t category = 0; category < numMATCATEGORY; ++category) {
        const auto& pair = categoryMaterials[static_cast<size_t>(category)];
        materials.insert(pair[0]);
        materials.insert(getFloorTypeMaterial(category, 0));
        materials.insert(pair[1]);
        for (int32_t type = 1; type < usedFloorTypes; ++type)
            materials.insert(getFloorTypeMaterial(category, type));
    }
}


void roomParam::readOldRoomDefaults(baseIOStream&)
{
    QV_NOT_BUILT("roomParam::readOldRoomDefaults");
}
