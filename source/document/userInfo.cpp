#include "document/userInfo.h"

#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

userInfo::~userInfo() = default;

int16_t userInfo::which() const
{
    return typeId;
}

baseIOStream& userInfo::read(baseIOStream& stream)
{
    const bool hasFields4To7 = stream.getVersion() > lastVersionWithoutFields4To7;
    for (int32_t n = 1; n <= fieldCount; ++n) {
        if (n >= 4 && n <= 7 && !hasFields4To7)
            continue;
        stream.readString(mFields[static_cast<size_t>(n - 1)]);
    }
    return stream;
}

baseIOStream& userInfo::write(baseIOStream& stream) const
{
    for (const std::string& field : mFields)
        stream.writeString(field);
    return stream;
}

const std::string& userInfo::getField(int32_t n) const
{
    static const std::string none;
    if (n < 1 || n > fieldCount)
        return none;
    return mFields[static_cast<size_t>(n - 1)];
}

void userInfo::setField(int32_t n, std::string text)
{
    if (n < 1 || n > fieldCount)
        return;
    mFields[static_cast<size_t>(n - 1)] = std::move(text);
}

bool userInfo::isEmpty() const
{
    for (const std::string& field : mFields) {
        if (!field.empty())
            return false;
    }
    return true;
}

void registerUserInfoType()
{
    ObjectFactory::registerObjectType(userInfo::typeId, &ObjectFactory::construct<userInfo>);
}
