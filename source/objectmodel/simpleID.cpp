#include "objectmodel/simpleID.h"

#include "objectmodel/baseIOStream.h"

void simpleID::write(baseIOStream& stream) const
{
    stream.write4(withoutFlag());
}

void simpleID::read(baseIOStream& stream)
{
    int32_t value = nullValue;
    stream.read4(value);
    mValue = value;
}

OptionalId& OptionalId::operator=(const OptionalId& other)
{
    if (this == &other)
        return *this;
    if (other.mId == nullptr) {
        reset();
        return *this;
    }
    if (mId == nullptr)
        mId = new simpleID(-1);
    *mId = *other.mId;
    return *this;
}

void OptionalId::set(simpleID id)
{
    if (mId == nullptr)
        mId = new simpleID(id);
    else
        *mId = id;
}

void OptionalId::reset()
{
    delete mId;
    mId = nullptr;
}

void OptionalId::read(baseIOStream& stream)
{
    stream.readOptionalObject(mId);
}

void OptionalId::write(baseIOStream& stream) const
{
    stream.write1(mId ? 1 : 0);
    if (mId)
        mId->write(stream);
}
