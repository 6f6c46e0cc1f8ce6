// The plan's default objects: the 38 prototypes from which new doors,
// windows, walls, cabinets, schedules, roads, cameras and the rest are
// copied. Each kind belongs to a subsystem of its own; that subsystem
// registers here the factory that makes its prototype. A slot whose factory
// is not registered yet stays empty when the defaults are ensured.
//
// A default object read from a plan whose class is not part of this program
// yet is kept as its raw record (RawObjectRecord) and written back exactly as
// it was read, so that saving such a plan never loses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objectmodel/lobject.h"

class Document;
class baseIOStream;
class genPlanInfo;

// Number of slots of the default-object table; slot 0 is never used.
constexpr int32_t DefaultNumDefaults = 38;

namespace DefaultObjectRegistry
{
// Makes the prototype of one slot for the given plan-wide defaults; the
// document may be null (a genPlanInfo without a document).
using Factory = lobject* (*)(genPlanInfo& info, Document* document);

// Registers the factory of a slot (1 to 37) and answers the one it
// replaces; a null factory removes the entry. Other slots throw
// std::out_of_range.
Factory registerFactory(int32_t index, Factory factory);
Factory registeredFactory(int32_t index);

// The new prototype of a slot, or null when its factory is not registered
// (or the slot is 0 or out of range).
lobject* create(int32_t index, genPlanInfo& info, Document* document);

// The slot's name ("Exterior Door", ...), "Defaults" for slot 0, empty for
// slots out of range.
const char* slotName(int32_t index);

// Puts a slot's factory in place for a scope and the previous one back
// when it ends.
class ScopedFactory
{
public:
    ScopedFactory(int32_t index, Factory factory) : mIndex(index), mPrevious(registerFactory(index, factory)) {}
    ~ScopedFactory() { registerFactory(mIndex, mPrevious); }
    ScopedFactory(const ScopedFactory&) = delete;
    ScopedFactory& operator=(const ScopedFactory&) = delete;

private:
    int32_t mIndex;
    Factory mPrevious;
};
} // namespace DefaultObjectRegistry

// The record of an object whose class this program does not have yet,
// kept byte for byte: the type id and the body as it stood in the record.
class RawObjectRecord : public lobject
{
public:
    RawObjectRecord(int16_t type, std::vector<unsigned char> body);

    int16_t which() const override { return mType; }
    int16_t recordType() const override { return mType; }
    bool isStored() const override { return true; }
    // The body bytes as they were read.
    baseIOStream& write(baseIOStream& stream) const override;
    // A raw record is only ever made by readObjectRecordKeepingRaw; reading
    // a body into one is refused with baseIOStream::badData.
    baseIOStream& read(baseIOStream& stream) override;

    const std::vector<unsigned char>& body() const { return mBody; }

private:
    int16_t mType;
    std::vector<unsigned char> mBody;
};

// Writes one object record like writeObject. A RawObjectRecord on a stream
// whose records carry their length (guarded records on file streams) is
// written exactly as it was read; on the other streams, whose records have
// no length, its body is preceded by its 32-bit byte count so that this
// program can read it back.
void writeObjectRecordKeepingRaw(const lobject* object, baseIOStream& stream, bool guarded = true);

// Reads one object record like readObject, but a record of a class of the
// record format that has no constructor yet becomes a RawObjectRecord
// instead of failing. Such a record can only be kept when its length is
// known: on a file stream without record lengths (versions before 972) it
// is reported as not built. Answers null for the null record and for a
// record whose body could not be read.
lobject* readObjectRecordKeepingRaw(baseIOStream& stream, bool guarded = true);
