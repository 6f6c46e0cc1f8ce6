#include "schedule/objectLabel.h"

#include "error/NotBuilt.h"

objectLabel::objectLabel() = default;

objectLabel::~objectLabel() = default;

baseIOStream& objectLabel::read(baseIOStream&)
{
    QV_NOT_BUILT("objectLabel::read");
}
