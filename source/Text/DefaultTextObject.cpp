#include "Text/DefaultTextObject.h"

#include "error/NotBuilt.h"

DefaultTextObject::~DefaultTextObject() = default;

baseIOStream& DefaultTextObject::read(baseIOStream&)
{
    QV_NOT_BUILT("DefaultTextObject::read");
}

baseIOStream& DefaultTextObject::write(baseIOStream&) const
{
    QV_NOT_BUILT("DefaultTextObject::write");
}
