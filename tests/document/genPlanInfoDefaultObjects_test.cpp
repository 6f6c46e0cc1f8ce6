#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "document/DefaultObjectRegistry.h"
#include "document/genPlanInfo.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "support/TestFolders.h"

namespace
{
constexpr int16_t doorType = 9;
constexpr int16_t cameraType = 43;
constexpr int16_t scheduleType = 110;

// A stand-in for a schedule prototype with one stored value.
class TestSchedule : public lobject
{
public:
    int16_t which() const override { return scheduleType; }
    bool isStored() const override { return true; }
    baseIOStream& read(baseIOStream& stream) override { return stream.read4(value); }
    baseIOStream& write(baseIOStream& stream) const override { return stream.write4(value); }
    int32_t value = 0;
};

lobject* makeSchedule(genPlanInfo&, Document*)
{
    auto* s = new TestSchedule;
    s->value = 4242;
    return s;
}

lobject* constructSchedule(Document*)
{
    return new TestSchedule;
}

const std::vector<unsigned char> doorBody = {1, 2, 3, 0, 0xAB, 0xCD, 0xFF, 7, 9};
const std::vector<unsigned char> cameraBody = {0, 0, 0, 0, 0xAB, 0xCD};

// Door and camera have no class in this fixture; schedules have the
// stand-in, and slots 17 to 22, 33 and 34 make stand-ins.
class GenPlanInfoDefaultObjects : public ::testing::Test
{
protected:
    DraftUnitsScope units{false};
    ObjectFactory::ScopedRegistration noDoor{doorType, nullptr};
    ObjectFactory::ScopedRegistration noCamera{cameraType, nullptr};
    ObjectFactory::ScopedRegistration schedule{scheduleType, &constructSchedule};
    std::vector<std::unique_ptr<DefaultObjectRegistry::ScopedFactory>> factories;

    // The scopes are undone last first, so that every slot gets back the
    // factory it had before the test.
    void TearDown() override
    {
        while (!factories.empty())
            factories.pop_back();
    }

    void SetUp() override
    {
        for (int32_t index = 1; index < DefaultNumDefaults; ++index)
            factories.push_back(std::make_unique<DefaultObjectRegistry::ScopedFactory>(index, nullptr));
        for (int32_t index : {17, 18, 19, 20, 21, 22, 33, 34})
            factories.push_back(std::make_unique<DefaultObjectRegistry::ScopedFactory>(index, &makeSchedule));
    }

    static void fillRaw(genPlanInfo& info)
    {
        info.setDefaultObject(1, new RawObjectRecord(doorType, doorBody));
        info.setDefaultObject(30, new RawObjectRecord(cameraType, cameraBody));
        static_cast<TestSchedule*>(info.getDefaultObject(18))->value = -77;
    }

    static void expectSame(const genPlanInfo& info)
    {
        auto* door = dynamic_cast<RawObjectRecord*>(info.peekDefaultObject(1));
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->recordType(), doorType);
        EXPECT_EQ(door->body(), doorBody);
        auto* cam = dynamic_cast<RawObjectRecord*>(info.peekDefaultObject(30));
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->body(), cameraBody);
        auto* s = dynamic_cast<TestSchedule*>(info.peekDefaultObject(18));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->value, -77);
        EXPECT_EQ(dynamic_cast<TestSchedule*>(info.peekDefaultObject(34))->value, 4242);
        EXPECT_EQ(info.peekDefaultObject(2), nullptr);
    }
};
} // namespace

TEST_F(GenPlanInfoDefaultObjects, ConstructionCreatesScheduleSlotsThatHaveAFactory)
{
    genPlanInfo info;
    for (int32_t index = 0; index < DefaultNumDefaults; ++index) {
        const bool expected = index == 17 || index == 18 || index == 19 || index == 20 || index == 21 ||
                              index == 22 || index == 33 || index == 34;
        EXPECT_EQ(info.peekDefaultObject(index) != nullptr, expected) << index;
    }
    EXPECT_STREQ(DefaultObjectRegistry::slotName(30), "Camera");
    EXPECT_STREQ(DefaultObjectRegistry::slotName(0), "Defaults");
    EXPECT_STREQ(DefaultObjectRegistry::slotName(38), "");
    EXPECT_THROW(DefaultObjectRegistry::registerFactory(38, nullptr), std::out_of_range);
}

TEST_F(GenPlanInfoDefaultObjects, UnbuiltClassesSurviveAFileRoundTripByteForByte)
{
    const auto folder = qvtest::freshFolder("gpi_defaults");
    const std::string first = (folder / "first.bin").string();
    const std::string second = (folder / "second.bin").string();
    {
        genPlanInfo info;
        fillRaw(info);
        fileIOStream out(first, baseIOStream::currentVersion, baseIOStream::streamWrite);
        info.writeDefaultObjects(out);
        out.close();
    }
    genPlanInfo back;
    {
        fileIOStream in(first, baseIOStream::currentVersion, baseIOStream::streamRead);
        back.readDefaultObjects(in);
        EXPECT_EQ(in.tell(), in.size());
    }
    expectSame(back);
    {
        fileIOStream out(second, baseIOStream::currentVersion, baseIOStream::streamWrite);
        back.writeDefaultObjects(out);
        out.close();
    }
    auto readAll = [](const std::string& path) {
        fileIOStream in(path, baseIOStream::currentVersion, baseIOStream::streamRead);
        std::vector<unsigned char> bytes(static_cast<size_t>(in.size()));
        in.readBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return bytes;
    };
    const std::vector<unsigned char> a = readAll(first);
    const std::vector<unsigned char> b = readAll(second);
    EXPECT_EQ(a, b);
    // The door's record on file: presence, check word, type, length, body.
    const std::vector<unsigned char> head = {38, 0, 0, 0, 0, 1, 0xCD, 0xAB, doorType, 0, 13, 0, 0, 0};
    ASSERT_GT(a.size(), head.size() + doorBody.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), a.begin()));
    EXPECT_TRUE(std::equal(doorBody.begin(), doorBody.end(), a.begin() + static_cast<long>(head.size())));
}

TEST_F(GenPlanInfoDefaultObjects, UnbuiltClassesSurviveAMemoryRoundTrip)
{
    genPlanInfo info;
    fillRaw(info);
    memoryBufferIOStream stream;
    info.writeDefaultObjects(stream);
    const std::vector<unsigned char> written = stream.getData();
    stream.seek(0);
    genPlanInfo back;
    back.readDefaultObjects(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    expectSame(back);

    memoryBufferIOStream again;
    back.writeDefaultObjects(again);
    EXPECT_EQ(again.getData(), written);
}

TEST_F(GenPlanInfoDefaultObjects, DamagedListsFailCleanly)
{
    genPlanInfo info;
    fillRaw(info);
    memoryBufferIOStream stream;
    info.writeDefaultObjects(stream);
    std::vector<unsigned char> bytes = stream.getData();

    // Truncated in the middle of a raw body.
    {
        memoryBufferIOStream cut;
        cut.assign(bytes.data(), 12);
        genPlanInfo back;
        EXPECT_THROW(back.readDefaultObjects(cut), baseIOStream::exception);
        EXPECT_EQ(back.getDefaultObject(17) != nullptr, true); // left as it was
    }
    // A raw length far beyond the data.
    {
        std::vector<unsigned char> bad = bytes;
        bad[13] = 0x7F; // top byte of the door's length prefix
        memoryBufferIOStream s;
        s.assign(bad.data(), static_cast<uint32_t>(bad.size()));
        genPlanInfo back;
        EXPECT_THROW(back.readDefaultObjects(s), baseIOStream::exception);
    }
    // A huge slot count.
    {
        std::vector<unsigned char> bad = bytes;
        bad[3] = 0x7F;
        memoryBufferIOStream s;
        s.assign(bad.data(), static_cast<uint32_t>(bad.size()));
        genPlanInfo back;
        EXPECT_THROW(back.readDefaultObjects(s), baseIOStream::exception);
    }
    // A type id the record format does not have.
    {
        std::vector<unsigned char> bad = bytes;
        bad[8] = 0x7F;
        bad[9] = 0x7F;
        memoryBufferIOStream s;
        s.assign(bad.data(), static_cast<uint32_t>(bad.size()));
        genPlanInfo back;
        EXPECT_THROW(back.readDefaultObjects(s), baseIOStream::exception);
    }
}

TEST_F(GenPlanInfoDefaultObjects, ListsOfVersions938To1061LoseTheirExtraSlot28)
{
    genPlanInfo info;
    info.setDefaultObject(28, new RawObjectRecord(doorType, {1}));
    info.setDefaultObject(29, new RawObjectRecord(doorType, {2}));
    info.setDefaultObject(37, new RawObjectRecord(doorType, {3}));
    memoryBufferIOStream out(1050);
    info.writeDefaultObjects(out);
    memoryBufferIOStream in(1050);
    in.assign(out.getData().data(), static_cast<uint32_t>(out.getData().size()));
    genPlanInfo back;
    back.readDefaultObjects(in);
    auto* moved = dynamic_cast<RawObjectRecord*>(back.getDefaultObject(28));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->body(), std::vector<unsigned char>{2});
    EXPECT_EQ(dynamic_cast<RawObjectRecord*>(back.getDefaultObject(36))->body(), std::vector<unsigned char>{3});
    EXPECT_EQ(back.getDefaultObject(37), nullptr);
}

TEST_F(GenPlanInfoDefaultObjects, OldFileWithoutRecordLengthsNamesTheMissingClass)
{
    const auto folder = qvtest::freshFolder("gpi_defaults_old");
    const std::string path = (folder / "old.bin").string();
    {
        fileIOStream out(path, 960, baseIOStream::streamWrite);
        out.write4(uint32_t{2});
        out.write1(0);
        out.write1(1);
        out.write2(static_cast<int16_t>(0xABCD));
        out.write2(doorType);
        out.write4(int32_t{5});
        out.close();
    }
    fileIOStream in(path, 960, baseIOStream::streamRead);
    genPlanInfo back;
    try {
        back.readDefaultObjects(in);
        FAIL() << "an unbuilt class without a record length cannot be kept";
    } catch (const NotBuiltError& e) {
        EXPECT_EQ(e.name(), "door");
    }
}

namespace
{
std::vector<int32_t>& creationLog()
{
    static std::vector<int32_t> log;
    return log;
}

template <int32_t Index>
lobject* makeLogged(genPlanInfo&, Document*)
{
    creationLog().push_back(Index);
    return new TestSchedule;
}

template <int32_t... Indices>
void registerLogged(std::vector<std::unique_ptr<DefaultObjectRegistry::ScopedFactory>>& factories,
                    std::integer_sequence<int32_t, Indices...>)
{
    // Slot 0 has no factory.
    ((Indices > 0 ? factories.push_back(
                        std::make_unique<DefaultObjectRegistry::ScopedFactory>(Indices, &makeLogged<Indices>))
                  : void()),
     ...);
}
} // namespace

TEST_F(GenPlanInfoDefaultObjects, EnsureMakesMissingPrototypesInTheirOrderAndDeletesWhenAsked)
{
    genPlanInfo info;
    EXPECT_FALSE(info.hasDefaultObject(1));
    registerLogged(factories, std::make_integer_sequence<int32_t, DefaultNumDefaults>{});
    creationLog().clear();

    // Asking for a slot makes it; peeking does not.
    EXPECT_EQ(info.peekDefaultObject(5), nullptr);
    lobject* cabinet = info.getDefaultObject(5);
    ASSERT_NE(cabinet, nullptr);
    EXPECT_TRUE(info.hasDefaultObject(5));
    EXPECT_EQ(info.getDefaultObject(0), nullptr);
    EXPECT_EQ(creationLog(), std::vector<int32_t>{5});

    creationLog().clear();
    info.ensureDefaultObjects();
    const std::vector<int32_t> order = {1,  2,  3,  4,  6,  7,  37, 8,  9,  10, 11, 12, 13, 14, 15, 16,
                                        23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35, 36};
    EXPECT_EQ(creationLog(), order);
    EXPECT_EQ(info.peekDefaultObject(5), cabinet);

    creationLog().clear();
    info.ensureDefaultObjects(true);
    EXPECT_EQ(creationLog().size(), 37u);
    EXPECT_EQ(creationLog()[7], 37);
    EXPECT_EQ(creationLog()[23], 33);
}

TEST_F(GenPlanInfoDefaultObjects, SettingASlotIgnoresNullAndTheObjectItHolds)
{
    genPlanInfo info;
    auto* first = new TestSchedule;
    info.setDefaultObject(3, first);
    info.setDefaultObject(3, nullptr);
    EXPECT_EQ(info.peekDefaultObject(3), first);
    info.setDefaultObject(3, first); // not deleted
    EXPECT_EQ(info.peekDefaultObject(3), first);
    auto* second = new TestSchedule;
    info.setDefaultObject(3, second);
    EXPECT_EQ(info.peekDefaultObject(3), second);
}

TEST(GenPlanInfoDefaultNames, NamesAndDefaultsCommands)
{
    EXPECT_EQ(genPlanInfo::defaultObjectName(0), "Defaults");
    EXPECT_EQ(genPlanInfo::defaultObjectName(16), "Pony Wall");
    EXPECT_EQ(genPlanInfo::defaultObjectName(37), "Soffit");

    struct Case
    {
        int32_t command;
        int32_t index;
    };
    for (const Case c : {Case{579, 1}, Case{578, 2}, Case{515, 3}, Case{751, 25}, Case{750, 37}, Case{838, 34},
                         Case{20085, 27}, Case{20238, 35}, Case{20089, 31}}) {
        EXPECT_EQ(genPlanInfo::defaultIndexForCommand(c.command), c.index) << c.command;
        EXPECT_EQ(genPlanInfo::commandForDefaultIndex(c.index), c.command) << c.index;
    }
    EXPECT_EQ(genPlanInfo::defaultIndexForCommand(999), 0);
    EXPECT_EQ(genPlanInfo::commandForDefaultIndex(4), -1);
    EXPECT_EQ(genPlanInfo::commandForDefaultIndex(0), -1);
}

TEST_F(GenPlanInfoDefaultObjects, RoofDefaultsAreReplacedOnlyByAnotherObject)
{
    genPlanInfo info;
    auto* first = new TestSchedule;
    EXPECT_EQ(info.setRoofDefaults(first), first);
    EXPECT_EQ(info.setRoofDefaults(nullptr), nullptr);
    EXPECT_EQ(info.roofDefaults, first);
    EXPECT_EQ(info.setRoofDefaults(first), first); // not deleted
    auto* second = new TestSchedule;
    EXPECT_EQ(info.setRoofDefaults(second), second);
    EXPECT_EQ(info.roofDefaults, second);

    int visited = 0;
    info.forEachDefaultObject([&visited](lobject&) { ++visited; });
    EXPECT_EQ(visited, 8); // the schedule prototypes made by the constructor
}
