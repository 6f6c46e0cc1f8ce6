// Wall: the walls of a floor plan (straight and curved walls, railings,
// beams). Only the class and its identity are here so far; the wall's
// state, record, geometry and behaviour belong to the walls subsystem and
// are added with it.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "objectmodel/lobject.h"

class Electrical;
class WallVertex;

class Wall : public lobject
{
public:
    static constexpr int16_t typeId = 6;

    // A default wall, ready for its read.
    Wall();
    Wall(const Wall& other);
    Wall& operator=(const Wall&) = delete;
    ~Wall() override;

    QV_DECLARE_ACCEPT();

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override;
    // A wall has three children: its two sides and its layer set.
    int32_t getChildCount() const override;
    // 6008 or 6006, chosen by the wall's kind.
    int32_t getHelpTopicId() const override;

    // The wall's kind flags (railing, beam, foundation and the like are
    // told apart by them) and its kind byte.
    uint32_t getKindFlags() const { return mKindFlags; }
    void setKindFlags(uint32_t flags) { mKindFlags = flags; }
    uint8_t getKindByte() const { return mKindByte; }
    void setKindByte(uint8_t value) { mKindByte = value; }
    // The two option bytes (index 0 and 1); other indices read 0 and are
    // not stored.
    uint8_t getOptionByte(int32_t index) const;
    void setOptionByte(int32_t index, uint8_t value);
    // The options the wall dialog edits: No Locate, No Room Definition and
    // the bytes of its check boxes 118, 120 and 121.
    void setNoLocate(uint8_t flag) { mNoLocate = flag; }
    uint8_t getNoLocate() const { return mNoLocate; }
    void setNoRoomDefinition(uint8_t flag) { mNoRoomDefinition = flag; }
    uint8_t getNoRoomDefinition() const { return mNoRoomDefinition; }
    uint8_t getOptionFlag118() const { return mOptionFlag118; }
    uint8_t getOptionFlag120() const { return mOptionFlag120; }
    uint8_t getOptionFlag121() const { return mOptionFlag121; }
    void setOptionFlag118(uint8_t flag) { mOptionFlag118 = flag; }
    void setOptionFlag120(uint8_t flag) { mOptionFlag120 = flag; }
    void setOptionFlag121(uint8_t flag) { mOptionFlag121 = flag; }
    // Wall prototypes of plans older than version 1310 take the flags of
    // today's walls: slot 15 (the foundation wall) or another wall slot.
    void upgradeLegacyDefaultFlags(int32_t defaultSlot);

    // The electrical objects placed in the wall (not owned).
    std::list<Electrical*>& getElectricals() { return mElectricals; }
    const std::list<Electrical*>& getElectricals() const { return mElectricals; }
    // Calls the operation on each door, window and opening placed in the
    // wall, in order.
    void forEachOpening(const std::function<void(lobject&)>& operation);
    // The vertices of the wall's outline.
    std::vector<std::shared_ptr<WallVertex>> getOutlineVertices() const;
    // A pony wall: the lower part has a wall type.
    bool hasLowerWall() const;
    // Both ends of every height segment of the kind move up by delta.
    void moveHeightSegmentStarts(int32_t kind, double delta);
    // Appends the wall's sub-objects: its openings, then its electrical
    // objects.
    void collectChildObjects(std::vector<lobject*>& objects) const;
    // Adds the wall's reference for the floor below (kind 1) or above (2).
    void addFloorReference(std::list<std::unique_ptr<lobject>>& references, int32_t kind) const;
    // The wall byte that keeps the wall out of its floor's extent.
    bool isKeptOutOfExtent() const;

    // ---- geometry queries ----------------------------------------------------
    // Perpendicular distance of a point from the base line, signed by side.
    double getSignedDistance(const Location& point) const;
    // Signed offset of a side's (0 or 1) surface from the base line, in the
    // sense of getSignedDistance; part 0 is the whole wall.
    double getSurfaceOffset(int16_t side, int32_t part) const;
    // Whether a segment runs along the wall (parallel within tolerance).
    bool isSegmentAlong(const Segment2D& segment, double tolerance) const;
    // The length over which a segment runs along the wall.
    double getOverlapLength(const Segment2D& segment) const;

private:
    uint32_t mKindFlags = 0;
    uint8_t mKindByte = 0;
    uint8_t mOptionBytes[2] = {0, 0};
    uint8_t mNoLocate = 0;
    uint8_t mNoRoomDefinition = 0;
    uint8_t mOptionFlag118 = 0;
    uint8_t mOptionFlag120 = 0;
    uint8_t mOptionFlag121 = 0;
    std::list<Electrical*> mElectricals;
};

// The curved wall of older files (record type 8). It is read into a wall
// of its own class and answers, and is written, as a wall.
class cirWall_v11 : public Wall
{
public:
    static constexpr int16_t recordTypeId = 8;

    cirWall_v11();
    ~cirWall_v11() override;
};
