// trussInfo: the truss data a roof line keeps as its owner data (kind 11).
// Its fields, record and behaviour belong to the roofs.
#pragma once

#include <cstdint>

#include "objectmodel/SmallPersistentClasses.h"

class trussInfo : public utility
{
public:
    static constexpr int16_t typeId = 230;

    trussInfo();
    ~trussInfo() override;

    int16_t which() const override { return typeId; }
    int32_t getUtilityType() const override { return 11; }
};
