// Helpers shared by the preference and string-table tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PrefMgr.h"
#include "error/MessagingSystem.h"
#include "platform/Registry.h"
#include "support/TestFolders.h"

namespace qvtest
{
constexpr const char* kPrefKeyPath = "Software\\Tamberlin Inc\\Quorvane\\9.0";

inline std::vector<uint8_t> le32(int32_t value)
{
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

inline int32_t wordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Messages that name the text since the given point of the history.
inline int countMessages(size_t from, const std::string& part)
{
    const auto& history = MessagingSystem::instance().history();
    int count = 0;
    for (size_t i = from; i < history.size(); ++i) {
        if (history[i].mText.find(part) != std::string::npos)
            ++count;
    }
    return count;
}

// A store over its own registry file, with the links to other subsystems
// replaced for the test (no drafting-unit switch, no display) and messages
// kept out of dialogs.
class PrefStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = freshFolder(std::string(info->test_suite_name()) + "." + info->name());
        mFile = mFolder / "registry.reg";
        mSavedLinks = PrefMgr::links();
        PrefMgr::links() = PrefMgr::Links{};
        PrefMgr::links().metricLoaded = [this](bool metric) { mMetricCalls.push_back(metric); };
        mHistoryStart = MessagingSystem::instance().history().size();
    }
    void TearDown() override { PrefMgr::links() = mSavedLinks; }

    std::shared_ptr<platform::RegistryHive> hive() { return platform::RegistryHive::create(mFile); }
    // A fresh store over the test's file, as the next run of the program.
    std::unique_ptr<PrefMgr> freshStore() { return std::make_unique<PrefMgr>(hive()); }
    std::unique_ptr<PrefMgr> loadedStore()
    {
        auto store = freshStore();
        store->load();
        return store;
    }

    // Writes one value of the preferences key as another program would.
    void putValue(const std::string& name, platform::RegistryType type, const std::vector<uint8_t>& bytes)
    {
        auto h = hive();
        auto key = h->openPath(kPrefKeyPath, true);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->setValue(name, type, bytes.data(), bytes.size()));
        ASSERT_TRUE(key->close());
    }
    void putBinary(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        putValue(name, platform::RegistryType::binary, bytes);
    }
    void putInt(int index, int32_t value) { putBinary(PrefMgr::valueName(index), le32(value)); }
    void putText(const std::string& name, const std::string& text)
    {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        putValue(name, platform::RegistryType::text, bytes);
    }
    // A structured value: the stream version, then the bytes.
    void putStream(int index, int32_t version, const std::vector<uint8_t>& form)
    {
        std::vector<uint8_t> bytes = le32(version);
        bytes.insert(bytes.end(), form.begin(), form.end());
        putBinary(PrefMgr::valueName(index), bytes);
    }
    // The stored value as the next process sees it.
    std::optional<std::vector<uint8_t>> stored(const std::string& name, platform::RegistryType* type = nullptr)
    {
        auto h = hive();
        auto key = h->openPath(kPrefKeyPath, false);
        if (!key)
            return std::nullopt;
        return key->read(name, type);
    }

    std::filesystem::path mFolder;
    std::filesystem::path mFile;
    PrefMgr::Links mSavedLinks;
    std::vector<bool> mMetricCalls;
    size_t mHistoryStart = 0;
    ScopedMessageMode mLogOnly{modeLogOnly};
};
}
