#include "objectmodel/nullObject.h"

nullObject::~nullObject() = default;

int16_t nullObject::which() const
{
    return -1;
}

nullObject* nullObject::shared()
{
    static nullObject instance;
    return &instance;
}
