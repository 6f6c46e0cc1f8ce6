// The proximity search: a caller fills FindInfoParameters with the search
// point, the plan, a tolerance and filters, offers candidate objects one at
// a time to consider, and reads back the accepted answers, kept sorted by
// absolute distance. Each candidate answers through lobject::find with a
// FindInfoQuery that carries the parameters and its FindInfoResult.
//
// Copies of the parameters share one result list, so answers gathered
// through any copy are seen by all.
#pragma once

#include <cfloat>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/Location.h"

class lobject;
class Line;
class VadreView;
class layerSet;
class basePlan;

class FindInfoResult
{
public:
    FindInfoResult() = default;
    explicit FindInfoResult(lobject* answering) : object(answering) {}

    // The object that answers; a find operation may clear it to decline.
    lobject* object = nullptr;
    // Distance of the search point from the object (the sign may carry
    // inside or outside); DBL_MAX while nothing is found.
    double distance = DBL_MAX;
    // Which part of the object was hit (class-specific codes).
    int16_t hitCode = 0;
    // The segment of the object that was hit, when there is one.
    Line* hitLine = nullptr;
    int32_t index = -1;
    std::shared_ptr<void> tag;
};

class FindInfoParameters
{
public:
    using Results = std::vector<FindInfoResult>;

    // Parameters of a search in a view: its plan and its screen scale as
    // the tolerance.
    explicit FindInfoParameters(VadreView* searchView);
    // Parameters with the tolerance given; every other field empty.
    explicit FindInfoParameters(double searchTolerance);

    // Offers one object: the object answers and the answer is inserted in
    // order when it passes the filters and lies within the tolerance.
    void consider(lobject* object);
    // Moves the first answer into result; an empty list gives a null
    // object, DBL_MAX and hit code 3.
    void takeFirst(FindInfoResult& result);
    // The tolerance moved n representable doubles toward zero.
    double getShrunkTolerance(int32_t n) const;
    // The view's plan when a view with a plan is set, else plan.
    basePlan* getPlan() const;

    Results& getResults() { return *results; }
    const Results& getResults() const { return *results; }

    Location point;
    Location point2;
    std::shared_ptr<void> tag;
    VadreView* view = nullptr;
    const layerSet* layers = nullptr;
    basePlan* plan = nullptr;
    int32_t mode = 0;
    const std::vector<lobject*>* exclusions = nullptr;
    lobject* source = nullptr;
    uint8_t includeLocked = 0;
    std::function<bool(const lobject&)> filter;
    uint8_t extentPrefilter = 0;
    double extentMargin = DBL_MAX;
    void* reserved = nullptr;
    uint32_t maxResults = UINT_MAX;
    double tolerance = 0.0;
    std::shared_ptr<Results> results = std::make_shared<Results>();
};

// What lobject::find receives: the parameters of the search and the result
// the object fills (its object already set to the object itself).
class FindInfoQuery
{
public:
    FindInfoQuery(const FindInfoParameters& searchParameters, FindInfoResult& answer)
        : parameters(searchParameters), result(answer)
    {
    }

    const FindInfoParameters& parameters;
    FindInfoResult& result;
};

// Whether a plan takes part in searches for an object (layout documents
// compare the object's page with their current page).
bool planAcceptsObject(const basePlan* owner, const lobject& object, bool acceptPageZero);
