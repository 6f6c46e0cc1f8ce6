#include "Text/textObj.h"

#include "error/NotBuilt.h"

const std::string& textObj::getText() const
{
    QV_NOT_BUILT("textObj::getText");
}

uint8_t textObj::getOptionByte() const
{
    QV_NOT_BUILT("textObj::getOptionByte");
}
