// The plan's symbol table: the 3D meshes of the library symbols placed in
// the plan, addressed by symbol id.
#include <optional>

#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "utility/FileNames.h"

namespace
{
constexpr int32_t codeSymbolIdInUse = 314002358;
constexpr int32_t codeSymbolFileMissing = 272011635;
constexpr int32_t codeSymbolWithoutFaces = 272011636;
} // namespace

sym3DDxf* genPlanInfo::getSymbolMesh(int32_t id) const
{
    const auto found = symbolTable.find(id);
    return found != symbolTable.end() ? found->second.get() : nullptr;
}

int32_t genPlanInfo::findSymbolMesh(const sym3DDxf& mesh) const
{
    for (const auto& [id, record] : symbolTable) {
        if (record != nullptr && record->isEqual(mesh))
            return id;
    }
    return -1;
}

int32_t genPlanInfo::addSymbolMesh(const sym3DDxf& mesh)
{
    const int32_t equal = findSymbolMesh(mesh);
    if (equal >= 0)
        return equal;
    // Keys are ordered: the first key that is not its position is the
    // smallest free id.
    int32_t id = 0;
    for (const auto& entry : symbolTable) {
        if (entry.first != id)
            break;
        ++id;
    }
    auto copy = std::make_unique<sym3DDxf>(mesh);
    copy->setId(id);
    symbolTable[id] = std::move(copy);
    return id;
}

bool genPlanInfo::addSymbolMeshWithId(const sym3DDxf& mesh, int32_t id)
{
    if (id < 0)
        return false;
    if (symbolTable.count(id) != 0) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, codeSymbolIdInUse);
        return false;
    }
    auto copy = std::make_unique<sym3DDxf>(mesh);
    copy->setId(id);
    symbolTable[id] = std::move(copy);
    return true;
}

sym3DDxf* genPlanInfo::loadSymbolMesh(const std::string& path, const std::string& name)
{
    const std::string key = path + ":" + name;
    const auto cached = symbolCache.find(key);
    if (cached != symbolCache.end()) {
        if (cached->second < 0) {
            MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "(*iter).second >= 0");
            return nullptr;
        }
        return getSymbolMesh(cached->second);
    }
    if (!fileExistsStr(path)) {
        MessagingSystem::instance().postWithTwoArguments(__FILE__, __LINE__, warningKind, codeSymbolFileMissing,
                                                         std::nullopt, std::string(), name, path);
        return nullptr;
    }
    const sym3DDxf mesh(path, name);
    if (mesh.faceCount() == 0)
        MessagingSystem::instance().postWithTwoArguments(__FILE__, __LINE__, warningKind, codeSymbolWithoutFaces,
                                                         std::nullopt, std::string(), name, path);
    const int32_t id = addSymbolMesh(mesh);
    symbolCache[key] = id;
    return getSymbolMesh(id);
}

void genPlanInfo::clearSymbolTable()
{
    symbolTable.clear();
    symbolCache.clear();
}

size_t genPlanInfo::pruneSymbolTable(const std::set<int32_t>& referencedIds)
{
    std::set<int32_t> kept;
    for (int32_t id : referencedIds) {
        if (id >= 0)
            kept.insert(id);
    }
    for (const auto& entry : symbolCache) {
        if (entry.second >= 0)
            kept.insert(entry.second);
    }
    std::map<int32_t, std::unique_ptr<sym3DDxf>> pruned;
    for (int32_t id : kept) {
        auto found = symbolTable.find(id);
        if (found != symbolTable.end() && pruned.count(id) == 0)
            pruned[id] = std::move(found->second);
    }
    const size_t dropped = symbolTable.size() - pruned.size();
    symbolTable.swap(pruned);
    return dropped;
}
