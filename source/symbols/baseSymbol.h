// Library symbols placed in a plan.
#pragma once

#include "objectmodel/lobject.h"

class matList;

class baseSymbol : public lobject
{
public:
    // Stores the rows of the list that belong to this symbol, with the
    // object that holds the symbol as their owner.
    void storeOwnerRows(matList& list, lobject* owner);
};
