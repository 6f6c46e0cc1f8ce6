#include "electrical/Electrical.h"

#include "error/NotBuilt.h"

Electrical::Electrical(Document*) {}

Electrical::~Electrical() = default;

int16_t Electrical::which() const
{
    return typeId;
}

baseIOStream& Electrical::read(baseIOStream&)
{
    QV_NOT_BUILT("Electrical::read");
}

baseIOStream& Electrical::write(baseIOStream&) const
{
    QV_NOT_BUILT("Electrical::write");
}
