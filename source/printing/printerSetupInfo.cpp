#include "printing/printerSetupInfo.h"

#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
void readBlock(baseIOStream& stream, printerSetupInfo::Block& block)
{
    uint32_t size = 0;
    stream.read4(size);
    if (size > printerSetupInfo::maxBlockBytes)
        throw baseIOStream::badData;
    stream.checkCount(static_cast<int64_t>(size));
    printerSetupInfo::Block bytes(size);
    if (size != 0)
        stream.readBytes(bytes.data(), size);
    block = std::move(bytes);
}

void writeBlock(baseIOStream& stream, const printerSetupInfo::Block& block)
{
    if (block.size() > printerSetupInfo::maxBlockBytes)
        throw baseIOStream::badData;
    stream.write4(static_cast<uint32_t>(block.size()));
    if (!block.empty())
        stream.writeBytes(block.data(), static_cast<uint32_t>(block.size()));
}
} // namespace

printerSetupInfo::~printerSetupInfo() = default;

int16_t printerSetupInfo::which() const
{
    return typeId;
}

baseIOStream& printerSetupInfo::read(baseIOStream& stream)
{
    lobject::read(stream);
    Block devMode;
    Block devNames;
    readBlock(stream, devMode);
    readBlock(stream, devNames);
    mDevMode = std::move(devMode);
    mDevNames = std::move(devNames);
    return stream;
}

baseIOStream& printerSetupInfo::write(baseIOStream& stream) const
{
    lobject::write(stream);
    writeBlock(stream, mDevMode);
    writeBlock(stream, mDevNames);
    return stream;
}

void printerSetupInfo::clear()
{
    mDevMode.clear();
    mDevNames.clear();
}

void registerPrinterSetupType()
{
    ObjectFactory::registerObjectType(printerSetupInfo::typeId, &ObjectFactory::construct<printerSetupInfo>);
}
