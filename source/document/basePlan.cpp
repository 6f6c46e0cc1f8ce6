#include "document/basePlan.h"

#include "error/NotBuilt.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"

namespace
{
// The first version whose plans carry their identity record.
constexpr int32_t firstVersionWithPlanID = 1062;
} // namespace

basePlan::basePlan() = default;

basePlan::basePlan(managedDocument* document) : managedObject<>(document)
{
}

basePlan::~basePlan() = default;

baseIOStream& basePlan::read(baseIOStream& stream)
{
    if (stream.getVersion() >= firstVersionWithPlanID) {
        managedObject<>::read(stream);
    } else if (stream.getDocument() != nullptr) {
        if (managedDocument* document = stream.getManagedDocument())
            setManager(*document);
    }
    return lobject::read(stream);
}

baseIOStream& basePlan::write(baseIOStream& stream) const
{
    managedObject<>::write(stream);
    return lobject::write(stream);
}

Document* basePlan::getDocPtr() const
{
    return hasManager() ? getManager().asDocument() : nullptr;
}

genPlanInfo* basePlan::getGenInfo() const
{
    QV_NOT_BUILT("basePlan::getGenInfo");
}

void basePlan::redrawObject(lobject*, int32_t, bool)
{
    QV_NOT_BUILT("basePlan::redrawObject");
}

void basePlan::refresh()
{
    QV_NOT_BUILT("basePlan::refresh");
}
