#include "printing/sheetSetup.h"

#include "error/NotBuilt.h"

sheetSetup::~sheetSetup() = default;

baseIOStream& sheetSetup::read(baseIOStream&)
{
    QV_NOT_BUILT("sheetSetup::read");
}

baseIOStream& sheetSetup::write(baseIOStream&) const
{
    QV_NOT_BUILT("sheetSetup::write");
}
