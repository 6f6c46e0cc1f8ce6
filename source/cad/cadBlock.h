// cadBlock: a named drafting block of the document (its CAD objects, its
// other member objects and its dimensions), placed by block instances.
#pragma once

#include <functional>

class CADObject;
class lobject;

class cadBlock
{
public:
    // Runs the operation on the block's CAD objects, its two further object
    // lists and then its CAD objects again, as the document's object walk
    // visits them.
    static void forEachObject(lobject& block, const std::function<void(lobject&)>& operation);

    // Runs the operation on each of the block's CAD objects, in list order.
    void forEachCADObject(const std::function<void(const CADObject&)>& operation) const;
};
