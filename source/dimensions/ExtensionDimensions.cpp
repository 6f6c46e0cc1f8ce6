#include "dimensions/ExtensionDimensions.h"

#include "error/NotBuilt.h"

int32_t buildExtensionDimensions(drawingContext&, const Location&, const Segment2D&, lobject&, std::vector<dimenLine*>&,
                                 const DimensionDefaults&, int32_t, double, int32_t)
{
    QV_NOT_BUILT("buildExtensionDimensions");
}
