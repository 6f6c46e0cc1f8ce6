#include "Platform/platForm.h"

#include "error/NotBuilt.h"

platForm::platForm() = default;

platForm::~platForm() = default;

int16_t platForm::which() const
{
    return typeId;
}

baseIOStream& platForm::read(baseIOStream&)
{
    QV_NOT_BUILT("platForm::read");
}

baseIOStream& platForm::write(baseIOStream&) const
{
    QV_NOT_BUILT("platForm::write");
}

int16_t platForm::getKind() const
{
    QV_NOT_BUILT("platForm::getKind");
}

double platForm::getElevation() const
{
    QV_NOT_BUILT("platForm::getElevation");
}

bool platForm::containsPoint(const Location&) const
{
    QV_NOT_BUILT("platForm::containsPoint");
}

uint32_t platForm::getFlags() const
{
    QV_NOT_BUILT("platForm::getFlags");
}
