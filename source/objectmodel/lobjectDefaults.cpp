// The base behaviours of lobject that involve plans, documents, drawing
// contexts, identities and materials: the change chain, plan membership
// and floors, copies into a plan, extents and area tests, drawing into
// previews, moves in views, material operations, schedule column texts,
// reports about an object, pair predicates and the child-symbol walks.
#include "objectmodel/lobject.h"

#include "error/NotBuilt.h"
#include "geometry/devTrans.h"

// ---- Change chain --------------------------------------------------------------

void lobject::notifyChanged(EditBehavior*, bool)
{
    QV_NOT_BUILT("lobject::notifyChanged");
}

int32_t lobject::changed(int32_t)
{
    QV_NOT_BUILT("lobject::changed");
}

void lobject::rebuild3DWithDependents()
{
    QV_NOT_BUILT("lobject::rebuild3DWithDependents");
}

void lobject::update3D(bool)
{
    QV_NOT_BUILT("lobject::update3D");
}

bool lobject::is3DFrozen() const
{
    QV_NOT_BUILT("lobject::is3DFrozen");
}

void lobject::deleteFromPlan()
{
    QV_NOT_BUILT("lobject::deleteFromPlan");
}

// ---- Identity and plan membership ----------------------------------------------

void lobject::reregister(basePlan*)
{
    QV_NOT_BUILT("lobject::reregister");
}

void lobject::moveToManager(managedDocument*)
{
    QV_NOT_BUILT("lobject::moveToManager");
}

void lobject::setIDManager(managedDocument*)
{
    QV_NOT_BUILT("lobject::setIDManager");
}

void lobject::attachToPlan(basePlan*, basePlan*)
{
    QV_NOT_BUILT("lobject::attachToPlan");
}

void lobject::reparent(lobject*, basePlan*, basePlan*, drawingContext*)
{
    QV_NOT_BUILT("lobject::reparent");
}

void lobject::reparent(lobject*, basePlan*)
{
    QV_NOT_BUILT("lobject::reparent");
}

bool lobject::moveToFloor(int32_t)
{
    QV_NOT_BUILT("lobject::moveToFloor");
}

lobject* lobject::placeCopyAt(drawingContext&, const Location&, bool)
{
    QV_NOT_BUILT("lobject::placeCopyAt");
}

lobject* lobject::copyIntoPlan(basePlan*, const Location&, bool) const
{
    QV_NOT_BUILT("lobject::copyIntoPlan");
}

lobject* lobject::copyForPlanAttached(basePlan*) const
{
    QV_NOT_BUILT("lobject::copyForPlanAttached");
}

// ---- Extents, snapping, area tests ---------------------------------------------

void lobject::addExtentTo(drawingContext*, BoundingBox3D&) const
{
    QV_NOT_BUILT("lobject::addExtentTo");
}

void lobject::getViewExtent(drawingContext&, BoundingBox3D&, const TwoThreeTrans&) const
{
    QV_NOT_BUILT("lobject::getViewExtent");
}

IntRect lobject::getDeviceRect(drawingContext&, const TwoThreeTrans&) const
{
    QV_NOT_BUILT("lobject::getDeviceRect");
}

double lobject::getDrawMargin(drawingContext&, VadreView&, int32_t) const
{
    QV_NOT_BUILT("lobject::getDrawMargin");
}

void lobject::getExtentSnapPoints(drawingContext&, SnapPointRecord&, bool) const
{
    QV_NOT_BUILT("lobject::getExtentSnapPoints");
}

bool lobject::isInArea(drawingContext&, const std::vector<Location>&, int32_t) const
{
    QV_NOT_BUILT("lobject::isInArea");
}

bool lobject::isVisibleIn(drawingContext&) const
{
    QV_NOT_BUILT("lobject::isVisibleIn");
}

bool lobject::isInContextPlan(drawingContext&) const
{
    QV_NOT_BUILT("lobject::isInContextPlan");
}

// ---- Drawing -------------------------------------------------------------------

void lobject::drawPlain(drawingContext&)
{
    QV_NOT_BUILT("lobject::drawPlain");
}

void lobject::drawInContext(drawingContext&, VadreView*)
{
    QV_NOT_BUILT("lobject::drawInContext");
}

void lobject::drawInRect(wxDC&, const IntRect&)
{
    QV_NOT_BUILT("lobject::drawInRect");
}

void lobject::drawPreview(wxWindow&, wxWindow*, bool)
{
    QV_NOT_BUILT("lobject::drawPreview");
}

// ---- Moving --------------------------------------------------------------------

void lobject::moveTo(const Location3&, VadreView*)
{
    QV_NOT_BUILT("lobject::moveTo");
}

void lobject::moveByInContext(VadreView&, const Location3&)
{
    QV_NOT_BUILT("lobject::moveByInContext");
}

void lobject::rotateBy(double)
{
    QV_NOT_BUILT("lobject::rotateBy");
}

// ---- Materials -----------------------------------------------------------------

void lobject::transferMaterials(MaterialTransferRecord&, basePlan*)
{
    QV_NOT_BUILT("lobject::transferMaterials");
}

void lobject::copyMaterialsFrom(const genPlanInfo*, const lobject&)
{
    QV_NOT_BUILT("lobject::copyMaterialsFrom");
}

void lobject::mergeMaterialsWith(const genPlanInfo*, const lobject&)
{
    QV_NOT_BUILT("lobject::mergeMaterialsWith");
}

void lobject::collectAllMaterialIds(const genPlanInfo*, std::set<int16_t>&) const
{
    QV_NOT_BUILT("lobject::collectAllMaterialIds");
}

void lobject::getMaterialIdList(const genPlanInfo*, std::vector<int16_t>&) const
{
    QV_NOT_BUILT("lobject::getMaterialIdList");
}

void lobject::setMaterialIdList(const std::vector<int16_t>&)
{
    QV_NOT_BUILT("lobject::setMaterialIdList");
}

bool lobject::sameMaterialsAs(const lobject&) const
{
    QV_NOT_BUILT("lobject::sameMaterialsAs");
}

void lobject::getMaterialTexts(std::vector<std::string>&) const
{
    QV_NOT_BUILT("lobject::getMaterialTexts");
}

// ---- Schedule columns, names and messages --------------------------------------

std::string lobject::getScheduleColumnText(const schedule&, int32_t) const
{
    QV_NOT_BUILT("lobject::getScheduleColumnText");
}

void lobject::reportError(int32_t, const std::string*) const
{
    QV_NOT_BUILT("lobject::reportError");
}

int32_t lobject::getRoomNumber(plan*, const Location&) const
{
    QV_NOT_BUILT("lobject::getRoomNumber");
}

bool lobject::isEquivalentTo(const lobject&) const
{
    QV_NOT_BUILT("lobject::isEquivalentTo");
}

// ---- Pair predicates -----------------------------------------------------------

bool lobject::canConnectWith(const lobject&) const
{
    QV_NOT_BUILT("lobject::canConnectWith");
}

bool lobject::canEditWith(const lobject&) const
{
    QV_NOT_BUILT("lobject::canEditWith");
}

// ---- Child symbols -------------------------------------------------------------

void lobject::collectSymbolData(SymbolPool&, bool)
{
    QV_NOT_BUILT("lobject::collectSymbolData");
}

bool lobject::anyChildSymbolFlag() const
{
    QV_NOT_BUILT("lobject::anyChildSymbolFlag");
}

void lobject::setChildSymbolFlag(libElement*)
{
    QV_NOT_BUILT("lobject::setChildSymbolFlag");
}

void lobject::applyToChildSymbols(const std::function<void(lobject&)>&)
{
    QV_NOT_BUILT("lobject::applyToChildSymbols");
}
