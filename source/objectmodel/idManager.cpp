#include "objectmodel/idManager.h"

#include <algorithm>
#include <stdexcept>

#include "error/Checks.h"
#include "error/MessagingSystem.h"

namespace
{
void reportFailed(const char* file, int32_t line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion(file, line, -1, condition))
        breakIntoDebugger();
}
} // namespace

// ---- deleter -----------------------------------------------------------------------

void managedObjectDeleter::operator()(managedObject<>* object) const
{
    if (!armed || object == nullptr)
        return;
    // Its owner or unregister is removing the entry: the object is not ours.
    if (object->moOwner != nullptr && object->moOwner->getIDManager().isDestroying(object->moID))
        return;
    try {
        delete object;
    } catch (...) {
        // A destructor that throws must not take the table down with it.
    }
}

// ---- idManager -------------------------------------------------------------------------

idManager::idManager(managedDocument* owner) : idmOwner(owner)
{
}

idManager::~idManager()
{
    clear();
    // What is still here is held elsewhere as well: cut its tie to this table
    // so that its later destruction does not reach into freed memory.
    for (managedObjectHandle& handle : idmObjects) {
        if (handle) {
            handle->moOwner = nullptr;
            handle->moID = simpleID();
        }
    }
}

simpleID idManager::allocateID()
{
    int64_t index = idmNextID < 0 ? 0 : idmNextID;
    const int64_t size = static_cast<int64_t>(idmObjects.size());
    while (index < size && idmObjects[static_cast<size_t>(index)])
        ++index;
    if (index > simpleID::maxIndex)
        throw std::length_error("The identity table is full.");
    idmNextID = static_cast<int32_t>(index + 1);
    const simpleID id(static_cast<int32_t>(index));
    idmNewIDs.insert(id);
    return id.flagged();
}

void idManager::resetNextID()
{
    idmNextID = 0;
    (void)allocateID();
}

simpleID idManager::add(const managedObjectHandle& handle)
{
    if (!handle)
        reportFailed(__FILE__, __LINE__, "ptr != NULL");
    const simpleID id = allocateID();
    store(id, handle);
    return id;
}

void idManager::store(simpleID id, const managedObjectHandle& handle)
{
    QV_CHECK(!id.isNull());
    const size_t index = static_cast<size_t>(id.withoutFlag());
    if (idmObjects.size() < index + 1)
        idmObjects.resize(std::max(index + 1, idmObjects.size() * 2));
    idmObjects[index] = handle;
}

void idManager::emptyEntry(size_t index)
{
    // Swap the handle out first: when the deleter runs (and the object's
    // destructor comes back here) the entry is already empty.
    managedObjectHandle handle;
    handle.swap(idmObjects[index]);
    handle.reset();
}

void idManager::erase(simpleID id)
{
    QV_CHECK(!id.isNull());
    const size_t index = static_cast<size_t>(id.withoutFlag());
    if (index < idmObjects.size())
        emptyEntry(index);
    idmDestroying.erase(id);
}

void idManager::eraseForDestruction(simpleID id)
{
    QV_CHECK(!id.isNull());
    idmDestroying.insert(id);
    erase(id);
}

void idManager::eraseByOldID(simpleID id)
{
    erase(mapOldToNew(id));
}

managedObjectHandle idManager::find(simpleID id) const
{
    return findRaw(idmCopyRemap ? id : mapOldToNew(id));
}

managedObjectHandle idManager::findRaw(simpleID id) const
{
    if (id.isNull())
        return {};
    const size_t index = static_cast<size_t>(id.withoutFlag());
    if (index >= idmObjects.size())
        return {};
    managedObjectHandle handle = idmObjects[index];
    if (handle && handle->moOwner != idmOwner)
        reportFailed(__FILE__, __LINE__, "&obj->getManager() == &getManager()");
    return handle;
}

managedObjectWeakHandle idManager::findWeak(simpleID id) const
{
    if (id.isNull())
        return {};
    const size_t index = static_cast<size_t>(id.withoutFlag());
    if (index >= idmObjects.size())
        return {};
    return idmObjects[index];
}

bool idManager::exists(simpleID id) const
{
    const simpleID translated = idmCopyRemap ? id : mapOldToNew(id);
    if (translated.isNull())
        return false;
    const size_t index = static_cast<size_t>(translated.withoutFlag());
    return index < idmObjects.size() && idmObjects[index];
}

simpleID idManager::mapOldToNew(simpleID id) const
{
    if (!idmIDReMap.empty()) {
        auto found = idmIDReMap.find(id);
        if (found != idmIDReMap.end())
            return found->second;
    }
    return id.unflagged();
}

simpleID idManager::mapNewToOld(simpleID id) const
{
    auto found = idmIDReverseMap.find(id);
    return found != idmIDReverseMap.end() ? found->second : id;
}

void idManager::recordRemap(simpleID oldID, simpleID newID)
{
    idmIDReMap[oldID] = newID;
    idmIDReverseMap[newID] = oldID;
}

void idManager::setCopyRemap(bool on)
{
    if (on) {
        if (!idmIDReMap.empty())
            reportFailed(__FILE__, __LINE__, "idmIDReMap.empty()");
        if (!idmIDReverseMap.empty())
            reportFailed(__FILE__, __LINE__, "idmIDReverseMap.empty()");
    }
    idmCopyRemap = on;
}

void idManager::endCopyRemap()
{
    // In ascending order of the source IDs, the copies bring their references
    // over to the copies of the objects they referred to.
    const std::map<simpleID, simpleID, simpleIDLess> remaps = idmIDReMap;
    for (const auto& [oldID, newID] : remaps) {
        if (managedObjectHandle copy = findRaw(newID))
            copy->fixupIDs();
    }
    idmIDReMap.clear();
    idmIDReverseMap.clear();
    setCopyRemap(false);
    commitNewIDs();
}

void idManager::endRead()
{
    if (!idmIDReMap.empty()) {
        for (simpleID id : collectIDs()) {
            if (managedObjectHandle object = findRaw(id))
                object->fixupIDs();
        }
    }
    idmIDReMap.clear();
    idmIDReverseMap.clear();
    commitNewIDs();
}

void idManager::commitNewIDs()
{
    // IDs handed out while the objects fix themselves up wait for the next
    // commit.
    std::set<simpleID, simpleIDLess> pending;
    pending.swap(idmNewIDs);
    for (simpleID id : pending) {
        if (managedObjectHandle object = findRaw(id)) {
            object->setIDAndOwner(id, getOwner());
            object->fixupIDs();
        }
    }
}

std::vector<simpleID> idManager::collectIDs() const
{
    std::vector<simpleID> ids;
    for (size_t i = 0; i < idmObjects.size(); ++i) {
        if (idmObjects[i])
            ids.emplace_back(static_cast<int32_t>(i));
    }
    return ids;
}

void idManager::clear()
{
    // Deleting one object can leave another held by the table alone (an
    // object that held it through a handle), so go round until nothing more
    // can go.
    bool emptied = true;
    while (emptied) {
        emptied = false;
        for (size_t i = 0; i < idmObjects.size(); ++i) {
            if (idmObjects[i] && idmObjects[i].use_count() == 1) {
                emptyEntry(i);
                emptied = true;
            }
        }
    }
    resetNextID();
}

managedDocument& idManager::getOwner() const
{
    if (idmOwner == nullptr) {
        reportFailed(__FILE__, __LINE__, "idmOwner != NULL");
        QV_CHECK_NOT_NULL(idmOwner);
    }
    return *idmOwner;
}

// ---- managedDocument ----------------------------------------------------------------------

managedDocument::managedDocument() : mIDManager(std::make_unique<idManager>(this))
{
}

managedDocument::~managedDocument()
{
    mIDManager->clear();
}

Document* managedDocument::asDocument()
{
    return nullptr;
}
