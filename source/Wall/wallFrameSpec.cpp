#include "Wall/wallFrameSpec.h"

#include "error/NotBuilt.h"

wallFrameSpec::wallFrameSpec(Document*)
{
    QV_NOT_BUILT("wallFrameSpec::wallFrameSpec");
}

wallFrameSpec::~wallFrameSpec() = default;

void wallFrameSpec::copyOpeningFraming(const lobject&, lobject&)
{
    QV_NOT_BUILT("wallFrameSpec::copyOpeningFraming");
}
