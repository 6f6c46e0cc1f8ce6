#include "images/BillBoard.h"

#include "error/NotBuilt.h"

BillBoard::BillBoard(Document*) {}

BillBoard::~BillBoard() = default;

int16_t BillBoard::which() const
{
    return typeId;
}

baseIOStream& BillBoard::read(baseIOStream&)
{
    QV_NOT_BUILT("BillBoard::read");
}

baseIOStream& BillBoard::write(baseIOStream&) const
{
    QV_NOT_BUILT("BillBoard::write");
}
