// idManager: the ID table of one document, and managedDocument, the base of
// documents that owns it.
//
// The table is a vector of counted handles indexed by ID (an empty handle is
// a free slot). Every handle carries managedObjectDeleter: when the last
// handle to an object goes, the object is deleted unless its own destructor
// or unregister is what removed its entry (see managedObject.h for the
// ownership rules).
//
// While a file is read the table keeps a translation between the numbers
// the file gave the objects and the IDs they received (the remap maps), so
// that objects and references can be tied together in the file's numbering
// until endRead translates every reference. Copying objects inside a
// document uses the same maps in copy-remap mode, ended by endCopyRemap.
//
// IDs are taken with the new flag ignored unless said otherwise. UI thread
// only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "objectmodel/managedObject.h"
#include "objectmodel/simpleID.h"

class Document;

using managedObjectHandle = std::shared_ptr<managedObject<>>;
using managedObjectWeakHandle = std::weak_ptr<managedObject<>>;

// The deleter of every table handle. It does nothing for a registered
// object whose ID is being destroyed or unregistered; otherwise it deletes
// the object (an exception from its destructor is swallowed). Until armed
// it never deletes: a handle whose making failed must not take the object
// with it.
struct managedObjectDeleter
{
    bool armed = false;
    void operator()(managedObject<>* object) const;
};

class idManager
{
public:
    explicit idManager(managedDocument* owner = nullptr);
    // Clears the table; objects that are still held elsewhere are detached
    // (left unregistered) so that they never reach back into it.
    ~idManager();
    idManager(const idManager&) = delete;
    idManager& operator=(const idManager&) = delete;

    // ---- allocation and storing ---------------------------------------------
    // Hands out the lowest free index at or after the cursor, with the new
    // flag set, and lists it as new.
    simpleID allocateID();
    // Cursor to 0, then one allocation whose result is dropped: the lowest
    // free index is recorded as new without an object, and the next
    // registration receives the next free index.
    void resetNextID();
    // Stores the handle under a new ID (asserting "ptr != NULL" for an empty
    // handle) and returns the ID, new flag included.
    simpleID add(const managedObjectHandle& handle);
    // Puts the handle at the ID, growing the table when needed.
    void store(simpleID id, const managedObjectHandle& handle);

    // ---- erasing --------------------------------------------------------------
    // Empties the entry (deleting an object that nothing else owns), then
    // takes the ID off the destroying list.
    void erase(simpleID id);
    // Lists the ID as being destroyed, then erases it: the object is not
    // deleted through its entry.
    void eraseForDestruction(simpleID id);
    // erase of the ID translated from the file's numbering.
    void eraseByOldID(simpleID id);

    // ---- lookup ---------------------------------------------------------------
    // The handle at the ID, translated from the file's numbering unless the
    // table is in copy-remap mode; empty for -1, an ID past the table or a
    // free slot.
    managedObjectHandle find(simpleID id) const;
    // The same without translation.
    managedObjectHandle findRaw(simpleID id) const;
    // The translated find, downcast; empty when the object is not a T.
    template <class T>
    std::shared_ptr<T> find(simpleID id) const
    {
        return std::dynamic_pointer_cast<T>(find(id));
    }
    managedObjectWeakHandle findWeak(simpleID id) const;
    // Whether the translated entry holds an object.
    bool exists(simpleID id) const;

    // ---- translation ----------------------------------------------------------
    // The new ID recorded for a file's number, else the ID without its flag.
    simpleID mapOldToNew(simpleID id) const;
    // The file's number recorded for a new ID, else the ID unchanged.
    simpleID mapNewToOld(simpleID id) const;
    void recordRemap(simpleID oldID, simpleID newID);
    bool hasRemaps() const { return !idmIDReMap.empty(); }

    // ---- phases -----------------------------------------------------------------
    // Switches copy-remap mode; switching it on asserts that both maps are
    // empty.
    void setCopyRemap(bool on);
    bool isCopyRemap() const { return idmCopyRemap; }
    // Ends a copy: the copies fix up their references (in ascending order of
    // the source IDs), the maps are cleared, copy-remap mode goes off and
    // the new IDs are committed.
    void endCopyRemap();
    // Ends a read: when anything was remapped every registered object fixes
    // up its IDs (ascending); the maps are cleared and the new IDs
    // committed. The copy-remap flag is not touched.
    void endRead();
    // Clears the new flag of every object registered since the last commit
    // and lets it fix up its IDs.
    void commitNewIDs();

    // ---- whole table --------------------------------------------------------------
    // The IDs of all entries that hold an object, ascending.
    std::vector<simpleID> collectIDs() const;
    // Empties every entry whose handle is the only one to its object (those
    // objects are deleted), then resetNextID.
    void clear();
    // The owning document (asserting "idmOwner != NULL").
    managedDocument& getOwner() const;
    managedDocument& getManager() const { return getOwner(); }
    void setOwner(managedDocument* owner) { idmOwner = owner; }

    // ---- state, for inspection ------------------------------------------------------
    bool isDestroying(simpleID id) const { return idmDestroying.count(id) != 0; }
    bool isNewID(simpleID id) const { return idmNewIDs.count(id) != 0; }
    size_t newIDCount() const { return idmNewIDs.size(); }
    size_t tableSize() const { return idmObjects.size(); }
    int32_t nextID() const { return idmNextID; }

private:
    // Empties one entry; the deleter runs while the entry is already empty.
    void emptyEntry(size_t index);

    managedDocument* idmOwner = nullptr;
    std::vector<managedObjectHandle> idmObjects;
    int32_t idmNextID = 0;
    std::set<simpleID, simpleIDLess> idmDestroying;
    std::map<simpleID, simpleID, simpleIDLess> idmIDReMap;
    std::map<simpleID, simpleID, simpleIDLess> idmIDReverseMap;
    std::set<simpleID, simpleIDLess> idmNewIDs;
    bool idmCopyRemap = false;
    const simpleID idmNullID;
};

// The base of documents: the owner of one ID table.
class managedDocument
{
public:
    managedDocument();
    // Clears the table (deleting the objects that only the table holds).
    virtual ~managedDocument();
    managedDocument(const managedDocument&) = delete;
    managedDocument& operator=(const managedDocument&) = delete;

    idManager& getIDManager() { return *mIDManager; }
    const idManager& getIDManager() const { return *mIDManager; }

    // The document itself when it is a Document (the document class answers
    // this); null for other managed documents (CAD blocks' ID spaces).
    virtual Document* asDocument();

private:
    std::unique_ptr<idManager> mIDManager;
};
