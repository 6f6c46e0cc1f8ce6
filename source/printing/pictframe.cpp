#include "printing/pictframe.h"

#include "objectmodel/ObjectFactory.h"

pictframe::pictframe(const pictframe& other) : BoxInterface(other), printing(other.printing) {}

pictframe::~pictframe() = default;

int16_t pictframe::which() const
{
    return typeId;
}

lobject* pictframe::copy() const
{
    return new pictframe(*this);
}

void registerPictFrameType()
{
    ObjectFactory::registerObjectType(pictframe::typeId, &ObjectFactory::construct<pictframe>);
}
