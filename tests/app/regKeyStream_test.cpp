#include <gtest/gtest.h>

#include "app/PrefTestSupport.h"
#include "app/regKeyStream.h"
#include "error/MessagingSystem.h"
#include "platform/Registry.h"
#include "support/TestFolders.h"

using platform::RegistryType;

namespace
{
class RegKeyStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mHive = platform::RegistryHive::create(qvtest::freshFolder(std::string("regKeyStream.") + info->name()) /
                                               "registry.reg");
        mKey = mHive->openPath(qvtest::kPrefKeyPath, true);
        ASSERT_TRUE(mKey);
        mHistoryStart = MessagingSystem::instance().history().size();
    }
    void put(const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(mKey->setValue("Value", RegistryType::binary, bytes.data(), bytes.size()));
    }
    std::optional<std::vector<uint8_t>> value() { return mKey->read("Value"); }

    std::shared_ptr<platform::RegistryHive> mHive;
    std::unique_ptr<platform::RegistryKey> mKey;
    size_t mHistoryStart = 0;
    ScopedMessageMode mLogOnly{modeLogOnly};
};
}

TEST_F(RegKeyStreamTest, WritesTheVersionThenTheObjectAndReadsThemBack)
{
    {
        regKeyStream out(mKey.get(), "Value", regKeyStream::out);
        out.write4(int32_t{-2}).write1(uint8_t{7}).writeString("abc");
        EXPECT_TRUE(out.written());
        EXPECT_FALSE(value()) << "stored when the stream ends";
    }
    EXPECT_EQ(value(), (std::vector<uint8_t>{0x01, 0x06, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 7, 3, 0, 0, 0, 'a', 'b', 'c', 0}));

    regKeyStream in(mKey.get(), "Value", regKeyStream::in);
    ASSERT_TRUE(in.found());
    EXPECT_EQ(in.getVersion(), 1537);
    int32_t number = 0;
    uint8_t flag = 0;
    std::string text;
    in.read4(number).read1(flag).readString(text);
    EXPECT_EQ(number, -2);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(text, "abc");
    EXPECT_THROW(in.read1(flag), baseIOStream::exception);
}

TEST_F(RegKeyStreamTest, ValuesThatCannotBeReadAreNotFound)
{
    struct Case
    {
        const char* what;
        std::optional<std::vector<uint8_t>> stored;
        bool found;
        int32_t version;
    };
    std::vector<uint8_t> tooLarge(16301, 0);
    tooLarge[0] = 0x01;
    tooLarge[1] = 0x06;
    std::vector<uint8_t> largest = tooLarge;
    largest.pop_back();
    const Case cases[] = {
        {"missing", std::nullopt, false, 1537},
        {"newer program", std::vector<uint8_t>{0x40, 0x06, 0, 0, 1}, false, 1600},
        {"older program", std::vector<uint8_t>{0x1F, 0x05, 0, 0, 1}, true, 1311},
        {"shorter than its version", std::vector<uint8_t>{0x01, 0x06}, false, 1537},
        {"larger than the buffer", tooLarge, false, 1537},
        {"as large as the buffer", largest, true, 1537},
    };
    for (const Case& c : cases) {
        mKey->deleteValue("Value");
        if (c.stored)
            put(*c.stored);
        regKeyStream in(mKey.get(), "Value", regKeyStream::in);
        EXPECT_EQ(in.found(), c.found) << c.what;
        if (c.found || c.version > 1537) {
            EXPECT_EQ(in.getVersion(), c.version) << c.what;
        }
    }
}

TEST_F(RegKeyStreamTest, AFormThatDoesNotFitIsNotStored)
{
    put({0x01, 0x06, 0, 0, 42});
    {
        regKeyStream out(mKey.get(), "Value", regKeyStream::out);
        std::vector<uint8_t> big(20000, 1);
        EXPECT_EQ(out.write(big.data(), static_cast<uint32_t>(big.size())), 0u);
        EXPECT_FALSE(out.written());
        // A later small write fits, but the value would be cut off.
        out.write1(uint8_t{5});
        EXPECT_FALSE(out.written());
    }
    EXPECT_EQ(value(), (std::vector<uint8_t>{0x01, 0x06, 0, 0, 42}));

    {
        regKeyStream out(mKey.get(), "Value", regKeyStream::out);
        out.write1(uint8_t{9});
        out.discard();
    }
    EXPECT_EQ(value(), (std::vector<uint8_t>{0x01, 0x06, 0, 0, 42}));
}

TEST_F(RegKeyStreamTest, WithoutAKeyNothingHappens)
{
    {
        regKeyStream in(nullptr, "Value", regKeyStream::in);
        EXPECT_FALSE(in.found());
        uint8_t byte = 0;
        EXPECT_THROW(in.read1(byte), baseIOStream::exception);
        regKeyStream out(nullptr, "Value", regKeyStream::out);
        out.write1(uint8_t{1});
    }
    EXPECT_FALSE(value());
}

TEST_F(RegKeyStreamTest, AskingAnOutStreamWhetherItFoundAValueIsAnAssertion)
{
    regKeyStream out(mKey.get(), "Value", regKeyStream::out);
    EXPECT_FALSE(out.found());
    EXPECT_EQ(qvtest::countMessages(mHistoryStart, "getDirection() == in || getDirection() == inout"), 1);
}
