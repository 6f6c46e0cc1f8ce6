#include "objectmodel/SmartID.h"

#include <stdexcept>

#include "objectmodel/baseIOStream.h"

SmartID::SmartID(const SmartID& other) : managedObject<>(other), mTargetID(other.mTargetID)
{
}

SmartID::SmartID(const managedObject<>& object)
{
    assign(object);
}

SmartID::~SmartID() = default;

void SmartID::assign(const managedObject<>& object)
{
    if (object.hasManager()) {
        setManager(object.getManager());
        mTargetID = object.getID();
    } else {
        unregister();
        mTargetID = simpleID();
    }
}

SmartID& SmartID::operator=(const SmartID& other)
{
    if (this == &other)
        return *this;
    if (other.hasManager()) {
        setManager(other.getManager());
        mTargetID = other.mTargetID;
    } else {
        unregister();
        mTargetID = simpleID();
    }
    return *this;
}

void SmartID::set(simpleID target, managedDocument& document)
{
    mTargetID = target;
    setManager(document);
}

void SmartID::reset()
{
    unregister();
    mTargetID = simpleID();
}

void SmartID::releaseTarget()
{
    if (hasManager() && !mTargetID.isNull())
        getManager().getIDManager().eraseByOldID(mTargetID);
    mTargetID = simpleID();
}

managedObjectHandle SmartID::lockTarget() const
{
    if (!hasManager())
        return {};
    return getManager().getIDManager().find(mTargetID);
}

baseIOStream& SmartID::read(baseIOStream& stream)
{
    managedObject<>::read(stream);
    int32_t target = simpleID::nullValue;
    stream.read4(target);
    mTargetID = simpleID(target);
    return stream;
}

baseIOStream& SmartID::write(baseIOStream& stream) const
{
    managedObject<>::write(stream);
    stream.write4(mTargetID.withoutFlag());
    return stream;
}

void SmartID::fixupIDs()
{
    if (hasManager())
        mTargetID = getManager().getIDManager().mapOldToNew(mTargetID);
    else
        mTargetID = simpleID();
}

SmartID* SmartID::newSmartID()
{
    return new SmartID();
}

void ProxySmartIDList::append(managedObject<>* object)
{
    mItems.emplace_back(object);
}

const ProxySmartID& ProxySmartIDList::at(size_t index) const
{
    if (index >= mItems.size())
        throw std::out_of_range("Reading beyond end of list.");
    return mItems[index];
}

ProxySmartID& ProxySmartIDList::at(size_t index)
{
    if (index >= mItems.size())
        throw std::out_of_range("Reading beyond end of list.");
    return mItems[index];
}
