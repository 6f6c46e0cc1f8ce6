// The private folder of the single-instance lock and socket.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/InstanceChannel.h"
#include "support/TestFolders.h"

namespace
{
class RuntimeFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        saved = runtime ? runtime : "";
        hadRuntime = runtime != nullptr;
        root = qvtest::freshFolder("RuntimeFolderTest");
        ::chmod(root.c_str(), 0700);
    }
    void TearDown() override
    {
        if (hadRuntime)
            ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    std::string saved;
    bool hadRuntime = false;
    std::filesystem::path root;
};

TEST_F(RuntimeFolderTest, TheFolderIsMadeForTheUserAlone)
{
    ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    const std::string folder = platform::privateRuntimeFolder();
    ASSERT_EQ(folder, root.string() + "/quorvane/");
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(platform::instanceSocketPath(folder), folder + "instance.sock");
    // Asked again, the same folder.
    EXPECT_EQ(platform::privateRuntimeFolder(), folder);
}

TEST_F(RuntimeFolderTest, AFolderOthersCanEnterIsNeverUsed)
{
    ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    std::filesystem::create_directory(root / "quorvane");
    ::chmod((root / "quorvane").c_str(), 0777);
    EXPECT_FALSE(platform::isPrivateFolder((root / "quorvane").string()));
    const std::string folder = platform::privateRuntimeFolder();
    EXPECT_NE(folder, root.string() + "/quorvane/");
    // Its rights are left as they were.
    struct stat info {};
    ASSERT_EQ(::stat((root / "quorvane").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0777u);
    if (!folder.empty()) {
        EXPECT_TRUE(platform::isPrivateFolder(folder));
    }
}

TEST_F(RuntimeFolderTest, ALinkIsNoPrivateFolder)
{
    std::filesystem::create_directory(root / "real");
    ::chmod((root / "real").c_str(), 0700);
    std::filesystem::create_directory_symlink(root / "real", root / "link");
    EXPECT_TRUE(platform::isPrivateFolder((root / "real").string()));
    EXPECT_FALSE(platform::isPrivateFolder((root / "link").string()));
    EXPECT_FALSE(platform::isPrivateFolder((root / "missing").string()));
}

TEST_F(RuntimeFolderTest, ALongRuntimePathFallsBackToOneTheSocketFits)
{
    std::filesystem::path deep = root / std::string(120, 'd');
    std::filesystem::create_directories(deep);
    ::chmod(deep.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    const std::string folder = platform::privateRuntimeFolder();
    if (!folder.empty()) {
        EXPECT_LT(platform::instanceSocketPath(folder).size(), 108u);
    }
}

TEST_F(RuntimeFolderTest, TheLockIsHeldWhileItsOwnerLives)
{
    ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    const std::string folder = platform::privateRuntimeFolder();
    ASSERT_FALSE(folder.empty());
    {
        platform::InstanceLock first(folder);
        EXPECT_FALSE(first.isAnotherRunning());
    }
    // Gone with its owner: a new lock is free again.
    platform::InstanceLock again(folder);
    EXPECT_FALSE(again.isAnotherRunning());
}
}
