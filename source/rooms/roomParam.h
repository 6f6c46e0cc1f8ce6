// roomParam: the room parameters of a floor (heights, structure thicknesses, materials).
// The heights and material indexes that the floor reads and moves are here;
// the rest of the state, the record and the behaviour belong to the rooms
// subsystem and are added with it.
#pragma once

#include <array>
#include <cstdint>
#include <set>

#include "objectmodel/lobject.h"

class Document;

class roomParam : public lobject
{
public:
    static constexpr int16_t typeId = 59;
    static constexpr int32_t numMATCATEGORY = 4;
    static constexpr int32_t numFLOORTYPE = 6;
    // Of the per-floor-type row, the first five are used.
    static constexpr int32_t usedFloorTypes = 5;

    // Room parameters of a floor kind (1: an ordinary floor).
    explicit roomParam(int32_t floorKind);
    roomParam(const roomParam& other);
    roomParam& operator=(const roomParam&) = delete;
    ~roomParam() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override;
    // The room defaults that floor records before version 300 carry.
    void readOldRoomDefaults(baseIOStream& stream);

    // ---- heights, in drafting fractions --------------------------------------------------
    int32_t floorElevation = 0;
    int32_t ceilingHeight = 0;
    int32_t thirdHeight = 0;
    // Further heights that a new floor at index 0 starts without.
    std::array<int32_t, 3> furtherHeights{};
    // Flag word (room parameters of a room keep theirs).
    uint32_t flags = 0;

    // ---- material indexes ----------------------------------------------------------------
    std::array<int16_t, 3> singleMaterials{};
    // Two per category.
    std::array<std::array<int16_t, 2>, numMATCATEGORY> categoryMaterials{};
    std::array<std::array<int16_t, numFLOORTYPE>, numMATCATEGORY> floorTypeMaterials{};
    // Inserts every material index into the set: the three single ones,
    // then per category its first index, floor type 0, its second index and
    // floor types 1 to 4.
    void collectMaterials(std::set<int16_t>& materials) const;
    // The floor-type material of a category; indexes out of range are
    // reported and answer entry (0, 0).
    int16_t getFloorTypeMaterial(int32_t index1, int32_t index2) const;

private:
    int32_t mFloorKind;
};
