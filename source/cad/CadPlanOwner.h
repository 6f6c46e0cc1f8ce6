// CadPlanOwner: the owner of CAD plan sheets. Floors and the document both
// hold sheets; each keeps its own list and implements the three abstract
// operations. The base keeps the number the next new sheet gets and
// writes and reads it with its owner.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class baseIOStream;
class cadPlan;

class CadPlanOwner
{
public:
    // The first version whose owners carry the next sheet number.
    static constexpr int32_t firstVersionWithNextId = 1483;

    CadPlanOwner() = default;
    CadPlanOwner(const CadPlanOwner&) = default;
    CadPlanOwner& operator=(const CadPlanOwner&) = default;
    virtual ~CadPlanOwner();

    // The owned sheet with the identity, or nothing.
    virtual std::optional<cadPlan*> findCadPlan(int32_t identity) const = 0;
    // The next sheet number, from version 1483 on; older files leave it.
    virtual baseIOStream& read(baseIOStream& stream);
    // The next sheet number (32 bits).
    virtual baseIOStream& write(baseIOStream& stream) const;
    // Takes the sheet. With assign set the sheet gets the next number.
    virtual cadPlan* addCadPlan(cadPlan* sheet, bool assign) = 0;
    // Gives the ownership of the sheet back to the caller.
    virtual cadPlan* releaseCadPlan(cadPlan* sheet) = 0;

    // Hands a sheet that has no owner yet to this owner (keeping its
    // number). A null sheet throws ArtException 272000004; a sheet with an
    // owner fails the condition check and stays where it was. When the
    // owner refuses the sheet by throwing, the sheet is deleted.
    cadPlan* adopt(std::unique_ptr<cadPlan> sheet);
    // adopt for a non-null sheet; null gives null.
    cadPlan* adoptIfAny(cadPlan* sheet);

    int32_t getNextCadPlanId() const { return mNextCadPlanId; }
    void setNextCadPlanId(int32_t id) { mNextCadPlanId = id; }

protected:
    int32_t mNextCadPlanId = 1;
};
