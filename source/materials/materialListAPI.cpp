#include "materials/materialListAPI.h"

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "materials/matList.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/lobject.h"

materialListAPI::~materialListAPI() = default;

bool materialListAPI::getPrimaryRow(matRecord&)
{
    const int16_t category = getPrimaryCategory();
    if (category < 1)
        return false;
    QV_NOT_BUILT("matList::findPrimaryRow");
}

int32_t materialListAPI::describeRow(matRecord&, uint8_t& category)
{
    category = 0;
    return 0;
}

void materialListAPI::fillRowTexts(matRecord&, int32_t)
{
}

void materialListAPI::addStoredRows(matList&, int32_t)
{
    if (getMaterialListComponent() == nullptr)
        return;
    QV_NOT_BUILT("matList::addObjectRecord");
}

void materialListAPI::addMaterialRows(matList&)
{
}

int16_t materialListAPI::getPrimaryCategory() const
{
    return 0;
}

void materialListAPI::storeRows(matList&)
{
    QV_ASSERT(isMaterialObj());
    if (!isMaterialObj())
        return;
    QV_NOT_BUILT("matList::copyRowsFrom");
}

void materialListAPI::findStoredRowsByText(const std::string&, std::vector<matRecord*>& rows)
{
    rows.clear();
    if (getMaterialListComponent() == nullptr)
        return;
    QV_NOT_BUILT("matRecord::normalizedText");
}

materialListComponentObj* materialListAPI::refreshStoredRows()
{
    materialListComponentObj* component = getMaterialListComponent();
    if (component == nullptr) {
        QV_ASSERT(false);
        return nullptr;
    }
    if (!acquireMaterialsManager()) {
        QV_ASSERT(false);
        return nullptr;
    }
    QV_NOT_BUILT("matList::resetQuantities");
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
    const basePlan* listPlan = list != nullptr ? list->getPlan() : nullptr;
    const auto* object = dynamic_cast<const lobject*>(this);
    const basePlan* ownPlan = object != nullptr ? object->getBasePlanPtr() : nullptr;
    if (listPlan == nullptr && ownPlan == nullptr)
        return true;
    QV_NOT_BUILT("LayerOwner::getLayerSpec");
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
        refreshStoredRows();
        QV_NOT_BUILT("matList::addAll");
    }
    addMaterialRows(list);
}

void materialListAPI::cachePrimaryRow()
{
    materialListComponentObj* component = getMaterialListComponent();
    if (component == nullptr || component->isPrototypeValid())
        return;
    refreshStoredRows();
    if (getPrimaryCategory() > 0)
        QV_NOT_BUILT("matList::findPrimaryRow");
}

std::string materialListAPI::getDescriptionText(int32_t)
{
    if (!isMaterialObj())
        return {};
    cachePrimaryRow();
    QV_NOT_BUILT("matRecord::formatDescription");
}

void materialListAPI::clearMaterialListCache()
{
    if (materialListComponentObj* component = getMaterialListComponent())
        component->invalidatePrototype();
}

// ---- materialListComponentObj ---------------------------------------------------------

materialListComponentObj::materialListComponentObj() = default;

materialListComponentObj::materialListComponentObj(const materialListComponentObj& other)
{
    if (other.mExtra || other.mPrototype || !other.mFurtherRows.empty())
        QV_NOT_BUILT("matExtra::copy");
}

materialListComponentObj& materialListComponentObj::operator=(const materialListComponentObj& other)
{
    if (this != &other && (other.mExtra || other.mPrototype || !other.mFurtherRows.empty()))
        QV_NOT_BUILT("matExtra::copy");
    mPrototypeValid = false;
    return *this;
}

materialListComponentObj::~materialListComponentObj() = default;

void materialListComponentObj::readComponent(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v > 502)
        QV_NOT_BUILT("matExtra::read");
    mPrototypeValid = false;
}

void materialListComponentObj::writeComponent(baseIOStream&) const
{
    QV_NOT_BUILT("matExtra::write");
}

matList* materialListComponentObj::getStoredRows()
{
    mPrototypeValid = false;
    QV_ASSERT(mExtra != nullptr);
    if (!mExtra)
        return nullptr;
    QV_NOT_BUILT("matExtra::getList");
}

bool materialListComponentObj::getPrototype(matRecord&) const
{
    if (!mPrototypeValid)
        return false;
    QV_NOT_BUILT("matRecord::copy");
}

void materialListComponentObj::setPrototype(const matRecord&)
{
    QV_NOT_BUILT("matRecord::copy");
}

void materialListComponentObj::adoptRows(matList*, int32_t category)
{
    if (category > 31) {
        QV_ASSERT(!"Out of Range");
        return;
    }
    QV_NOT_BUILT("matRecord::setOwner");
}

void materialListComponentObj::registerWithPlan(basePlan* floorPlan, lobject*)
{
    if (floorPlan == nullptr)
        return;
    QV_NOT_BUILT("plan::addStoredRowHolder");
}
