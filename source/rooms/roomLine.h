// roomLine: the edge of a room along a wall side or a room divider. Only
// its place among the owner data of lines is declared here so far; its
// state and behaviour come with the rooms module.
#pragma once

#include "objectmodel/SmallPersistentClasses.h"

class roomLine : public utility
{
public:
    roomLine();
    ~roomLine() override;

    int32_t getUtilityType() const override { return 2; }
};
