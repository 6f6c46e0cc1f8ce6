// Clamping a value to a range.
#pragma once

// vmin when value < vmin, else vmax when value > vmax, else value. A
// reversed range (or a bound that is not a number) is reported as the
// assertion "vmin <= vmax" first; the same rule then applies.
float clampToRange(float value, float vmin, float vmax);
