#include "platform/system/files/ModuleFileName.h"
#include "support/TempTree.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set when this test runs as a copy of itself from a long path (below).
constexpr char EXPECTED_PATH_VARIABLE[] = "MODULE_FILE_NAME_EXPECTED";

TEST(module_file_name_test, names_the_running_executable) {
    std::string path = "stale";
    DWORD nLength = GetModuleFileNameA(nullptr, path);
    ASSERT_GT(nLength, 0u);
    EXPECT_EQ(nLength, path.size());
    struct stat named {
    }, running{};
    ASSERT_EQ(::stat(path.c_str(), &named), 0) << path;
    ASSERT_EQ(::stat("/proc/self/exe", &running), 0);
    EXPECT_EQ(named.st_dev, running.st_dev);
    EXPECT_EQ(named.st_ino, running.st_ino);
    if (const char* expected = std::getenv(EXPECTED_PATH_VARIABLE)) {
        EXPECT_EQ(path, expected);
    }
}

// Paths have no fixed limit here: an executable deep in a folder tree still
// gets its whole path, not the first few hundred bytes of it.
TEST(module_file_name_test, long_path_comes_back_whole) {
    if (std::getenv(EXPECTED_PATH_VARIABLE))
        GTEST_SKIP() << "already the copy";
    CTempFolder folder;
    std::filesystem::path deep = folder.Path();
    for (int i = 0; i < 6; ++i)
        deep /= std::string(60, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    const std::string copy = (deep / "module_file_name_test").string();
    ASSERT_GT(copy.size(), 400u);
    std::filesystem::copy_file("/proc/self/exe", copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv(EXPECTED_PATH_VARIABLE, copy.c_str(), 1);
        ::execl(copy.c_str(), copy.c_str(),
                "--gtest_filter=module_file_name_test.names_the_running_executable",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy at the long path failed";
}

} // namespace
