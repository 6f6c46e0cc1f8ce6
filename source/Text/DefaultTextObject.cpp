#include "Text/DefaultTextObject.h"

#include "objectmodel/baseIOStream.h"

DefaultTextObject::~DefaultTextObject() = default;

baseIOStream& DefaultTextObject::read(baseIOStream& stream)
{
    mLayerId = readLayerId(stream);
    return stream;
}

baseIOStream& DefaultTextObject::write(baseIOStream& stream) const
{
    return writeLayerId(mLayerId, stream);
}
