// cadBlock: a named drafting block of the document (its CAD objects, its
// other member objects and its dimensions), placed by block instances.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CADObject;
class baseIOStream;
class lobject;
class pictIO;

class cadBlock
{
public:
    // Runs the operation on the block's CAD objects, its two further object
    // lists and then its CAD objects again, as the document's object walk
    // visits them.
    static void forEachObject(lobject& block, const std::function<void(lobject&)>& operation);

    // Runs the operation on each of the block's CAD objects, in list order.
    void forEachCADObject(const std::function<void(const CADObject&)>& operation) const;

    // A new block read from a block record body at the stream's version
    // (the blocks of the block lists of older plans).
    static std::unique_ptr<lobject> readBody(baseIOStream& stream);
    // A new block built from the current record of an old record file and
    // the records of its members that follow it (record kind 81 or 97).
    static std::unique_ptr<lobject> fromRecordFile(pictIO& file, int16_t kind);
};
