// The New Floor dialog: how a new floor is made from the floor below it.
#pragma once

#include <cstdint>

class VadreView;

// Asks how to make floor newFloor from the floor below it: 1 derive it from
// that floor, 2 make it blank, 0 cancelled. moveObjectsAlong tells whether
// the roofs and dormers of the floor below move up with it.
int32_t runNewFloorDialog(VadreView* view, int16_t newFloor, bool& moveObjectsAlong);
