// managedObject: the identity part of every object that other objects can
// refer to.
//
// A managed object carries a simpleID that is unique within one document
// and is registered in that document's ID table (idManager, held by every
// managedDocument). The table holds a counted handle to each registered
// object:
//   - an object owned elsewhere (by its plan or parent) is deleted by that
//     owner; its destructor removes its table entry without a second
//     deletion;
//   - an object that nothing else owns lives through its table entry alone
//     and is deleted when that entry is erased or the table is cleared.
//
// The program uses the one instantiation managedObject<managedDocument,
// simpleID>, also spelled managedObject<>.
#pragma once

#include "objectmodel/simpleID.h"

class baseIOStream;
class Document;
class idManager;
class managedDocument;
struct managedObjectDeleter;

template <class Owner = managedDocument, class Id = simpleID>
class managedObject
{
public:
    using owner_type = Owner;
    using id_type = Id;

    // Registers with the document when one is given.
    explicit managedObject(Owner* document = nullptr);
    // Always registers with the document.
    explicit managedObject(Owner& document);
    // Registers the copy in the source's document (the copy gets an ID of
    // its own); a copy of an unregistered object stays unregistered. In
    // copy-remap mode the pair (source ID, copy ID) is recorded.
    managedObject(const managedObject& other);
    // Assignment keeps the object's own identity.
    managedObject& operator=(const managedObject&) { return *this; }
    virtual ~managedObject();

    // Reads the object's ID from the file (four bytes). -1 unregisters; an
    // unregistered object registers with the stream's managed document (when
    // it has one); the number read is recorded against the object's ID when
    // they differ.
    virtual baseIOStream& read(baseIOStream& stream);
    // Writes the stored ID without its new flag.
    virtual baseIOStream& write(baseIOStream& stream) const;
    // Runs after IDs were translated or committed; nothing here.
    virtual void fixupIDs();
    // Takes the object out of its document's table without deleting it.
    virtual void unregister();
    // Registers the object with the document, moving it from the document it
    // is registered with (when that is another one).
    virtual void setManager(Owner& document);

    // The ID by which other objects know this one: while the document reads
    // a file (and is not copying), the number the file gave it; otherwise
    // the stored ID, new flag included.
    Id getID() const;
    // The stored ID as it is.
    Id getStoredID() const { return moID; }
    // The owner pointer is set: the object is registered in its document's
    // table. (lobject::isRegistered is another question: whether an object
    // registers with the plan that owns it.)
    bool hasManager() const;
    // The document whose table holds the object (asserted to be set; throws
    // when it is not).
    Owner& getManager() const;
    // The owner as a Document; null (with an assertion) when it is another
    // kind of managed document.
    Document* getOwnerDocument() const;
    // Checks that the owner is unset or the same and that the ID is the
    // stored one (ignoring the new flag); then stores both. Used by the
    // commit step to clear the new flag.
    void setIDAndOwner(Id id, Owner& owner);

private:
    // Registers with a new counted handle in the document's table.
    void registerNew(Owner& document);

    Id moID;
    Owner* moOwner = nullptr;

    friend class idManager;
    friend struct managedObjectDeleter;
};

extern template class managedObject<managedDocument, simpleID>;
