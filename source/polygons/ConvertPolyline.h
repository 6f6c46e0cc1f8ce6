// Replacing an outline object of a plan by a new object of another outline
// class built from the same outline: the old object is deleted and the new
// one attached to the plan in its place. The class is chosen by a
// one-character code:
//   'n'  TerrainSpace::ElevationLine
//   'p'  TerrainSpace::TerrainFeature
// The upgrade of plans before version 300 converts old terrain outlines
// this way.
#pragma once

class basePlan;
class drawingContext;
class lobject;

// The new object, or null when nothing was converted (an unknown code is
// reported; the old object then stays as it was, holes included). The
// target plan defaults to the object's own plan.
lobject* convertPolyLine(lobject* object, char code, drawingContext* ctx = nullptr, basePlan* target = nullptr);
