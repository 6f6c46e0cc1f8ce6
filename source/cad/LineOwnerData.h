// Owner-data records of edges that lines carry: the platform edge, the
// stair tread edge and the truss outline edge. Each is a utility record
// held by a line (its back pointer names the line) and written inside the
// line's record.
#pragma once

#include <cstdint>
#include <vector>

#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/SmartID.h"

// A platform edge (kind 1): the height profile along the edge's rim and the
// edge's flags and values.
//
// Record (our own layout): the utility part, a 16-bit form version, a
// 32-bit count of rim segments, each segment in the stored form of a wall
// height segment, then flagA, flagB, valueA, valueB, refA, refB, measure
// and refC.
class platEd : public utility
{
public:
    static constexpr int16_t typeId = 216;
    static constexpr int16_t formVersion = 1;

    // One piece of the rim's height profile: over [startDistance,
    // endDistance] along the edge the bound of the given kind runs from
    // startHeight to endHeight, for the layers firstLayer..lastLayer; source
    // names the outline (a roof plane) that set it.
    struct EdgeRef
    {
        int32_t kind = 0;
        double startHeight = 0.0;
        double endHeight = 0.0;
        double startDistance = 0.0;
        double endDistance = 0.0;
        int16_t firstLayer = 0;
        int16_t lastLayer = 0;
        int16_t sourceType = 0;
        SmartID source;
        uint8_t markers = 0; // bits 0 to 5

        // The segment's stored form at the stream's version (older forms
        // as files before 1417 keep them).
        void read(baseIOStream& stream);
        void write(baseIOStream& stream) const;
    };

    platEd() = default;
    ~platEd() override;

    int16_t which() const override { return typeId; }
    int32_t getUtilityType() const override { return 1; }
    bool isStored() const override { return true; }
    lobject* copy() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // The reference index the platform keeps (refC).
    void setValue(int32_t value) override { refC = value; }
    int32_t getValue() const override { return refC; }

    std::vector<EdgeRef> edgeRefs;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    int16_t valueA = 0;
    int16_t valueB = 0;
    int32_t refA = -1;
    int32_t refB = -1;
    double measure = 0.0;
    int32_t refC = -1;
};

// A stair tread edge (kind 7): two flag bits in one byte.
class treadEdge : public utility
{
public:
    static constexpr int16_t typeId = 279;

    treadEdge() = default;
    ~treadEdge() override;

    int16_t which() const override { return typeId; }
    int32_t getUtilityType() const override { return 7; }
    bool isStored() const override { return true; }
    lobject* copy() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Takes bits 0 and 1 of another tread edge.
    void copyFrom(const treadEdge& other);

    bool getFlag(int32_t bit) const { return (flags & (1u << bit)) != 0; }
    void setFlag(int32_t bit, bool on);

    uint8_t flags = 0;
};

// A truss outline edge (kind 8): seven flag bits and a value.
class trussPolyEdge : public utility
{
public:
    static constexpr int16_t typeId = 280;
    static constexpr int32_t firstVersionWithValue = 1224;

    trussPolyEdge() = default;
    ~trussPolyEdge() override;

    int16_t which() const override { return typeId; }
    int32_t getUtilityType() const override { return 8; }
    bool isStored() const override { return true; }
    lobject* copy() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Takes the seven bits and the value of another truss edge.
    void copyFrom(const trussPolyEdge& other);

    uint8_t flags = 0;
    int32_t value = -1;
};

// Registers the three records with the object factory.
void registerLineOwnerDataTypes();
