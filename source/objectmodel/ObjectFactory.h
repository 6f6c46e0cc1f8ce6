// Object records and the object factory.
//
// Every persistent object is written to a stream as one object record:
//
//   check word   16 bits, 0xABCD   guarded records, not on undo streams
//   type id      16 bits, signed   always; -1 = no object, ends the record
//   length       32 bits           guarded records on file streams (not
//                                  undo): bytes from this field's first
//                                  byte to the end of the body, the field
//                                  itself included
//   body                           what the object's write produces
//
// On reading, the check word is expected from version 943 on and the length
// from version 972 on. Reading turns the type id into an empty object of the
// right class through the factory, then lets the object read its body. The
// drafting-unit mode in force when a record's head or body starts to be read
// is in force again when that step ends, also by an exception.
//
// The factory is a registration table: each subsystem registers the
// constructors of its own classes under their type ids (registerObjectType)
// from one registration function of its own, which is called from
// ObjectFactory::registerBuiltInTypes in ObjectFactory.cpp. Only the type
// ids of the program's record format are accepted; an id with no
// constructor registered is read as an unknown id ("No constructor").
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "objectmodel/baseIOStream.h"
#include "objectmodel/lobject.h"

class baseIOStream;
class Document;

// Writes the object's record. An undo stream never carries check words or
// lengths. An object that is not stored is written as the check word (when
// guarded) and the type id -1; a null pointer is written the same way. An
// object whose record type is 0 cannot be read back: it is refused with an
// assertion and baseIOStream::badData, and nothing is written.
void writeObject(const lobject* object, baseIOStream& stream, bool guarded = true);
void writeObject(const lobject& object, baseIOStream& stream, bool guarded = true);

// Reads one record: the new object (the caller owns it), the shared null
// object for type id -1 (never to be deleted; see isSharedNullObject), or
// null when the body could not be read. A broken head (wrong check word,
// unknown type id) throws baseIOStream::badData; a body that throws
// abortRead deletes the object and passes abortRead on; any other failure
// of the body deletes the object and answers null (the stream is then past
// the record when the record has a length).
lobject* readObject(baseIOStream& stream, bool guarded = true);

// The first step of readObject: reads the head and creates the empty object
// (or answers the shared null object).
lobject* createObjectFromStream(baseIOStream& stream, bool guarded = true);

// The second step: reads the length (when present) and the body into the
// object. A body that ends short of or past the record's length is reported
// (272030113) and the stream is set to the record's end; so is a body that
// throws a stream exception other than abortRead, which is then thrown on.
// A null object throws ArtException 272000004.
void readObjectBody(baseIOStream& stream, lobject* object, bool guarded = true);

// The factory: a new default-state object of the class registered for the
// type id, given the document for the constructors that take one. An id
// with no constructor throws baseIOStream::badData after the debugger text
// "... : createObject(type =N) : No constructor."; so does an id whose class
// needs a document when there is none. A failed allocation answers null.
lobject* createObjectByType(int16_t type, Document* document);

// Reads one record as a T: null when nothing was read or the record was the
// null object. An object of another class is reported ("tobj != NULL") and
// deleted, and the read fails with baseIOStream::badData: the data is not
// what the reader expects at this place.
template <class T>
T* readObjectAs(baseIOStream& stream, bool guarded = true);

// True for the shared object that stands for the records of type id -1.
bool isSharedNullObject(const lobject* object);

// Deletes an object that readObject answered, unless it is the shared null
// object.
void deleteReadObject(lobject* object);

namespace ObjectFactory
{
// A constructor of the table: a new object in its default state; the
// document is given to the classes that take one.
using Constructor = lobject* (*)(Document* document);

template <class T>
lobject* construct(Document*)
{
    return new T();
}

template <class T>
lobject* constructWithDocument(Document* document)
{
    return new T(document);
}

// One type id of the record format.
struct TypeInfo
{
    int16_t type;
    // The class the id creates.
    const char* className;
    // The class cannot be made without a document.
    bool needsDocument;
};

// The type ids of the record format, ascending.
const std::vector<TypeInfo>& knownTypes();
// The entry of the id; null when the record format has no such id.
const TypeInfo* findType(int16_t type);

// Registers the constructor of an id of the record format and returns the
// one it replaces (null for none); a null constructor removes the entry.
// Ids outside the record format are refused with std::invalid_argument.
Constructor registerObjectType(int16_t type, Constructor constructor);
// The constructor registered for the id, or null.
Constructor registeredConstructor(int16_t type);
bool isRegistered(int16_t type);

// Registers the classes of every subsystem that is part of the program.
// Runs once, on the first use of the factory; a subsystem adds its own
// registration function here when it is built.
void registerBuiltInTypes();

// Puts an id's constructor in place for a scope and the previous one back
// when it ends.
class ScopedRegistration
{
public:
    ScopedRegistration(int16_t type, Constructor constructor)
        : mType(type), mPrevious(registerObjectType(type, constructor))
    {
    }
    ~ScopedRegistration() { registerObjectType(mType, mPrevious); }
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

private:
    int16_t mType;
    Constructor mPrevious;
};
} // namespace ObjectFactory

// The assertion "tobj != NULL" of readObjectAs.
void reportWrongObjectClass(const char* file, int32_t line);

template <class T>
T* readObjectAs(baseIOStream& stream, bool guarded)
{
    lobject* object = readObject(stream, guarded);
    if (object == nullptr || isSharedNullObject(object))
        return nullptr;
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) {
        // Not what the caller expects: it must not be left to leak, and the
        // read must not go on as if the place were empty.
        delete object;
        reportWrongObjectClass(__FILE__, __LINE__);
        throw baseIOStream::badData;
    }
    return typed;
}
