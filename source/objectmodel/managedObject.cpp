#include "objectmodel/managedObject.h"

#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"

namespace
{
void reportFailed(const char* file, int32_t line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion(file, line, -1, condition))
        breakIntoDebugger();
}

// The check records of setIDAndOwner carry their own expression texts.
void check(bool value, const char* expression, const char* file, int32_t line)
{
    ::ConditionCheck record(&value, expression, file, line);
    if (record.failed)
        ::throwConditionFailed(record);
}

// Adds a handle to a table; when that fails the handle is disarmed so that
// its release does not delete the object.
simpleID addHandle(idManager& table, const managedObjectHandle& handle)
{
    try {
        return table.add(handle);
    } catch (...) {
        if (auto* deleter = std::get_deleter<managedObjectDeleter>(handle))
            deleter->armed = false;
        throw;
    }
}
} // namespace

template <class Owner, class Id>
managedObject<Owner, Id>::managedObject(Owner* document)
{
    if (document != nullptr)
        managedObject::setManager(*document);
}

template <class Owner, class Id>
managedObject<Owner, Id>::managedObject(Owner& document)
{
    managedObject::setManager(document);
}

template <class Owner, class Id>
managedObject<Owner, Id>::managedObject(const managedObject& other)
{
    if (other.moOwner == nullptr)
        return;
    Owner& document = *other.moOwner;
    registerNew(document);
    idManager& table = document.getIDManager();
    if (table.isCopyRemap())
        table.recordRemap(other.moID, moID);
}

template <class Owner, class Id>
managedObject<Owner, Id>::~managedObject()
{
    if (moOwner != nullptr && !moID.isNull())
        moOwner->getIDManager().eraseForDestruction(moID);
}

template <class Owner, class Id>
void managedObject<Owner, Id>::registerNew(Owner& document)
{
    // The handle is armed only once the table holds it: should making or
    // storing it fail, its release must not delete this object.
    managedObjectHandle handle(this, managedObjectDeleter{});
    const simpleID id = addHandle(document.getIDManager(), handle);
    moID = id;
    moOwner = &document;
    std::get_deleter<managedObjectDeleter>(handle)->armed = true;
}

template <class Owner, class Id>
baseIOStream& managedObject<Owner, Id>::read(baseIOStream& stream)
{
    int32_t value = simpleID::nullValue;
    stream.read4(value);
    const simpleID fileID(value);
    if (fileID.isNull()) {
        unregister();
        return stream;
    }
    if (moOwner == nullptr) {
        if (managedDocument* document = stream.getManagedDocument())
            setManager(*document);
        else
            unregister();
    }
    moID.clearNewFlag();
    if (moOwner != nullptr && !moID.isNull() && !moID.equalNoFlags(fileID))
        moOwner->getIDManager().recordRemap(fileID, moID);
    return stream;
}

template <class Owner, class Id>
baseIOStream& managedObject<Owner, Id>::write(baseIOStream& stream) const
{
    stream.write4(moID.withoutFlag());
    return stream;
}

template <class Owner, class Id>
void managedObject<Owner, Id>::fixupIDs()
{
}

template <class Owner, class Id>
void managedObject<Owner, Id>::unregister()
{
    if (moOwner != nullptr) {
        // Listed as destroying, so the entry goes without deleting the object.
        if (!moID.isNull())
            moOwner->getIDManager().eraseForDestruction(moID);
    }
    moOwner = nullptr;
    moID = simpleID();
}

template <class Owner, class Id>
void managedObject<Owner, Id>::setManager(Owner& document)
{
    if (moOwner == &document)
        return;
    if (moOwner == nullptr) {
        registerNew(document);
        return;
    }

    // Moving from one document to another: the handle taken from the old
    // table keeps the object alive while its entry there is erased. The
    // object's own entry is taken as it is (not through the file numbering,
    // which could name another object while a read is in progress).
    idManager& oldTable = moOwner->getIDManager();
    managedObjectHandle handle = oldTable.findRaw(moID);
    const simpleID oldID = oldTable.mapNewToOld(moID);
    oldTable.erase(moID);
    moOwner = nullptr;
    moID = simpleID();

    idManager& newTable = document.getIDManager();
    if (!handle) {
        registerNew(document);
    } else {
        moID = addHandle(newTable, handle);
        moOwner = &document;
    }
    if (newTable.isCopyRemap())
        newTable.recordRemap(oldID, moID);
}

template <class Owner, class Id>
Id managedObject<Owner, Id>::getID() const
{
    if (moOwner != nullptr) {
        const idManager& table = moOwner->getIDManager();
        if (!table.isCopyRemap())
            return table.mapNewToOld(moID);
    }
    return moID;
}

template <class Owner, class Id>
bool managedObject<Owner, Id>::hasManager() const
{
    if (moOwner != nullptr)
        QV_CHECK_GOOD_POINTER(moOwner);
    return moOwner != nullptr;
}

template <class Owner, class Id>
Owner& managedObject<Owner, Id>::getManager() const
{
    if (moOwner == nullptr) {
        reportFailed(__FILE__, __LINE__, "moOwner != NULL");
        QV_CHECK_NOT_NULL(moOwner);
    }
    return *moOwner;
}

template <class Owner, class Id>
Document* managedObject<Owner, Id>::getOwnerDocument() const
{
    Document* document = moOwner != nullptr ? moOwner->asDocument() : nullptr;
    if (document == nullptr)
        reportFailed(__FILE__, __LINE__, "owner != NULL");
    return document;
}

template <class Owner, class Id>
void managedObject<Owner, Id>::setIDAndOwner(Id id, Owner& owner)
{
    check(moOwner == nullptr || &owner == moOwner, "moOwner == NULL || &owner == moOwner", __FILE__, __LINE__);
    if (moOwner != nullptr)
        check(moID.equalNoFlags(id), "moID.equalNoFlags(id)", __FILE__, __LINE__);
    moID = id;
    moOwner = &owner;
}

template class managedObject<managedDocument, simpleID>;
