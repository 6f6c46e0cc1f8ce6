// The layer records of the oldest plan files: blocks of layers, whole sets
// in records of their own, the active set name, and the descriptions and
// names of records 190 and 191.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/PrefMgr.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"
#include "layers/LayerTestSupport.h"
#include "objectmodel/baseIOStream.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
using qvtest::ScopedIntPref;

// A layer record of a file between versions 306 and 899.
void writeRecord(baseIOStream& s, uint8_t displayByte, uint8_t weight, const std::string& name)
{
    s.write1(displayByte);
    s.write1(0).write1(0).write1(0);   // v < 970
    s.write1(weight);                  // v < 900: one byte
    s.write1(0);                       // style
    s.write1(0).write1(0).write1(0);   // v < 900
    s.writeString(name);
    s.write1(9).write1(8).write1(7).write1(0);   // colour with its pad byte
}

struct Record
{
    int32_t kind;
    std::unique_ptr<memoryBufferIOStream> body;
};

class RecordList : public LegacyLayerRecordSource
{
public:
    memoryBufferIOStream& add(int32_t kind, int32_t version)
    {
        mRecords.push_back(Record{kind, std::make_unique<memoryBufferIOStream>(version)});
        return *mRecords.back().body;
    }
    int32_t peekKind() override { return mNext < mRecords.size() ? mRecords[mNext].kind : -1; }
    baseIOStream& openRecord() override
    {
        memoryBufferIOStream& body = *mRecords[mNext++].body;
        body.seek(0);
        return body;
    }
    size_t consumed() const { return mNext; }

private:
    std::vector<Record> mRecords;
    size_t mNext = 0;
};
} // namespace

TEST(LayerLegacyRecords, BlockOfTwentyUserLayers)
{
    ScopedIntPref reset(160, 0);
    ScopedIntPref prepend(159, 0);
    memoryBufferIOStream stream(400);
    stream.write2(40);
    for (int i = 0; i < 20; ++i) {
        writeRecord(stream, i == 3 ? 1 : 0, 2, "");
        stream.writeString(i == 3 ? "  Deck" : "");
    }
    stream.seek(0);
    layerSet set;
    bool addDefaultLayers = true;
    set.readLegacyBlock(stream, &addDefaultLayers);
    EXPECT_FALSE(addDefaultLayers) << "records 190 and 191 of the file are skipped";
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(set.find(43)->getName(), "Deck");
    EXPECT_TRUE(set.find(43)->rawDisplayed());
    EXPECT_EQ(set.find(44)->getName(), "44");
    EXPECT_EQ(set.find(44)->mNameFlags, layerSpec::nameIsDefault);
    EXPECT_EQ(set.find(59)->mLineWeight, 2);
    EXPECT_FALSE(set.hasLayer(60));
}

TEST(LayerLegacyRecords, BlockOfBuiltinLayersFillsCabinets)
{
    memoryBufferIOStream stream(400);
    stream.write2(200);
    writeRecord(stream, 1, 3, "one");
    writeRecord(stream, 0, 4, "two");
    stream.seek(0);
    layerSet set;
    set.mLegacyBuiltinCount = 2;
    set.find(-6)->mLineWeight = 5;
    set.readLegacyBlock(stream, nullptr);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(set.find(-1)->mLineWeight, 3);
    EXPECT_EQ(set.find(-2)->mLineWeight, 4);
    EXPECT_EQ(set.find(-35)->mLineWeight, 5) << "a count below 34 fills the cabinet layers";
}

TEST(LayerLegacyRecords, GroupReadsSetsBlocksAndActiveName)
{
    RecordList records;
    memoryBufferIOStream& setRecord = records.add(layerGroup::recordLayerSet, 480);
    setRecord.writeString("Old Set");
    setRecord.write2(0);
    setRecord.write2(0);
    memoryBufferIOStream& block = records.add(layerGroup::recordLayerBlock, 480);
    block.write2(200);
    memoryBufferIOStream& active = records.add(layerGroup::recordActiveLayer, 480);
    active.writeString("Old Set");
    records.add(5, 480);

    MainLayerGroup group(nullptr, false);
    bool addDefaultLayers = true;
    group.readLegacyRecords(records, &addDefaultLayers);
    EXPECT_EQ(records.consumed(), 3u) << "the record of another kind is left for the next reader";
    EXPECT_EQ(group.getSetName(), "Old Set");
    ASSERT_TRUE(group.lookupSet("Old Set"));
    EXPECT_TRUE(group.lookupSet("Old Set")->hasLayer(199));
    EXPECT_TRUE(group.hasOwnSets());

    // A damaged set record is reported and skipped.
    RecordList damaged;
    memoryBufferIOStream& bad = damaged.add(layerGroup::recordLayerSet, 480);
    bad.writeString("Broken");
    bad.write2(90);
    bad.write2(0);
    qvtest::DiagnosticsCapture capture;
    MainLayerGroup other(nullptr, false);
    other.readLegacyRecords(damaged, nullptr);
    EXPECT_FALSE(other.hasSet("Broken"));
    EXPECT_EQ(capture.count(), 1u);
}

TEST(LayerLegacyRecords, DescriptionsAndNames)
{
    ScopedIntPref reset(160, 0);
    ScopedIntPref prepend(159, 0);
    memoryBufferIOStream descriptions(200);
    descriptions.write2(101);
    descriptions.write2(0);
    for (int i = 0; i < 101; ++i) {
        const int start = static_cast<int>(descriptions.tell());
        descriptions.write4(0);   // the object's base part
        descriptions.write1(i == 0 || i == 30 ? (i == 0 ? 0x03 : 0x01) : 0x00);
        descriptions.write1(i == 0 ? 4 : 3);
        descriptions.write1(2);
        descriptions.write1(1);
        descriptions.writeValue<uint16_t>(i == 30 ? 40 : 0);
        while (descriptions.tell() < start + 20)
            descriptions.write1(0);
    }
    descriptions.seek(0);
    layerSet set;
    layerSet::LegacyTextOffsets offsets{};
    bool addDefaultLayers = true;
    qvtest::DiagnosticsCapture capture;
    set.readLegacyDescriptions(descriptions, false, offsets, &addDefaultLayers);
    EXPECT_EQ(capture.count(), 0u) << "101 entries is a known count";
    EXPECT_EQ(descriptions.tell(), descriptions.size());
    EXPECT_TRUE(set.find(0)->rawDisplayed());
    EXPECT_TRUE(set.find(0)->isLocked());
    EXPECT_EQ(set.find(0)->mLineWeight, 2);
    EXPECT_FALSE(set.find(0)->mColor.rgbDiffers(rgbColor(getStandardPaletteColor(4, false))));
    EXPECT_TRUE(set.find(30)->rawDisplayed());
    EXPECT_FALSE(set.find(4)->rawDisplayed()) << "version 214 and older hide layer 4";
    EXPECT_FALSE(set.find(150)->rawDisplayed()) << "20 or fewer shown: the rest hidden";
    EXPECT_EQ(set.find(150)->mLineWeight, 1);
    EXPECT_EQ(offsets[30], 40);

    memoryBufferIOStream names(200);
    for (int i = 0; i < 40; ++i)
        names.write1(0);
    const char survey[] = "Survey";
    names.writeBytes(survey, sizeof survey);
    names.seek(0);
    set.readLegacyNames(names, offsets, 200);
    EXPECT_EQ(set.find(30)->getName(), "Survey");
    EXPECT_EQ(set.find(31)->mNameFlags & layerSpec::nameIsDefault, layerSpec::nameIsDefault);

    // An unusual count is traced but still applied; without the flag
    // nothing is read.
    memoryBufferIOStream three(200);
    three.write2(3);
    three.write2(0);
    for (int i = 0; i < 60; ++i)
        three.write1(i == 4 ? 1 : 0);
    three.seek(0);
    layerSet small;
    capture.clear();
    small.readLegacyDescriptions(three, false, offsets, &addDefaultLayers);
    EXPECT_EQ(capture.traces(), 1u);
    EXPECT_TRUE(small.find(0)->rawDisplayed());
    addDefaultLayers = false;
    three.seek(0);
    small.find(0)->setDisplayed(false);
    small.readLegacyDescriptions(three, false, offsets, &addDefaultLayers);
    EXPECT_FALSE(small.find(0)->rawDisplayed());
    EXPECT_EQ(three.tell(), 0);
}
