// The text-entry list of the plan-wide defaults: read and dropped in every
// form a file may hold, written as an empty list, damaged counts refused,
// and the body hooks the application registers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Text/textEntryStrings.h"
#include "document/genPlanInfo.h"
#include "document/genPlanInfoBodies.h"
#include "objectmodel/baseIOStream.h"

namespace
{
std::vector<uint8_t> listBytes(const std::vector<textEntryRecord>& records, uint32_t count, bool trailing)
{
    memoryBufferIOStream stream(baseIOStream::currentVersion, baseIOStream::streamWrite);
    stream.write4(count);
    for (const textEntryRecord& record : records)
        record.write(stream);
    if (trailing)
        stream.write4(uint32_t{0xA5A5A5A5});
    return stream.getData();
}

textEntryRecord sampleRecord(int seed)
{
    textEntryRecord record;
    for (int i = 0; i < 4; ++i) {
        record.options[i] = static_cast<uint8_t>(seed + i);
        record.values[i] = seed * 100 + i;
    }
    for (int i = 0; i < 3; ++i)
        record.moreValues[i] = -seed - i;
    record.first = "first " + std::to_string(seed);
    record.second = std::string(static_cast<size_t>(seed), 'x');
    return record;
}

// Restores the hooks the test replaced.
class ScopedHooks
{
public:
    explicit ScopedHooks(genPlanInfoBodyHooks previous) : mPrevious(previous) {}
    ~ScopedHooks() { genPlanInfoBodies::registerHooks(genPlanInfoBody::textEntryStrings, mPrevious); }

private:
    genPlanInfoBodyHooks mPrevious;
};
} // namespace

TEST(TextEntryStrings, NewRecordHoldsTheDefaultsAndRoundTrips)
{
    const textEntryRecord fresh;
    const uint8_t options[4] = {0, 0, 1, 0};
    const int32_t values[4] = {640, 480, 55, 100};
    const int32_t more[3] = {0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fresh.options[i], options[i]);
        EXPECT_EQ(fresh.values[i], values[i]);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fresh.moreValues[i], more[i]);
    EXPECT_TRUE(fresh.first.empty());
    EXPECT_TRUE(fresh.second.empty());

    // Options (4), seven values (28) and two empty strings (5 each).
    memoryBufferIOStream stream(baseIOStream::currentVersion, baseIOStream::streamUpdate);
    fresh.write(stream);
    EXPECT_EQ(stream.getData().size(), static_cast<size_t>(textEntryStrings::smallestRecordBytes));
    stream.seek(0);
    textEntryRecord back = sampleRecord(3);
    back.read(stream);
    EXPECT_EQ(back, fresh);
}

TEST(TextEntryStrings, WritingGivesAZeroCountAndOneZero)
{
    memoryBufferIOStream stream(baseIOStream::currentVersion, baseIOStream::streamWrite);
    textEntryStrings::writeEmptyList(stream);
    EXPECT_EQ(stream.getData(), std::vector<uint8_t>(8, 0));
}

TEST(TextEntryStrings, ReadsTheListOfEveryVersionAndLeavesNothingBehind)
{
    const std::vector<textEntryRecord> records = {sampleRecord(1), sampleRecord(2), textEntryRecord()};
    struct Case
    {
        int32_t version;
        size_t records;
        bool trailing;
    };
    // Files before 1441 end the list with its last record.
    const Case cases[] = {
        {1352, 0, false}, {1352, 3, false}, {1440, 2, false},
        {1441, 0, true},  {1441, 3, true},  {baseIOStream::currentVersion, 1, true},
    };
    for (const Case& c : cases) {
        const std::vector<textEntryRecord> stored(records.begin(), records.begin() + static_cast<long>(c.records));
        std::vector<uint8_t> bytes = listBytes(stored, static_cast<uint32_t>(c.records), c.trailing);
        // Something after the list must stay unread.
        bytes.push_back(0x7E);
        buffIOStream stream(bytes.data(), static_cast<int64_t>(bytes.size()), c.version, baseIOStream::streamRead);
        EXPECT_EQ(textEntryStrings::readList(stream), stored) << "version " << c.version;
        EXPECT_EQ(stream.bytesLeft(), 1) << "version " << c.version;
    }
}

TEST(TextEntryStrings, DamagedListsAreRefused)
{
    const std::vector<uint8_t> oneRecord = listBytes({sampleRecord(4)}, 1, true);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        baseIOStream::exception expected;
    };
    // Without the trailing value, the zero byte and one character of the second string.
    std::vector<uint8_t> cutShort(oneRecord.begin(), oneRecord.end() - 6);
    std::vector<uint8_t> noTrailing(oneRecord.begin(), oneRecord.end() - 4);
    const Case cases[] = {
        {"count far beyond the data", listBytes({}, 0xFFFFFFFFu, true), baseIOStream::badData},
        {"count one more than the records", listBytes({sampleRecord(4)}, 2, true), baseIOStream::badData},
        {"record cut short", cutShort, baseIOStream::badData},
        {"trailing value missing", noTrailing, baseIOStream::endOfData},
        {"no count at all", {0x01, 0x00}, baseIOStream::endOfData},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        buffIOStream stream(bytes.data(), static_cast<int64_t>(bytes.size()), baseIOStream::currentVersion,
                            baseIOStream::streamRead);
        try {
            (void)textEntryStrings::readList(stream);
            ADD_FAILURE() << c.what << ": read without complaint";
        } catch (baseIOStream::exception e) {
            EXPECT_EQ(e, c.expected) << c.what;
        }
    }
}

TEST(TextEntryStrings, PlanDefaultsBodyGoesThroughTheRegisteredHooks)
{
    ScopedHooks restore(genPlanInfoBodies::registerHooks(genPlanInfoBody::textEntryStrings, {}));
    const genPlanInfoBodyHooks none = textEntryStrings::registerPlanDefaultsBody();
    EXPECT_EQ(none.read, nullptr);
    EXPECT_EQ(none.write, nullptr);

    genPlanInfo info(nullptr, false);
    memoryBufferIOStream out(baseIOStream::currentVersion, baseIOStream::streamWrite);
    genPlanInfoBodies::write(genPlanInfoBody::textEntryStrings, info, out);
    EXPECT_EQ(out.getData(), std::vector<uint8_t>(8, 0));

    // An older file's list with records is read past completely.
    std::vector<uint8_t> bytes = listBytes({sampleRecord(5), sampleRecord(6)}, 2, false);
    buffIOStream in(bytes.data(), static_cast<int64_t>(bytes.size()), 1400, baseIOStream::streamRead);
    genPlanInfoBodies::read(genPlanInfoBody::textEntryStrings, info, in);
    EXPECT_EQ(in.bytesLeft(), 0);
}
