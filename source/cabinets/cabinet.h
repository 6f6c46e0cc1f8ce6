// cabinet: base, wall and full-height cabinets, and the base of the other
// free-standing box objects (architectural blocks, symbol objects,
// free-standing fireplaces). Here: the class, its identity, and the values
// the floor keeps in step with it (its kind byte, its slot in the floor's
// cabinet array and its cabinet number). The cabinet's geometry, record and
// behaviour belong to the cabinets subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class CabinetOutlineSource;

class cabinet : public lobject
{
public:
    static constexpr int16_t typeId = 15;

    // Cabinet kinds (the kind byte).
    static constexpr uint8_t kindBase = 0;
    static constexpr uint8_t kindFullHeight = 1;
    static constexpr uint8_t kindWall = 2;
    static constexpr uint8_t kindShelf = 3;
    static constexpr uint8_t kindSoffit = 4;
    static constexpr uint8_t kindPartition = 5;

    // A default cabinet, ready for its read.
    cabinet();
    cabinet(const cabinet& other);
    cabinet& operator=(const cabinet&) = delete;
    ~cabinet() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override;

    // The kind byte: base, full height, wall, shelf, soffit or partition
    // (0 to 5).
    uint8_t getCabinetKind() const { return mCabinetKind; }
    void setCabinetKind(uint8_t kind) { mCabinetKind = kind; }

    // The cabinet's slot in its floor's cabinet array (-1: none). The floor
    // sets it whenever the cabinet moves to another slot.
    int32_t getIndex() const { return mIndex; }
    void setIndex(int32_t index) { mIndex = index; }

    // The cabinet's number in its numbering series (-1: not numbered yet).
    int32_t getCabinetNumber() const { return mCabinetNumber; }
    void setCabinetNumber(int32_t number) { mCabinetNumber = number; }

    // The two numbering series of a floor's cabinets: a cabinet counts in
    // the first series when the first test holds, else in the second when
    // the second holds, else in none.
    virtual bool isInFirstNumberingSeries() const;
    virtual bool isInSecondNumberingSeries() const;

    // Recomputes the cabinet's connections to its neighbours.
    virtual void updateConnections();
    // The repairs a cabinet read from a file of that version needs.
    virtual void repairAfterRead(int32_t version);
    // The cabinet seen as a source of its outline at a height.
    virtual const CabinetOutlineSource* getOutlineSource() const;

private:
    uint8_t mCabinetKind = kindBase;
    int32_t mIndex = -1;
    int32_t mCabinetNumber = -1;
};
