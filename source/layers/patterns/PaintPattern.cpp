#include "layers/patterns/PaintPattern.h"

#include "error/NotBuilt.h"

void paintPatternPreview(drawingContext&, const DoubleRect&, const matDesc*)
{
    QV_NOT_BUILT("paintPatternPreview");
}
