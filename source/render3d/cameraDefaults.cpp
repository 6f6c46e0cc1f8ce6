#include "render3d/cameraDefaults.h"

#include "error/NotBuilt.h"

namespace cameraDefaults
{
void clearLegacyValue(lobject&)
{
    QV_NOT_BUILT("camera::clearLegacyValue");
}
} // namespace cameraDefaults
