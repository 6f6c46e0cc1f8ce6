// The camera prototype among the plan-wide defaults (slot 30). Camera
// prototypes come with the 3D views.
#pragma once

class lobject;

namespace cameraDefaults
{
// Plans before version 1435: a 32-bit member of the camera prototype
// becomes 0.
void clearLegacyValue(lobject& prototype);
} // namespace cameraDefaults
