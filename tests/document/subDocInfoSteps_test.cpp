#include <gtest/gtest.h>

#include <vector>

#include "document/subDocInfoSteps.h"
#include "objectmodel/baseIOStream.h"

using FontSource = SubDocInfoReadSteps::FontSource;

TEST(PlanCoreSubDocInfo, EachVersionThresholdChangesTheRecord)
{
    struct Case {
        int32_t version;
        int32_t looseValues;
        bool defaultText;
        bool pageSetup;
        FontSource font;
    };
    const std::vector<Case> cases = {
        {400, 0, false, false, FontSource::applicationDefault},
        {552, 0, false, false, FontSource::applicationDefault},
        {553, 2, false, false, FontSource::applicationDefault},
        {558, 2, false, false, FontSource::applicationDefault},
        {559, 6, false, false, FontSource::applicationDefault},
        {937, 6, false, false, FontSource::applicationDefault},
        {938, 6, true, false, FontSource::applicationDefault},
        {998, 6, true, false, FontSource::applicationDefault},
        {999, 6, true, true, FontSource::applicationDefault},
        {1000, 6, true, true, FontSource::applicationDefault},
        {1046, 6, true, true, FontSource::applicationDefault},
        {1047, 6, true, true, FontSource::record},
        {1455, 6, true, true, FontSource::record},
        {1456, 0, true, true, FontSource::none},
        {baseIOStream::currentVersion, 0, true, true, FontSource::none},
    };
    for (const Case& item : cases) {
        const SubDocInfoReadSteps steps = subDocInfoReadSteps(item.version);
        EXPECT_EQ(steps.looseValueCount, item.looseValues) << item.version;
        EXPECT_EQ(steps.readsDefaultText, item.defaultText) << item.version;
        EXPECT_EQ(steps.readsPageSetup, item.pageSetup) << item.version;
        EXPECT_EQ(steps.font, item.font) << item.version;
        EXPECT_TRUE(steps.readsDimensionDefaults) << item.version;
    }
}

TEST(PlanCoreSubDocInfo, LooseDimensionValuesAreReadInTheirOrder)
{
    memoryBufferIOStream data;
    data.write8(1.5).write8(2.5).write8(3.5).write1(7).write8(4.5).write1(9).write1(0xEE);
    const std::vector<unsigned char> bytes = data.getData();

    struct Case {
        int32_t version;
        int64_t consumed;
    };
    for (const Case& item : {Case{552, 0}, Case{553, 16}, Case{559, 34}, Case{1456, 0}}) {
        memoryBufferIOStream stream(item.version);
        stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
        LegacyDimensionValues values;
        values.values = {-1, -1, -1, -1};
        readLegacyDimensionValues(stream, values);
        EXPECT_EQ(stream.tell(), item.consumed) << item.version;
        if (item.consumed >= 16) {
            EXPECT_EQ(values.values[0], 1.5);
            EXPECT_EQ(values.values[1], 2.5);
        } else {
            EXPECT_EQ(values.values[0], -1);
        }
        if (item.consumed == 34) {
            EXPECT_EQ(values.values[2], 3.5);
            EXPECT_EQ(values.flags[0], 7);
            EXPECT_EQ(values.values[3], 4.5);
            EXPECT_EQ(values.flags[1], 9);
        } else {
            EXPECT_EQ(values.values[2], -1) << item.version;
            EXPECT_EQ(values.flags[1], 0) << item.version;
        }
    }
}
