// SymbolPool: the symbols gathered for a library operation: each child
// symbol with its 3D model and a copy of its block.
#pragma once

class lobject;

class SymbolPool
{
public:
    virtual ~SymbolPool();

    // Takes the child's symbol model and block (a copy of the block made
    // for this pool) and records the child with them.
    virtual void addChildSymbol(lobject& child, bool flag);
};
