// firePlace: the fireplace part that both fireplace kinds embed (the
// free-standing one, a cabinet, and the one set into a wall, an opening),
// and firePlaceC, the free-standing kind. Only the part's material and
// side, and the free-standing kind's identity, are here so far; sizes,
// record, outlines and 3D belong to the fireplace subsystem.
#pragma once

#include <cstdint>

#include "cabinets/cabinet.h"

class basePlan;

class firePlace
{
public:
    // The material value that stands for the plan's default fireplace
    // material.
    static constexpr uint16_t defaultMaterial = 0x8000;

    firePlace() = default;
    firePlace(const firePlace&) = default;
    firePlace& operator=(const firePlace&) = default;
    virtual ~firePlace();

    // The material; the plan's default one when it is the default value
    // and useDefault is set.
    virtual int16_t getMaterial(const genPlanInfo* defaults, int32_t slot, bool useDefault) const;
    // Stores the material (there is one slot).
    virtual void setMaterial(int32_t slot, int16_t value);
    // The plan of the object that embeds the part.
    virtual basePlan* getOwnerPlan() const = 0;

    int16_t getSide() const { return side; }
    void setSide(int16_t value) { side = value; }

private:
    uint16_t material = defaultMaterial;
    int16_t side = 0;
};

// A free-standing fireplace: a cabinet with a fireplace part.
class firePlaceC : public cabinet, public firePlace
{
public:
    static constexpr int16_t typeId = 17;
    static constexpr int32_t nameStringId = 6017;

    // A default cabinet with a default fireplace part, ready for its read.
    firePlaceC();
    firePlaceC(const firePlaceC& other);
    ~firePlaceC() override;

    QV_DECLARE_ACCEPT();

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override;
    int32_t getNameStringId() const override;
    int32_t getHelpTopicId() const override;
    // Stores the id in the fireplace part.
    void setMaterialSlotId(int32_t slot, int16_t id) override;
    // The plan, answered through the fireplace part.
    basePlan* getBasePlanPtr() const override;
    basePlan* getOwnerPlan() const override;
};
