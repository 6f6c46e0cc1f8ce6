// roofParms: the document's roof defaults and roof-generation settings,
// with one roofParmsA entry of 16-bit structure values per floor. The
// record, the defaults and the generator settings belong to the roofs.
#pragma once

#include <cstdint>

class roofParmsA
{
public:
    // Value i of the entry.
    int16_t getValue(int32_t index) const;
    // The thickness of the structure under the entry's floor (fine units).
    int32_t getStructureThickness() const;
};

class genPlanInfo;
class roofMaster;
class roofSec;

class roofParms
{
public:
    // The roof parameters the plan-wide defaults hold.
    static roofParms* getDocumentParms(const genPlanInfo& defaults);
    // The entry of floor index k.
    roofParmsA* getItem(int32_t k) const;
    // The option bits of roof building.
    uint32_t getFlags() const;
    // The option byte that gable and eave lines consult.
    uint8_t getLineOption() const;
    // The material of a roof material slot (0x8000: none).
    uint16_t getSlotMaterial(int32_t slot) const;
    // The roof master of older files, or null.
    roofMaster* getRoofMaster() const;
    // The material records of every roof surface are removed.
    void removeSurfaceMaterials();
};

// A roof section taken out of its roof master: told that it leaves, then
// deleted.
void discardRoofSection(roofSec* section);
