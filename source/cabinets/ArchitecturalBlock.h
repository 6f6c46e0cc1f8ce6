// ArchitecturalBlock: a group of cabinets and fixtures placed as one
// object. Only what other modules already ask of it is declared here; its
// state, record and behaviour belong to the cabinets subsystem.
#pragma once

#include <functional>

class lobject;

class ArchitecturalBlock
{
public:
    // Calls the function on every member of the block.
    static void forEachMember(lobject& block, const std::function<void(lobject&)>& function);
};
