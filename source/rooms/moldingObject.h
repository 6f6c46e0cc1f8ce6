// moldingObject: one molding as its owner uses it: a cross-section (the
// geometry, a library profile or symbol) with the size, offset, reference
// edge and side at which it is swept along the owner's path. Rooms keep
// three of them in their room parameters (base molding, chair rail, crown
// molding); walls, openings, cabinets and others keep lists of their own.
//
// Record (type id 93), after the common object part:
//   width, height, offset        doubles (from version 900; three 16-bit
//                                values in stored units before)
//   reference                    16 bits (0 from the top, 1 from the bottom)
//   kind                         16 bits (from 558)
//   inside                       1 byte (from 568)
//   option                       1 byte (from 1506)
//   geometry                     presence byte and object record (from 1225)
// Older forms carry a material descriptor (1227 to 1293), a library key
// (before 556), a material index (570 to 1293) and an embedded profile
// (556 to 1224).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "objectmodel/lobject.h"

class moldingObject : public lobject
{
public:
    static constexpr int16_t typeId = 93;
    // Kinds of molding.
    static constexpr int16_t kindBase = 0;
    static constexpr int16_t kindChairRail = 1;
    static constexpr int16_t kindCrown = 2;
    static constexpr int16_t kindHandrail = 3;
    static constexpr int16_t kindGutter = 5;

    // A molding on the geometry (taken over; may be null). Width and height
    // come from the geometry when it is given.
    explicit moldingObject(lobject* geometry = nullptr);
    // A deep copy (the geometry is copied).
    moldingObject(const moldingObject& other);
    moldingObject& operator=(const moldingObject&) = delete;
    ~moldingObject() override;

    int16_t which() const override { return typeId; }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override;
    bool isRegistered() const override { return true; }

    lobject* getGeometry() const { return mGeometry.get(); }
    // Replaces the geometry (the old one is deleted).
    void setGeometry(lobject* geometry);

    // The geometry's name; without a geometry "Default " and the kind's
    // name ("Base Molding", "Chair Rail", "Crown Molding", "Handrail",
    // "Gutter"), or an empty text for any other kind.
    std::string getDisplayName() const;
    // The display name, or "Molding" when that is empty.
    std::string getNameText() const override;

    // Equal display names, width, height, reference and offset.
    bool isSameMolding(const moldingObject& other) const;
    // isSameMolding, and equal kind, inside and option as well.
    bool isIdentical(const moldingObject& other) const;

    // Switching the unit system scales the sizes by 2.5 (not 2.54).
    void switchUnits(bool toMetric);

    double width = 0.0;
    double height = 0.0;
    double offset = 0.0;
    int16_t reference = 0;
    int16_t kind = -1;
    uint8_t inside = 1;
    uint8_t option = 0;
    // Set while a file before 556 that referred to the library by key is
    // read; not stored.
    uint8_t legacyKey = 0;
    // The material index that files from 570 to 1293 carried (-3: the
    // default material).
    int16_t legacyMaterialIndex = -3;

private:
    std::unique_ptr<lobject> mGeometry;
};

// True when both are null, or both exist and are the same molding.
bool moldingsEqual(const moldingObject* a, const moldingObject* b);

// Registers the molding with the object factory.
void registerMoldingTypes();
