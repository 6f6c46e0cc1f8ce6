#include "cad/FindInfo.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "geometry/NumericHelpers.h"
#include "layers/LayerSet.h"
#include "objectmodel/lobject.h"
#include "views/VadreView.h"

bool planAcceptsObject(const basePlan* owner, const lobject& object, bool acceptPageZero)
{
    if (owner == nullptr)
        return false;
    // Layout documents take only the objects of the current page (and, when
    // asked, those shared by every page); plans take every object.
    return owner->acceptsObject(object, acceptPageZero);
}

namespace
{
bool isDocumentObject(const basePlan* owner, const lobject& object)
{
    return planAcceptsObject(owner, object, false);
}

bool isLockedIn(const basePlan* owner, const lobject& object)
{
    const Document* document = owner != nullptr ? owner->getDocPtr() : nullptr;
    return document != nullptr && document->isLayerLocked(object.getLayer());
}

bool isShownIn(const FindInfoParameters& parameters, const lobject& object)
{
    // The layer set of the searching owner decides what is shown; a layer
    // the set does not list is shown.
    if (parameters.layers == nullptr)
        return false;
    const layerSpec* spec = parameters.layers->findLayerSpec(object.getLayer());
    return spec == nullptr || spec->isDisplayed();
}
} // namespace

FindInfoParameters::FindInfoParameters(VadreView* searchView) : view(searchView)
{
    if (view != nullptr) {
        plan = view->getBasePlanPtr();
        tolerance = view->getScreenScale();
    }
}

FindInfoParameters::FindInfoParameters(double searchTolerance) : tolerance(searchTolerance) {}

basePlan* FindInfoParameters::getPlan() const
{
    if (view != nullptr && view->getBasePlanPtr() != nullptr)
        return view->getBasePlanPtr();
    return plan;
}

void FindInfoParameters::consider(lobject* object)
{
    if (object == nullptr || layers == nullptr)
        return;
    if (filter && !filter(*object))
        return;
    if (exclusions != nullptr && std::find(exclusions->begin(), exclusions->end(), object) != exclusions->end())
        return;
    if (!planAcceptsObject(plan, *object, true))
        return;

    FindInfoResult answer(object);
    answer.tag = tag;
    FindInfoQuery query(*this, answer);
    object->find(query);
    if (answer.object == nullptr)
        return;
    if (filter && !filter(*answer.object))
        return;
    const double magnitude = std::fabs(answer.distance);
    if (magnitude > tolerance)
        return;

    Results& list = *results;
    auto position = list.begin();
    for (; position != list.end(); ++position) {
        if (position->object == answer.object && nearlyEqual(position->distance, answer.distance, 10000.0))
            return;
        if (std::fabs(position->distance) >= magnitude)
            break;
    }
    if (!isShownIn(*this, *answer.object) || !planAcceptsObject(plan, *answer.object, true))
        return;
    if (!includeLocked && (isLockedIn(plan, *answer.object) || !isDocumentObject(plan, *answer.object)))
        return;
    list.insert(position, answer);
    if (list.size() > maxResults)
        list.resize(maxResults);
}

void FindInfoParameters::takeFirst(FindInfoResult& result)
{
    Results& list = *results;
    if (list.empty()) {
        result = FindInfoResult();
        result.hitCode = 3;
        return;
    }
    result = list.front();
    list.erase(list.begin());
}

double FindInfoParameters::getShrunkTolerance(int32_t n) const
{
    double value = tolerance;
    for (int32_t step = 0; step < n; ++step)
        value = std::nextafter(value, 0.0);
    return value;
}
