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
