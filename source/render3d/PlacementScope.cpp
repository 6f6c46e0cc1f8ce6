#include "render3d/PlacementScope.h"

#include "error/NotBuilt.h"

PlacementScope::PlacementScope(drawingContext& context, const PlacementAxes&) : mContext(context)
{
    // The model frames belong to the 3D drawing contexts.
    QV_NOT_BUILT("PlacementScope::PlacementScope");
}

PlacementScope::~PlacementScope() = default;
