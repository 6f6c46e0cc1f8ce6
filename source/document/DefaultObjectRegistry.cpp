#include "document/DefaultObjectRegistry.h"

#include <array>
#include <stdexcept>

#include "error/NotBuilt.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
constexpr uint16_t recordCheckWord = 0xABCD;
constexpr int16_t nullRecordType = -1;
constexpr int32_t firstVersionWithCheckWord = 943;
constexpr int32_t firstVersionWithLength = 972;
constexpr int32_t lengthFieldSize = 4;

std::array<DefaultObjectRegistry::Factory, DefaultNumDefaults>& factories()
{
    static std::array<DefaultObjectRegistry::Factory, DefaultNumDefaults> table{};
    return table;
}

const char* const slotNames[DefaultNumDefaults] = {
    "Defaults",
    "Exterior Door",
    "Interior Door",
    "Window",
    "Railing",
    "Base Cabinet",
    "Full Height Cabinet",
    "Wall Cabinet",
    "Shelf",
    "Partition",
    "Sunlight",
    "Road",
    "Sidewalk",
    "Driveway",
    "Road Marking",
    "Fencing",
    "Pony Wall",
    "Door Schedule",
    "Window Schedule",
    "Cabinet Schedule",
    "Fixture Schedule",
    "Furniture Schedule",
    "Electrical Schedule",
    "Deck Railing",
    "Electrical",
    "General Cabinet",
    "Foundation",
    "Text",
    "Callout",
    "Marker",
    "Camera",
    "Dormer",
    "Room Label",
    "Room Finish Schedule",
    "Plant Schedule",
    "Rich Text",
    "Revision Cloud",
    "Soffit",
};

// Records carry their length on guarded file streams that are not undo
// streams.
bool recordsHaveLength(baseIOStream& stream, bool guarded)
{
    return guarded && !stream.isUndoStream() && stream.isFileStream();
}
} // namespace

namespace DefaultObjectRegistry
{
Factory registerFactory(int32_t index, Factory factory)
{
    if (index < 1 || index >= DefaultNumDefaults)
        throw std::out_of_range("default object slot");
    Factory previous = factories()[static_cast<size_t>(index)];
    factories()[static_cast<size_t>(index)] = factory;
    return previous;
}

Factory registeredFactory(int32_t index)
{
    if (index < 1 || index >= DefaultNumDefaults)
        return nullptr;
    return factories()[static_cast<size_t>(index)];
}

lobject* create(int32_t index, genPlanInfo& info, Document* document)
{
    Factory factory = registeredFactory(index);
    return factory != nullptr ? factory(info, document) : nullptr;
}

const char* slotName(int32_t index)
{
    if (index < 0 || index >= DefaultNumDefaults)
        return "";
    return slotNames[index];
}
} // namespace DefaultObjectRegistry

RawObjectRecord::RawObjectRecord(int16_t type, std::vector<unsigned char> body) : mType(type), mBody(std::move(body))
{
}

baseIOStream& RawObjectRecord::write(baseIOStream& stream) const
{
    if (!mBody.empty())
        stream.writeBytes(mBody.data(), static_cast<uint32_t>(mBody.size()));
    return stream;
}

baseIOStream& RawObjectRecord::read(baseIOStream&)
{
    throw baseIOStream::badData;
}

void writeObjectRecordKeepingRaw(const lobject* object, baseIOStream& stream, bool guarded)
{
    const auto* raw = dynamic_cast<const RawObjectRecord*>(object);
    if (raw == nullptr || recordsHaveLength(stream, guarded)) {
        writeObject(object, stream, guarded);
        return;
    }
    if (raw->body().size() > static_cast<size_t>(INT32_MAX))
        throw baseIOStream::badData;
    if (guarded && !stream.isUndoStream())
        stream.write2(static_cast<int16_t>(recordCheckWord));
    stream.write2(raw->recordType());
    stream.write4(static_cast<int32_t>(raw->body().size()));
    raw->write(stream);
}

lobject* readObjectRecordKeepingRaw(baseIOStream& stream, bool guarded)
{
    const bool undo = stream.isUndoStream();
    const int64_t start = stream.tell();
    if (guarded && !undo && stream.getVersion() >= firstVersionWithCheckWord) {
        uint16_t word = 0;
        stream.read2(word);
        if (word != recordCheckWord)
            throw baseIOStream::badData;
    }
    int16_t type = 0;
    stream.read2(type);
    if (type == nullRecordType)
        return nullptr;

    const ObjectFactory::TypeInfo* info = ObjectFactory::findType(type);
    if (info == nullptr)
        throw baseIOStream::badData;
    if (ObjectFactory::isRegistered(type)) {
        stream.seek(start);
        lobject* object = readObject(stream, guarded);
        if (object != nullptr && isSharedNullObject(object))
            return nullptr;
        return object;
    }

    // A class of the record format that this program does not have yet.
    int64_t bodyLength = 0;
    if (recordsHaveLength(stream, guarded)) {
        if (stream.getVersion() < firstVersionWithLength)
            QV_NOT_BUILT(info->className);
        int32_t length = 0;
        stream.read4(length);
        if (length < lengthFieldSize)
            throw baseIOStream::badData;
        bodyLength = static_cast<int64_t>(length) - lengthFieldSize;
    } else {
        int32_t length = 0;
        stream.read4(length);
        bodyLength = length;
    }
    const size_t n = stream.checkCount(bodyLength);
    std::vector<unsigned char> body(n);
    if (n > 0)
        stream.readBytes(body.data(), static_cast<uint32_t>(n));
    return new RawObjectRecord(type, std::move(body));
}
