#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "app/AppFolders.h"
#include "error/MessagingSystem.h"
#include "platform/Registry.h"
#include "support/TestFolders.h"

using platform::RegistryHive;
using platform::RegistryKey;
using platform::RegistryQuery;
using platform::RegistryType;

namespace
{
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = qvtest::freshFolder(std::string("Registry.") + info->name());
        mFile = mFolder / "registry.reg";
        mHistoryStart = MessagingSystem::instance().history().size();
    }

    std::shared_ptr<RegistryHive> hive() { return RegistryHive::create(mFile); }
    std::string fileText()
    {
        std::ifstream in(mFile, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void writeFile(const std::string& text)
    {
        std::ofstream out(mFile, std::ios::binary | std::ios::trunc);
        out << text;
    }
    int damageReports()
    {
        const auto& history = MessagingSystem::instance().history();
        int count = 0;
        for (size_t i = mHistoryStart; i < history.size(); ++i)
            count += history[i].mText.find("is damaged") != std::string::npos;
        return count;
    }

    std::filesystem::path mFolder;
    std::filesystem::path mFile;
    size_t mHistoryStart = 0;
    ScopedMessageMode mLogOnly{modeLogOnly};
};

std::vector<uint8_t> bytesOf(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

const std::string kHeader = std::string(RegistryHive::kHeader) + "\n";
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndBytesForTheNextProcess)
{
    const std::vector<uint8_t> binary = {0, 1, 0x7F, 0x80, 0xFF, '"', '\\', '\n'};
    const std::vector<uint8_t> oddText = {'a', 0, 'b', 0}; // a REG_SZ with a zero inside
    {
        auto root = hive()->openRoot();
        ASSERT_TRUE(root);
        auto key = root->createSubKey("Software\\Tamberlin Inc\\Quorvane\\9.0");
        ASSERT_TRUE(key);
        EXPECT_EQ(key->path(), "HKEY_CURRENT_USER\\Software\\Tamberlin Inc\\Quorvane\\9.0");
        EXPECT_TRUE(key->setText("Master Path", "caf\xE9 \"x\" \\ y"));
        EXPECT_TRUE(key->setValue("Blob \"quoted\"", RegistryType::binary, binary.data(), binary.size()));
        EXPECT_TRUE(key->setValue("Odd Text", RegistryType::text, oddText.data(), oddText.size()));
        EXPECT_TRUE(key->setValue("Empty", RegistryType::binary, nullptr, 0));
        EXPECT_TRUE(key->setText("", "the default value"));
        EXPECT_TRUE(key->close());
    }
    auto next = hive();
    auto key = next->openPath("Software\\Tamberlin Inc\\Quorvane\\9.0", false);
    ASSERT_TRUE(key);
    RegistryType type = RegistryType::none;
    EXPECT_EQ(key->read("Master Path", &type), bytesOf(std::string("caf\xE9 \"x\" \\ y") + '\0'));
    EXPECT_EQ(type, RegistryType::text);
    EXPECT_EQ(key->read("Blob \"quoted\"", &type), binary);
    EXPECT_EQ(type, RegistryType::binary);
    EXPECT_EQ(key->read("Odd Text", &type), oddText);
    EXPECT_EQ(type, RegistryType::text);
    EXPECT_EQ(key->read("Empty"), std::vector<uint8_t>{});
    EXPECT_EQ(key->readText(""), "the default value");
    EXPECT_FALSE(next->lastReadWasDamaged());
}

TEST_F(RegistryTest, FileIsReadableTextWrittenInPrivate)
{
    {
        auto key = hive()->openPath("Software\\Tamberlin Inc\\Quorvane\\9.0", true);
        const int32_t autosave = 5;
        key->setValue("Autosave", RegistryType::binary, &autosave, 4);
        key->setText("Master Path", "mmaster.mat");
    }
    const std::string text = fileText();
    EXPECT_EQ(text.rfind(RegistryHive::kHeader, 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Tamberlin Inc\\Quorvane\\9.0]\n"), std::string::npos);
    EXPECT_NE(text.find("\"Autosave\"=hex:05,00,00,00\n"), std::string::npos);
    EXPECT_NE(text.find("\"Master Path\"=\"mmaster.mat\"\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "; end\n");
    struct stat status{};
    ASSERT_EQ(::stat(mFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(RegistryTest, QueryReportsMissingTooLargeAndShorterValues)
{
    auto key = hive()->openPath("Software", true);
    const uint8_t six[6] = {1, 2, 3, 4, 5, 6};
    key->setValue("Six", RegistryType::binary, six, 6);

    uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    RegistryQuery missing = key->query("None", buffer, 8);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.size, 0u);

    RegistryQuery large = key->query("Six", buffer, 4);
    EXPECT_FALSE(large.ok);
    EXPECT_TRUE(large.exists);
    EXPECT_EQ(large.size, 6u);
    EXPECT_EQ(buffer[0], 9) << "nothing copied when it does not fit";

    RegistryQuery fits = key->query("Six", buffer, 8);
    EXPECT_TRUE(fits.ok);
    EXPECT_EQ(fits.size, 6u);
    EXPECT_EQ(fits.type, RegistryType::binary);
    EXPECT_EQ(buffer[5], 6);
    EXPECT_EQ(buffer[6], 9) << "bytes past the value are left alone";

    RegistryQuery sizeOnly = key->query("Six", nullptr, 0);
    EXPECT_TRUE(sizeOnly.ok);
    EXPECT_EQ(sizeOnly.size, 6u);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndBinaryValuesReadAsText)
{
    auto root = hive()->openRoot();
    auto key = root->createSubKey("Software\\Tamberlin Inc");
    const char path[] = "/plans/house.plan"; // with its zero
    key->setValue("Recent Files 0", RegistryType::binary, path, sizeof(path));
    auto same = root->openSubKey("SOFTWARE\\tamberlin inc");
    ASSERT_TRUE(same);
    EXPECT_EQ(same->readText("recent files 0"), "/plans/house.plan");
    EXPECT_FALSE(root->openSubKey("Software\\Other"));
    EXPECT_FALSE(root->createSubKey("Bad]Name"));
    EXPECT_FALSE(root->createSubKey(""));
}

TEST_F(RegistryTest, DeletedValuesStayDeleted)
{
    {
        auto key = hive()->openPath("Software", true);
        key->setText("A", "1");
        key->setText("B", "2");
    }
    {
        auto key = hive()->openPath("Software", false);
        EXPECT_TRUE(key->deleteValue("a"));
        EXPECT_FALSE(key->deleteValue("never there"));
    }
    auto key = hive()->openPath("Software", false);
    EXPECT_FALSE(key->read("A"));
    EXPECT_EQ(key->readText("B"), "2");
    EXPECT_EQ(key->valueNames(), std::vector<std::string>{"B"});
}

TEST_F(RegistryTest, ChangesOfTwoProcessesAreMerged)
{
    auto first = hive();
    auto second = hive();
    auto keyOfSecond = second->openPath("Software", true); // reads the (empty) file now
    {
        auto key = first->openPath("Software", true);
        key->setText("From First", "1");
    }
    // The second process writes after the first one did: both values stay.
    keyOfSecond->setText("From Second", "2");
    ASSERT_TRUE(keyOfSecond->close());
    auto key = hive()->openPath("Software", false);
    EXPECT_EQ(key->readText("From First"), "1");
    EXPECT_EQ(key->readText("From Second"), "2");
    // And a key opened again sees what the other one wrote.
    auto again = first->openPath("Software", false);
    EXPECT_EQ(again->readText("From Second"), "2");
}

TEST_F(RegistryTest, OpeningKeysDoesNotWriteTheFile)
{
    auto key = hive()->openPath("Software\\Tamberlin Inc", true);
    EXPECT_TRUE(key->close());
    EXPECT_FALSE(std::filesystem::exists(mFile));
}

TEST_F(RegistryTest, DamagedFilesAreReadAsFarAsPossible)
{
    struct Case
    {
        const char* what;
        std::string content;
        std::vector<std::string> readable;
        std::vector<std::string> lost;
    };
    const std::string key = "[HKEY_CURRENT_USER\\Software]\n";
    const Case cases[] = {
        {"cut in the last line", kHeader + key + "\"A\"=hex:01,00,00,00\n\"B\"=hex:02,0", {"A"}, {"B"}},
        {"no end line", kHeader + key + "\"A\"=hex:01\n\"B\"=\"two\"\n", {"A", "B"}, {}},
        {"bad lines", kHeader + key + "\"A\"=hex:1\n\"B\"=\"unclosed\n\"C\"=hex:03\nrubbish\n\"D\"=dword:1\n; end\n",
         {"C"}, {"A", "B", "D"}},
        {"no header", key + "\"A\"=hex:01\n; end\n", {"A"}, {}},
        {"value outside a key", kHeader + "\"A\"=hex:01\n" + key + "\"B\"=hex:02\n; end\n", {"B"}, {"A"}},
        {"key outside the root", kHeader + "[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=hex:01\n" + key + "; end\n", {}, {"A"}},
        {"binary noise", std::string("\x00\xff\x13\n\x80[\n\"", 8), {}, {}},
    };
    for (const Case& c : cases) {
        writeFile(c.content);
        mHistoryStart = MessagingSystem::instance().history().size();
        auto h = hive();
        auto root = h->openRoot();
        ASSERT_TRUE(root) << c.what;
        EXPECT_TRUE(h->lastReadWasDamaged()) << c.what;
        EXPECT_EQ(damageReports(), 1) << c.what;
        auto software = root->openSubKey("Software");
        for (const std::string& name : c.readable) {
            ASSERT_TRUE(software) << c.what;
            EXPECT_TRUE(software->read(name)) << c.what << ": " << name;
        }
        for (const std::string& name : c.lost)
            EXPECT_FALSE(software && software->read(name)) << c.what << ": " << name;
        // The damaged file is kept and not written over until a value changes.
        std::filesystem::path copy = mFile;
        copy += ".damaged";
        EXPECT_EQ(h->damagedCopy(), copy) << c.what;
        EXPECT_EQ(fileText(), c.content) << c.what;
        std::ifstream kept(copy, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), c.content);
    }
}

TEST_F(RegistryTest, ADamagedFileIsRepairedByTheNextWrite)
{
    writeFile(kHeader + "[HKEY_CURRENT_USER\\Software]\n\"Kept\"=\"yes\"\n\"Cut\"=hex:0");
    {
        auto key = hive()->openPath("Software", true);
        key->setText("New", "value");
    }
    auto h = hive();
    auto key = h->openPath("Software", false);
    EXPECT_FALSE(h->lastReadWasDamaged());
    EXPECT_EQ(key->readText("Kept"), "yes");
    EXPECT_EQ(key->readText("New"), "value");
    EXPECT_FALSE(key->read("Cut"));
}

TEST_F(RegistryTest, UnusableFileGivesNoKey)
{
    std::ofstream(mFolder / "file") << "x";
    auto h = RegistryHive::create(mFolder / "file" / "registry.reg");
    EXPECT_FALSE(h->openRoot());
    EXPECT_FALSE(h->openPath("Software", true));
    auto folderAsFile = RegistryHive::create(mFolder);
    EXPECT_FALSE(folderAsFile->openRoot());
}

TEST_F(RegistryTest, ValuesLargerThanTheLimitAreRefused)
{
    auto key = hive()->openPath("Software", true);
    std::vector<uint8_t> huge(RegistryHive::kMaxValueSize + 1, 1);
    EXPECT_FALSE(key->setValue("Huge", RegistryType::binary, huge.data(), huge.size()));
    EXPECT_FALSE(key->read("Huge"));
}

TEST_F(RegistryTest, CurrentUserHiveLivesInTheConfigurationFolder)
{
    EXPECT_EQ(platform::currentUserHive()->file(), std::filesystem::path(getUserConfigDir()) / "registry.reg");
    EXPECT_EQ(platform::currentUserHive(), platform::currentUserHive());
}
