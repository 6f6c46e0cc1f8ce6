#include "Text/textEntryStrings.h"

#include "objectmodel/baseIOStream.h"

void textEntryRecord::read(baseIOStream& stream)
{
    for (uint8_t& option : options)
        stream.read1(option);
    for (int32_t& value : values)
        stream.read4(value);
    for (int32_t& value : moreValues)
        stream.read4(value);
    stream.readString(first);
    stream.readString(second);
}

void textEntryRecord::write(baseIOStream& stream) const
{
    for (uint8_t option : options)
        stream.write1(option);
    for (int32_t value : values)
        stream.write4(value);
    for (int32_t value : moreValues)
        stream.write4(value);
    stream.writeString(first);
    stream.writeString(second);
}

namespace textEntryStrings
{
std::vector<textEntryRecord> readList(baseIOStream& stream)
{
    uint32_t count = 0;
    stream.read4(count);
    const size_t n = stream.checkCount(static_cast<int64_t>(count), smallestRecordBytes);
    std::vector<textEntryRecord> records;
    records.reserve(n);
    for (size_t i = 0; i < n; ++i)
        records.emplace_back().read(stream);
    if (stream.getVersion() >= trailingValueVersion) {
        uint32_t trailing = 0;
        stream.read4(trailing);
    }
    return records;
}

void writeEmptyList(baseIOStream& stream)
{
    stream.write4(uint32_t{0});
    stream.write4(uint32_t{0});
}

namespace
{
void readBody(genPlanInfo&, baseIOStream& stream, int32_t)
{
    (void)readList(stream);
}

void writeBody(const genPlanInfo&, baseIOStream& stream, int32_t)
{
    writeEmptyList(stream);
}
} // namespace

genPlanInfoBodyHooks bodyHooks()
{
    return {&readBody, &writeBody, nullptr};
}

genPlanInfoBodyHooks registerPlanDefaultsBody()
{
    return genPlanInfoBodies::registerHooks(genPlanInfoBody::textEntryStrings, bodyHooks());
}
} // namespace textEntryStrings
