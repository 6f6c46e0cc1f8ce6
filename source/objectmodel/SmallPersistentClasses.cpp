#include "objectmodel/SmallPersistentClasses.h"

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "objectmodel/ObjectFactory.h"

ElectricalCollection::~ElectricalCollection() = default;

int16_t ElectricalCollection::which() const
{
    return typeId;
}

baseIOStream& ElectricalCollection::read(baseIOStream& stream)
{
    // The collection's contents are the electrical subsystem's
    // (ElectricalUtil::readCollection).
    QV_NOT_BUILT("ElectricalUtil::readCollection");
}

baseIOStream& ElectricalCollection::write(baseIOStream& stream) const
{
    QV_ASSERT(false);
    return stream;
}

void registerSmallPersistentClasses()
{
    ObjectFactory::registerObjectType(ElectricalCollection::typeId, &ObjectFactory::construct<ElectricalCollection>);
}
