#include "objectmodel/fileVersion.h"

#include "objectmodel/baseIOStream.h"

fileVersion::~fileVersion() = default;

int16_t fileVersion::which() const
{
    return typeId;
}

baseIOStream& fileVersion::read(baseIOStream& stream)
{
    return stream.read2(mVersion);
}

baseIOStream& fileVersion::write(baseIOStream& stream) const
{
    return stream.write2(mVersion);
}
