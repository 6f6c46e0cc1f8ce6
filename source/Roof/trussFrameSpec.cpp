#include "Roof/trussFrameSpec.h"

#include "error/NotBuilt.h"

trussFrameSpec::trussFrameSpec(Document*)
{
    QV_NOT_BUILT("trussFrameSpec::trussFrameSpec");
}

trussFrameSpec::~trussFrameSpec() = default;

void trussFrameSpec::read(baseIOStream&)
{
    QV_NOT_BUILT("trussFrameSpec::read");
}

void trussFrameSpec::write(baseIOStream&) const
{
    QV_NOT_BUILT("trussFrameSpec::write");
}

uint32_t trussFrameSpec::getFlagWord() const
{
    QV_NOT_BUILT("trussFrameSpec::getFlagWord");
}
