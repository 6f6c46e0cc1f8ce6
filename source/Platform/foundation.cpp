#include "Platform/foundation.h"

#include "error/NotBuilt.h"

foundation::foundation() = default;

foundation::~foundation() = default;

int16_t foundation::which() const
{
    return typeId;
}

baseIOStream& foundation::read(baseIOStream&)
{
    QV_NOT_BUILT("foundation::read");
}

baseIOStream& foundation::write(baseIOStream&) const
{
    QV_NOT_BUILT("foundation::write");
}
