#include "materials/materialListAPI.h"

#include "document/Document.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "layers/LayerSet.h"
#include "materials/matList.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/lobject.h"
#include "document/plan.h"
#include "symbols/baseSymbol.h"

namespace
{
void reportAssertion(const char* file, int32_t line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion(file, line, -1, condition))
        breakIntoDebugger();
}

// In category c of the rows: the first primary row with a positive
// quantity, else the first row without the listed flag with a positive
// quantity.
bool findPrimaryRow(matList& rows, int16_t category, matRecord& row)
{
    const std::vector<matRecord*> candidates = rows.getRows(category);
    for (matRecord* candidate : candidates) {
        if (candidate->hasPrimaryFlag() && candidate->getQuantity() > 0.0) {
            row = *candidate;
            return true;
        }
    }
    for (matRecord* candidate : candidates) {
        if (!candidate->hasListedFlag() && candidate->getQuantity() > 0.0) {
            row = *candidate;
            return true;
        }
    }
    return false;
}

// Rows without the listed flag get quantity 0, accessory rows included.
void resetQuantities(std::vector<matRecord*> rows, int32_t depth)
{
    // Accessories of accessories are few; the bound keeps a damaged list
    // from recursing without end.
    if (depth > 64)
        return;
    for (matRecord* row : rows) {
        if (!row->hasListedFlag())
            row->setQuantity(0.0);
        resetQuantities(row->getAccessories(), depth + 1);
    }
}

void adoptRecursively(std::vector<matRecord*> rows, materialListComponentObj* owner, int32_t depth)
{
    if (depth > 64)
        return;
    for (matRecord* row : rows) {
        row->setOwner(owner);
        adoptRecursively(row->getAccessories(), owner, depth + 1);
    }
}
} // namespace

materialListAPI::~materialListAPI() = default;

bool materialListAPI::getPrimaryRow(matRecord& row)
{
    const int16_t category = getPrimaryCategory();
    if (category < 1)
        return false;
    if (getMaterialListComponent() != nullptr) {
        materialListComponentObj* component = refreshStoredRows();
        if (component == nullptr)
            return false;
        matList* rows = component->getStoredRows();
        return rows != nullptr && findPrimaryRow(*rows, category, row);
    }
    matList rows;
    addMaterialRows(rows);
    return findPrimaryRow(rows, category, row);
}

int32_t materialListAPI::describeRow(matRecord&, uint8_t& category)
{
    category = 0;
    return 0;
}

void materialListAPI::fillRowTexts(matRecord&, int32_t)
{
}

void materialListAPI::addStoredRows(matList& list, int32_t multiplier)
{
    materialListComponentObj* component = getMaterialListComponent();
    if (component == nullptr)
        return;
    matList* stored = component->getStoredRows();
    if (stored == nullptr)
        return;
    for (int32_t category = 0; category < materialListComponentObj::categoryCount; ++category) {
        for (matRecord* row : stored->getRows(category)) {
            if (row->hasListedFlag())
                list.addObjectRecord(*row, category, multiplier * row->getQuantity());
        }
    }
}

void materialListAPI::addMaterialRows(matList&)
{
}

int16_t materialListAPI::getPrimaryCategory() const
{
    return 0;
}

void materialListAPI::storeRows(matList& list)
{
    QV_ASSERT(isMaterialObj());
    if (!isMaterialObj())
        return;
    materialListComponentObj* component = refreshStoredRows();
    if (component == nullptr)
        return;
    matList* stored = component->getStoredRows();
    if (stored != nullptr) {
        for (int32_t category = 0; category < materialListComponentObj::categoryCount; ++category)
            stored->copyRowsFrom(list, category);
    }
    std::vector<lobject*> subObjects;
    collectListedSubObjects(subObjects);
    for (lobject* subObject : subObjects) {
        auto* sym = dynamic_cast<baseSymbol*>(subObject);
        if (sym == nullptr) {
            reportAssertion(__FILE__, __LINE__, "sym != NULL");
            continue;
        }
        sym->storeOwnerRows(list, dynamic_cast<lobject*>(this));
    }
}

void materialListAPI::findStoredRowsByText(const std::string& text, std::vector<matRecord*>& rows)
{
    rows.clear();
    materialListComponentObj* component = getMaterialListComponent();
    if (component == nullptr)
        return;
    matList* stored = component->getStoredRows();
    if (stored == nullptr)
        return;
    const std::string wanted = matRecord::normalizeText(text);
    for (int32_t category = 0; category < materialListComponentObj::categoryCount; ++category) {
        for (matRecord* row : stored->getRows(category)) {
            if (row->hasListedFlag() && row->getNormalizedText() == wanted)
                rows.push_back(row);
        }
    }
}

materialListComponentObj* materialListAPI::refreshStoredRows()
{
    materialListComponentObj* component = getMaterialListComponent();
    if (component == nullptr) {
        QV_ASSERT(false);
        return nullptr;
    }
    if (!matCache::acquire()) {
        QV_ASSERT(false);
        return nullptr;
    }
    matList* stored = component->getStoredRows();
    if (stored != nullptr) {
        for (int32_t category = 0; category < materialListComponentObj::categoryCount; ++category)
            resetQuantities(stored->getRows(category), 0);
        addMaterialRows(*stored);
    }
    matCache::release();
    return component;
}

void materialListAPI::collectListedSubObjects(std::vector<lobject*>& objects)
{
    objects.clear();
}

int32_t materialListAPI::getSubObjectCount(const lobject*) const
{
    return 1;
}

bool materialListAPI::isOnListedLayer(const matList* list) const
{
    const auto* object = dynamic_cast<const lobject*>(this);
    const basePlan* floorPlan = list != nullptr ? list->getPlan() : nullptr;
    if (floorPlan == nullptr && object != nullptr)
        floorPlan = object->getBasePlanPtr();
    if (floorPlan == nullptr || object == nullptr)
        return true;
    const Document* document = floorPlan->getDocPtr();
    if (document == nullptr)
        return true;
    const layerSpec* spec = document->getLayerSpec(object->getLayer());
    return spec == nullptr || spec->hasFlag(layerSpec::flagMaterials);
}

double materialListAPI::getListWidth() const
{
    return 0.0;
}

double materialListAPI::getListDepth() const
{
    return 0.0;
}

double materialListAPI::getListHeight() const
{
    return 0.0;
}

double materialListAPI::getListSize4() const
{
    return 0.0;
}

materialListComponentObj* materialListAPI::getMaterialListComponent()
{
    return nullptr;
}

const materialListComponentObj* materialListAPI::getMaterialListComponent() const
{
    return const_cast<materialListAPI*>(this)->getMaterialListComponent();
}

bool materialListAPI::isMaterialObj() const
{
    return getMaterialListComponent() != nullptr;
}

void materialListAPI::addToList(matList& list)
{
    if (!isOnListedLayer(&list))
        return;
    if (isMaterialObj()) {
        materialListComponentObj* component = refreshStoredRows();
        if (component != nullptr) {
            if (const matList* stored = component->getStoredRows())
                list.addAll(*stored);
        }
        return;
    }
    addMaterialRows(list);
}

void materialListAPI::cachePrimaryRow()
{
    materialListComponentObj* component = getMaterialListComponent();
    if (component == nullptr || component->isPrototypeValid())
        return;
    if (refreshStoredRows() == nullptr)
        return;
    const int16_t category = getPrimaryCategory();
    if (category <= 0)
        return;
    matList* stored = component->getStoredRows();
    matRecord row;
    if (stored != nullptr && findPrimaryRow(*stored, category, row))
        component->setPrototype(row);
}

std::string materialListAPI::getDescriptionText(int32_t flags)
{
    materialListComponentObj* component = getMaterialListComponent();
    if (component == nullptr)
        return {};
    cachePrimaryRow();
    matRecord row;
    if (!component->getPrototype(row))
        return {};
    return row.formatDescription(flags);
}

std::string materialListAPI::getUserColumnText(const std::string& columnName)
{
    // The object's rows as the materials list computes them; the list keeps
    // the values of the user columns.
    matList list;
    addToList(list);
    return list.findUserColumnText(columnName);
}

void materialListAPI::clearMaterialListCache()
{
    if (materialListComponentObj* component = getMaterialListComponent())
        component->invalidatePrototype();
}

// ---- materialListComponentObj ---------------------------------------------------------

materialListComponentObj::materialListComponentObj()
    : mExtra(std::make_unique<matExtra>()), mPrototype(std::make_unique<matRecord>())
{
}

materialListComponentObj::materialListComponentObj(const materialListComponentObj& other)
    : mExtra(std::make_unique<matExtra>(*other.mExtra)), mPrototype(std::make_unique<matRecord>(*other.mPrototype))
{
    for (const auto& row : other.mFurtherRows)
        mFurtherRows.push_back(std::make_unique<matRecord>(*row));
    adoptRows(mExtra->getList(), -1);
}

materialListComponentObj& materialListComponentObj::operator=(const materialListComponentObj& other)
{
    if (this == &other)
        return *this;
    auto extra = std::make_unique<matExtra>(*other.mExtra);
    *mPrototype = *other.mPrototype;
    std::vector<std::unique_ptr<matRecord>> rows;
    for (const auto& row : other.mFurtherRows)
        rows.push_back(std::make_unique<matRecord>(*row));
    mFurtherRows = std::move(rows);
    mExtra = std::move(extra);
    mPrototypeValid = false;
    adoptRows(mExtra->getList(), -1);
    return *this;
}

materialListComponentObj::~materialListComponentObj()
{
    mFurtherRows.clear();
    mPrototype.reset();
    mExtra.reset();
}

void materialListComponentObj::readComponent(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v > 502)
        mExtra->read(stream);
    if (v > 1518) {
        mFurtherRows.clear();
        const size_t n = stream.readCount(1);
        if (n > static_cast<size_t>(maxFurtherRows))
            throw baseIOStream::badData;
        for (size_t i = 0; i < n; ++i) {
            auto row = std::make_unique<matRecord>();
            row->read(stream);
            mFurtherRows.push_back(std::move(row));
        }
    }
    mPrototypeValid = false;
    adoptRows(mExtra->getList(), -1);
}

void materialListComponentObj::writeComponent(baseIOStream& stream) const
{
    mExtra->write(stream);
    stream.write4(static_cast<int32_t>(mFurtherRows.size()));
    for (const auto& row : mFurtherRows)
        row->write(stream);
}

matList* materialListComponentObj::getStoredRows()
{
    mPrototypeValid = false;
    if (!mExtra || mExtra->getList() == nullptr) {
        reportAssertion(__FILE__, __LINE__, "meMaterials != NULL");
        return nullptr;
    }
    return mExtra->getList();
}

bool materialListComponentObj::getPrototype(matRecord& row) const
{
    if (!mPrototypeValid)
        return false;
    row = *mPrototype;
    return true;
}

void materialListComponentObj::setPrototype(const matRecord& row)
{
    *mPrototype = row;
    mPrototypeValid = true;
}

void materialListComponentObj::adoptRows(matList* list, int32_t category)
{
    if (category > 31) {
        QV_ASSERT(!"Out of Range");
        return;
    }
    if (list == nullptr)
        return;
    const int32_t first = category < 0 ? 0 : category;
    const int32_t last = category < 0 ? categoryCount - 1 : category;
    for (int32_t c = first; c <= last; ++c)
        adoptRecursively(list->getRows(c), this, 0);
}

void materialListComponentObj::assignStoredRows(matExtra& other)
{
    auto extra = std::make_unique<matExtra>(other);
    extra->getSecondList() = std::move(other.getSecondList());
    other.getSecondList().clear();
    mExtra = std::move(extra);
    mPrototypeValid = false;
}

void materialListComponentObj::registerWithPlan(basePlan* floorPlan, lobject* owner)
{
    if (floorPlan == nullptr)
        return;
    if (auto* floor = dynamic_cast<plan*>(floorPlan); floor != nullptr && mExtra)
        floor->addStoredRowHolder(mExtra.get(), owner);
    mPrototypeValid = false;
}
