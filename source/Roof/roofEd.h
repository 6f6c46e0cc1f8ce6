// roofEd: the owner data a roof-plane edge keeps on its line (kind 6).
// Its fields, record and behaviour belong to the roofs.
#pragma once

#include <cstdint>

#include "objectmodel/SmallPersistentClasses.h"

class roofEd : public utility
{
public:
    static constexpr int16_t typeId = 262;

    roofEd();
    ~roofEd() override;

    int16_t which() const override { return typeId; }
    int32_t getUtilityType() const override { return 6; }
};
