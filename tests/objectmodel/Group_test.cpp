#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "objectmodel/Group.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"
#include "StreamTestSupport.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// A member that keeps a position, records what the group forwards and
// counts its living instances.
class GroupMember : public lobject
{
public:
    static inline int alive = 0;
    static inline std::vector<int>* canPlaceLog = nullptr;

    GroupMember() : GroupMember(0.0, 0.0) {}
    GroupMember(double x, double y, bool placeable = true) : mPosition(x, y), mPlaceable(placeable) { ++alive; }
    GroupMember(const GroupMember& other)
        : lobject(other), mPosition(other.mPosition), mPlaceable(other.mPlaceable), mTag(other.mTag)
    {
        ++alive;
    }
    ~GroupMember() override { --alive; }

    lobject* copy() const override { return new GroupMember(*this); }
    Location getPosition() const override { return mPosition; }
    void moveBy(const Location3& v) override { mPosition = Location(mPosition.x + v.x, mPosition.y + v.y); }
    int32_t changed(int32_t flags) override
    {
        lastChangedFlags = flags;
        return 7;
    }
    bool canPlaceIn(basePlan*) const override
    {
        if (canPlaceLog != nullptr)
            canPlaceLog->push_back(mTag);
        return mPlaceable;
    }
    void addUsedLayer(std::set<int32_t>& layers) const override { layers.insert(mTag); }
    void passToSymbols(int32_t value) override { lastPassed = value; }
    void applySharedSetting(int16_t value, int32_t flag) override { lastShared = value * 100 + flag; }

    int16_t which() const override { return memberType; }
    baseIOStream& write(baseIOStream& stream) const override
    {
        stream.write8(mPosition.x).write8(mPosition.y).write4(mTag);
        return stream;
    }
    baseIOStream& read(baseIOStream& stream) override
    {
        double x = 0, y = 0;
        stream.read8(x).read8(y).read4(mTag);
        mPosition = Location(x, y);
        return stream;
    }

    static inline int16_t memberType = 0;
    Location mPosition;
    bool mPlaceable = true;
    int32_t mTag = 0;
    int32_t lastChangedFlags = -1;
    int32_t lastPassed = -1;
    int32_t lastShared = -1;
};

GroupMember* member(const Group& group, size_t index)
{
    return dynamic_cast<GroupMember*>(group.getMembers().at(index));
}

// A type id of the record format that no built class uses yet, for the
// test member.
int16_t freeTypeId()
{
    for (const ObjectFactory::TypeInfo& info : ObjectFactory::knownTypes()) {
        if (!info.needsDocument && !ObjectFactory::isRegistered(info.type) && info.type > 0)
            return info.type;
    }
    return 0;
}

class GroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GroupMember::memberType = freeTypeId();
        ASSERT_NE(GroupMember::memberType, 0);
        mMemberRegistration = std::make_unique<ObjectFactory::ScopedRegistration>(
            GroupMember::memberType, &ObjectFactory::construct<GroupMember>);
        mGroupRegistration =
            std::make_unique<ObjectFactory::ScopedRegistration>(Group::typeId, &ObjectFactory::construct<Group>);
        mAliveAtStart = GroupMember::alive;
    }
    void TearDown() override
    {
        mGroupRegistration.reset();
        mMemberRegistration.reset();
        EXPECT_EQ(GroupMember::alive, mAliveAtStart) << "members leaked or deleted twice";
    }

    static void addAt(Group& group, double x, double y, int tag, bool placeable = true)
    {
        auto* m = new GroupMember(x, y, placeable);
        m->mTag = tag;
        group.addMember(m);
    }

    std::unique_ptr<ObjectFactory::ScopedRegistration> mMemberRegistration;
    std::unique_ptr<ObjectFactory::ScopedRegistration> mGroupRegistration;
    int mAliveAtStart = 0;
};
} // namespace

TEST_F(GroupTest, IdentityAndAveragePosition)
{
    Group group;
    EXPECT_EQ(group.which(), 258);
    EXPECT_FALSE(group.hasManager());
    EXPECT_EQ(group.getPosition().x, 0.0);
    EXPECT_EQ(group.getPosition().y, 0.0);

    addAt(group, 0, 0, 1);
    addAt(group, 4, 2, 2);
    EXPECT_DOUBLE_EQ(group.getPosition().x, 2.0);
    EXPECT_DOUBLE_EQ(group.getPosition().y, 1.0);

    group.addMember(nullptr); // ignored
    EXPECT_EQ(group.memberCount(), 2u);
}

TEST_F(GroupTest, ForwardsToEveryMember)
{
    Group group;
    addAt(group, 1, 1, 10);
    addAt(group, 2, 3, 20);

    group.moveBy(Location3(1, -1, 0));
    EXPECT_DOUBLE_EQ(member(group, 0)->mPosition.x, 2);
    EXPECT_DOUBLE_EQ(member(group, 1)->mPosition.y, 2);

    EXPECT_EQ(group.changed(5), 0); // the group's own answer
    EXPECT_EQ(member(group, 0)->lastChangedFlags, 5);
    EXPECT_EQ(member(group, 1)->lastChangedFlags, 5);

    group.passToSymbols(9);
    group.applySharedSetting(3, 4);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(member(group, i)->lastPassed, 9);
        EXPECT_EQ(member(group, i)->lastShared, 304);
    }

    std::set<int32_t> layers;
    group.addUsedLayer(layers);
    EXPECT_EQ(layers, (std::set<int32_t>{10, 20}));
}

TEST_F(GroupTest, CanPlaceInStopsAtFirstRefusal)
{
    std::vector<int> asked;
    GroupMember::canPlaceLog = &asked;
    Group group;
    addAt(group, 0, 0, 1);
    addAt(group, 0, 0, 2, false);
    addAt(group, 0, 0, 3);
    EXPECT_FALSE(group.canPlaceIn(nullptr));
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));

    Group willing;
    addAt(willing, 0, 0, 4);
    EXPECT_TRUE(willing.canPlaceIn(nullptr));
    EXPECT_TRUE(Group().canPlaceIn(nullptr));
    GroupMember::canPlaceLog = nullptr;
}

TEST_F(GroupTest, CopiesOwnTheirMembers)
{
    auto source = std::make_unique<Group>();
    addAt(*source, 1, 2, 1);
    addAt(*source, 3, 4, 2);
    std::unique_ptr<lobject> copied(source->copy());
    auto* copy = dynamic_cast<Group*>(copied.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->memberCount(), 2u);
    EXPECT_NE(copy->getMembers()[0], source->getMembers()[0]);
    EXPECT_EQ(member(*copy, 1)->mTag, 2);

    copied.reset(); // deleting the copy leaves the source's members alone
    ASSERT_EQ(source->memberCount(), 2u);
    EXPECT_DOUBLE_EQ(member(*source, 1)->mPosition.x, 3);
    EXPECT_DOUBLE_EQ(source->getPosition().x, 2);
}

TEST_F(GroupTest, StreamRoundTripWithID)
{
    managedDocument writerDocument;
    managedDocument readerDocument;
    Group group;
    group.setManager(writerDocument);
    addAt(group, 0, 0, 1);
    addAt(group, 4, 2, 2);

    memoryBufferIOStream stream;
    writeObject(group, stream);
    stream.seek(0);
    stream.setManagedDocument(&readerDocument);
    std::unique_ptr<lobject> read(readObject(stream));
    auto* copy = dynamic_cast<Group*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(stream.bytesLeft(), 0);
    EXPECT_TRUE(copy->hasManager());
    ASSERT_EQ(copy->memberCount(), 2u);
    EXPECT_EQ(member(*copy, 1)->mTag, 2);
    EXPECT_DOUBLE_EQ(copy->getPosition().x, 2);
    EXPECT_DOUBLE_EQ(copy->getPosition().y, 1);
}

TEST_F(GroupTest, EmptyGroupWritesIDAndZeroCount)
{
    Group group;
    memoryBufferIOStream stream;
    group.write(stream);
    // ID (-1: unregistered) and count 0.
    EXPECT_EQ(stream.getData(), streamtest::bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST_F(GroupTest, OlderFilesCarryNoIDAndRegisterWithTheReader)
{
    managedDocument document;
    memoryBufferIOStream stream(1331);
    stream.write4(int32_t{0}); // no members
    stream.seek(0);
    stream.setManagedDocument(&document);
    Group group;
    group.read(stream);
    EXPECT_TRUE(group.hasManager());
    EXPECT_EQ(stream.bytesLeft(), 0);
    EXPECT_EQ(group.memberCount(), 0u);
}

TEST_F(GroupTest, DamagedMemberCountIsRefused)
{
    for (int32_t count : {-1, 1000000, 0x7FFFFFFF}) {
        memoryBufferIOStream stream;
        stream.write4(int32_t{-1}).write4(count).write4(int32_t{0});
        stream.seek(0);
        Group group;
        addAt(group, 1, 1, 1); // replaced by the read, never leaked
        EXPECT_EQ(streamtest::thrownCode([&] { group.read(stream); }), static_cast<int>(baseIOStream::badData))
            << count;
        EXPECT_EQ(group.memberCount(), 0u);
    }
}

TEST_F(GroupTest, TruncatedMemberRecordsLeakNothing)
{
    Group group;
    addAt(group, 1, 1, 1);
    addAt(group, 2, 2, 2);
    memoryBufferIOStream full;
    group.write(full);
    const std::vector<unsigned char> written = full.getData();
    ASSERT_GT(written.size(), 6u);
    // The second member is cut short.
    const std::vector<unsigned char> data(written.begin(), written.end() - 6);

    qvtest::DiagnosticsCapture capture;
    memoryBufferIOStream stream;
    stream.assign(data.data(), static_cast<uint32_t>(data.size()));
    Group damaged;
    try {
        damaged.read(stream);
    } catch (baseIOStream::exception) {
    } catch (...) {
    }
    for (const lobject* m : damaged.getMembers())
        EXPECT_NE(m, nullptr);
}

TEST(GetObjectOwnerVisitorTest, PlainObjectOwnsItself)
{
    Group group;
    GetObjectOwnerVisitor visitor;
    group.accept(visitor);
    EXPECT_EQ(visitor.getResult(), &group);
}
