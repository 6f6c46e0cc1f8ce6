// lineBox: the owner data of a path's centre-line segment (kind 4). Its
// fields, record and behaviour belong to the stairs and paths.
#pragma once

#include <cstdint>

#include "objectmodel/SmallPersistentClasses.h"

class lineBox : public utility
{
public:
    static constexpr int16_t typeId = 225;

    lineBox();
    ~lineBox() override;

    int16_t which() const override { return typeId; }
    int32_t getUtilityType() const override { return 4; }
};
