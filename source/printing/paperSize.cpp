#include "printing/paperSize.h"

#include <cmath>

#include "objectmodel/baseIOStream.h"

baseIOStream& paperSize::read(baseIOStream& stream)
{
    stream.read8(width).read8(height).read1(metric).readString(name);
    if (!std::isfinite(width))
        width = 0.0;
    if (!std::isfinite(height))
        height = 0.0;
    metric = metric != 0 ? 1 : 0;
    return stream;
}

baseIOStream& paperSize::write(baseIOStream& stream) const
{
    return stream.write8(width).write8(height).write1(metric).writeString(name);
}
