#include "stairs/firePlace.h"

#include "error/NotBuilt.h"

// ---- firePlace ----------------------------------------------------------------------

firePlace::~firePlace() = default;

int16_t firePlace::getMaterial(const genPlanInfo*, int32_t, bool useDefault) const
{
    if (material == defaultMaterial && useDefault)
        QV_NOT_BUILT("firePlace::getDefaultMaterial");
    return static_cast<int16_t>(material);
}

void firePlace::setMaterial(int32_t, int16_t value)
{
    material = static_cast<uint16_t>(value);
}

// ---- firePlaceC ---------------------------------------------------------------------

QV_DEFINE_ACCEPT(firePlaceC, cabinet)

firePlaceC::firePlaceC() = default;

firePlaceC::firePlaceC(const firePlaceC& other) : cabinet(other), firePlace(other)
{
}

firePlaceC::~firePlaceC() = default;

int16_t firePlaceC::which() const
{
    return typeId;
}

baseIOStream& firePlaceC::read(baseIOStream&)
{
    QV_NOT_BUILT("firePlaceC::read");
}

baseIOStream& firePlaceC::write(baseIOStream&) const
{
    QV_NOT_BUILT("firePlaceC::write");
}

lobject* firePlaceC::copy() const
{
    QV_NOT_BUILT("firePlaceC::copy");
}

int32_t firePlaceC::getNameStringId() const
{
    return nameStringId;
}

int32_t firePlaceC::getHelpTopicId() const
{
    return nameStringId;
}

void firePlaceC::setMaterialSlotId(int32_t slot, int16_t id)
{
    setMaterial(slot, id);
}

basePlan* firePlaceC::getBasePlanPtr() const
{
    return getOwnerPlan();
}

basePlan* firePlaceC::getOwnerPlan() const
{
    return cabinet::getBasePlanPtr();
}
