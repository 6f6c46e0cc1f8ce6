// Numbering of a floor's objects that carry a number of their own:
// cabinets in two series, cameras in one.
//
// Each helper works on any objects through the accessors it is given, so
// that the floor can use it with the object classes' own operations.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cad/SparsePtrArray.h"

// Gives numbers to the objects without one (a negative number). Objects
// that already have a number keep it; each object belongs to series 0, 1
// or none (-1). Within a series an unnumbered object takes the lowest
// number that no object of the series has yet, in the order of the list.
template <class T>
void assignSeriesNumbers(const std::vector<T*>& objects, const std::function<int32_t(const T&)>& seriesOf,
                         const std::function<int32_t(const T&)>& numberOf,
                         const std::function<void(T&, int32_t)>& setNumber)
{
    // Which numbers each series uses; an array of markers per series keeps
    // the lowest free number at hand.
    struct Marker : lobject {
    };
    Marker taken;
    SparsePtrArray<lobject*> used[2];
    for (T* object : objects) {
        if (object == nullptr)
            continue;
        const int32_t series = seriesOf(*object);
        const int32_t number = numberOf(*object);
        if (series < 0 || series > 1 || number < 0)
            continue;
        used[series].setAt(number, &taken);
    }
    for (T* object : objects) {
        if (object == nullptr)
            continue;
        const int32_t series = seriesOf(*object);
        if (series < 0 || series > 1 || numberOf(*object) >= 0)
            continue;
        setNumber(*object, used[series].add(&taken));
    }
}

// The number a newly placed camera gets: one more than the greatest number
// among the given ones, at least 1.
inline int32_t nextCameraNumber(const std::vector<int32_t>& numbers)
{
    int32_t greatest = 0;
    for (int32_t number : numbers) {
        if (number > greatest)
            greatest = number;
    }
    return greatest + 1;
}
