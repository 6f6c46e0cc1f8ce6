#include "printing/printerSetupInfo.h"

#include "error/NotBuilt.h"

printerSetupInfo::~printerSetupInfo() = default;

baseIOStream& printerSetupInfo::read(baseIOStream&)
{
    QV_NOT_BUILT("printerSetupInfo::read");
}

baseIOStream& printerSetupInfo::write(baseIOStream&) const
{
    QV_NOT_BUILT("printerSetupInfo::write");
}
