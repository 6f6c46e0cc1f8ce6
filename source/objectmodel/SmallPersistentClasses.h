// Small persistent classes that are little more than a type id and a
// default state, kept here until the subsystems they belong to have a home
// of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "objectmodel/lobject.h"

class Wall;
class roofSec;
template <class T>
class SparsePtrArray;
class idManager;

// The record of older plan files (versions 1093 to 1318) that holds a
// floor's electrical objects. It is only ever read: the electrical
// subsystem reads its contents; writing one is a programming error that is
// reported and writes nothing.
class ElectricalCollection : public lobject
{
public:
    static constexpr int16_t typeId = 278;

    ElectricalCollection() = default;
    ~ElectricalCollection() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};

// The wrapper of an object placed freely on a floor: the floor's plan, the
// wrapped object and its placement. A new one (made by the factory before
// its read) holds nothing.
class FreePlanObject : public lobject
{
public:
    static constexpr int16_t typeId = 288;

    FreePlanObject() = default;
    // Wraps the object standing free on the plan at the placement; the
    // wrapper owns the object until it finds an owner of its own.
    FreePlanObject(basePlan* owner, lobject* object, const Location3& placement)
        : mPlan(owner), mObject(object), mPosition(placement)
    {
    }
    FreePlanObject(const FreePlanObject&) = delete;
    FreePlanObject& operator=(const FreePlanObject&) = delete;
    // Deletes the wrapped object unless it has found an owner.
    ~FreePlanObject() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    basePlan* getPlan() const { return mPlan; }
    void setPlan(basePlan* owner) { mPlan = owner; }
    lobject* getObject() const { return mObject; }
    // Where the wrapped object stands and which way it faces (the plan part
    // of the direction gives its facing and length).
    const Location3& getDirection() const { return mDirection; }
    const Location3& getPlacement() const { return mPosition; }

private:
    basePlan* mPlan = nullptr;
    // Owned while it has no owner of its own.
    lobject* mObject = nullptr;
    Location3 mDirection;
    Location3 mPosition;
    // The cached placement axis (start, direction, length), cleared.
    Segment2D mAxis{};
};

// A point where walls meet. Vertices are shared between the walls that
// meet there, the room lines that end there and the plan's vertex table.
// The list of walls is not stored: walls add themselves when they are read.
class WallVertex : public lobject
{
public:
    static constexpr int16_t typeId = 4;

    // A vertex at (0, 0) with index -1 and no walls (the factory's object).
    WallVertex() = default;
    // A vertex at the point, index -1, no walls.
    explicit WallVertex(const Location& position) : mPosition(position) {}
    ~WallVertex() override;

    int16_t which() const override;
    // The position, then the index: 32 bits from version 900, a signed
    // 16-bit value below; below version 300 four more bytes follow.
    baseIOStream& read(baseIOStream& stream) override;
    // The position and the 32-bit index.
    baseIOStream& write(baseIOStream& stream) const override;

    const Location& getPoint() const { return mPosition; }
    void setPoint(const Location& position) { mPosition = position; }
    Location getPosition() const override { return mPosition; }
    // The vertex's place in the plan's vertex table when the plan is
    // written; -1 until then.
    int32_t getIndex() const { return mIndex; }
    void setIndex(int32_t index) { mIndex = index; }
    // The walls that meet at the vertex, in the order they were added (not
    // owned).
    const std::vector<Wall*>& getWalls() const { return mWalls; }
    int32_t getWallCount() const { return static_cast<int32_t>(mWalls.size()); }

private:
    Location mPosition{0.0, 0.0};
    int32_t mIndex = -1;
    std::vector<Wall*> mWalls;
};

// The roof master: the two lists of roof planes it keeps (not owned).
class roofMaster : public lobject
{
public:
    static constexpr int16_t typeId = 265;

    roofMaster();
    roofMaster(const roofMaster&) = delete;
    roofMaster& operator=(const roofMaster&) = delete;
    ~roofMaster() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    SparsePtrArray<roofSec*>& getFirstList() { return *mFirstList; }
    SparsePtrArray<roofSec*>& getSecondList() { return *mSecondList; }
    const SparsePtrArray<roofSec*>& getFirstList() const { return *mFirstList; }
    const SparsePtrArray<roofSec*>& getSecondList() const { return *mSecondList; }

private:
    std::unique_ptr<SparsePtrArray<roofSec*>> mFirstList;
    std::unique_ptr<SparsePtrArray<roofSec*>> mSecondList;
};

// The base of the small helper records of roofs, stairs, trusses, soffits
// and rooms (roofEd, treadEdge, trussPolyEdge, SoffitEdge, roomLine ...).
// It has no type id of its own: each subclass writes its own. Its two
// members (an owner pointer and a value) belong to the object itself: a
// copy starts with them cleared.
class utility : public lobject
{
public:
    static constexpr int16_t typeId = 0;

    utility() = default;
    utility(const utility& other) : lobject(other) {}
    utility& operator=(const utility&) { return *this; }
    ~utility() override;

    int16_t which() const override;
    // The owner-data kind of the record (each subclass answers its own; 0
    // is no kind).
    virtual int32_t getUtilityType() const { return 0; }

    lobject* getUtilityOwner() const { return mOwner; }
    void setUtilityOwner(lobject* owner) { mOwner = owner; }
    int32_t getUtilityValue() const { return mValue; }
    void setUtilityValue(int32_t value) { mValue = value; }

    // The owner-data record's own operations; the base has none of them.
    virtual void setValue(int32_t) {}
    virtual int32_t getValue() const { return -1; }
    virtual void resolveReferences() {}
    virtual void registerReferences(idManager&) {}

private:
    lobject* mOwner = nullptr;
    int32_t mValue = 0;
};

// Registers the classes above, and the other small persistent classes of
// later subsystems (shapes, images, fireplaces, old curved walls), with the
// object factory.
void registerSmallPersistentClasses();
