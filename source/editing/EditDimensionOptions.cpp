#include "editing/EditDimensionOptions.h"

#include "objectmodel/baseIOStream.h"

void EditDimensionOptions::read(baseIOStream& stream)
{
    uint8_t value = 0;
    stream.read1(value);
    firstSwitch = value != 0;
    stream.read1(value);
    secondSwitch = value != 0;
    stream.read4(firstCount);
    stream.read4(secondCount);
    stream.read1(value);
    thirdSwitch = value != 0;
}

void EditDimensionOptions::write(baseIOStream& stream) const
{
    stream.write1(firstSwitch ? 1 : 0);
    stream.write1(secondSwitch ? 1 : 0);
    stream.write4(firstCount);
    stream.write4(secondCount);
    stream.write1(thirdSwitch ? 1 : 0);
}
