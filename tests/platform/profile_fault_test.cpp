// The settings writer against kernel calls that fail on demand: a full disk, a
// failed rename, a signal in the middle of a call. The product's own source is
// compiled here with its kernel calls routed to the functions below.

#include "platform/temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fault {

// The nAt-th call (counting from 1) of strCall fails with nErrno.
struct Injection {
    std::string strCall;
    int nAt = 0;
    int nErrno = 0;
};
Injection g_injection;
std::map<std::string, int> g_calls;
std::size_t g_maxWrite = SIZE_MAX;

bool Fails(const char* call) {
    int nCall = ++g_calls[call];
    return g_injection.strCall == call && g_injection.nAt == nCall;
}

int Fail() {
    errno = g_injection.nErrno;
    return -1;
}

int open(const char* path, int flags, mode_t mode = 0) {
    return Fails("open") ? Fail() : ::open(path, flags, mode);
}
ssize_t read(int fd, void* buffer, std::size_t size) {
    return Fails("read") ? Fail() : ::read(fd, buffer, size);
}
ssize_t write(int fd, const void* buffer, std::size_t size) {
    return Fails("write") ? Fail() : ::write(fd, buffer, std::min(size, g_maxWrite));
}
int fstat(int fd, struct stat* status) {
    return Fails("fstat") ? Fail() : ::fstat(fd, status);
}
int fchmod(int fd, mode_t mode) {
    return Fails("fchmod") ? Fail() : ::fchmod(fd, mode);
}
int fsync(int fd) {
    return Fails("fsync") ? Fail() : ::fsync(fd);
}
// As on Linux, a close that reports a failure has released the descriptor all the same.
int close(int fd) {
    bool bFails = Fails("close");
    int nResult = ::close(fd);
    return bFails ? Fail() : nResult;
}
int rename(const char* from, const char* to) {
    return Fails("rename") ? Fail() : ::rename(from, to);
}
int unlink(const char* path) {
    return Fails("unlink") ? Fail() : ::unlink(path);
}

} // namespace fault

#define PROFILE_SYSCALL(call) fault::call
#include "platform/system/Profile.cpp"

namespace {

const std::string OLD_FILE =
    "; kept\n[Other]\nx=1\n\n[WindowData]\nObjectPath=/old/folder/with/a/long/name\n";

class profile_fault_test : public testing::Test {
  protected:
    void SetUp() override {
        fault::g_injection = {};
        fault::g_calls.clear();
        fault::g_maxWrite = SIZE_MAX;
        m_folder.Put(OLD_FILE);
    }
    BOOL WriteNewPath() {
        return WritePrivateProfileStringA("WindowData", "ObjectPath", "/new",
                                          m_folder.Path().c_str());
    }

    CTempFolder m_folder;
};

TEST_F(profile_fault_test, failed_step_leaves_the_old_file_whole_and_no_temporary) {
    struct Row {
        const char* pszName;
        fault::Injection injection;
        std::size_t nMaxWrite;
    };
    const Row rows[] = {
        {"the old file cannot be read", {"read", 1, EIO}, SIZE_MAX},
        {"the old file's permissions cannot be learnt", {"fstat", 1, EIO}, SIZE_MAX},
        {"the folder takes no new file", {"open", 2, EACCES}, SIZE_MAX},
        {"the permissions cannot be kept", {"fchmod", 1, EPERM}, SIZE_MAX},
        {"the disk is full", {"write", 1, ENOSPC}, SIZE_MAX},
        {"the disk fills midway", {"write", 3, ENOSPC}, 16},
        {"the data does not reach the disk", {"fsync", 1, EIO}, SIZE_MAX},
        {"close reports a lost write", {"close", 2, EIO}, SIZE_MAX},
        {"the rename fails", {"rename", 1, EXDEV}, SIZE_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        SetUp();
        fault::g_injection = row.injection;
        fault::g_maxWrite = row.nMaxWrite;
        EXPECT_FALSE(WriteNewPath());
        EXPECT_GE(fault::g_calls[row.injection.strCall], row.injection.nAt)
            << "the fault was never reached";
        EXPECT_EQ(m_folder.Contents(), OLD_FILE);
        EXPECT_EQ(m_folder.Names(), std::set<std::string>{"velbrina.ini"});
    }
}

TEST_F(profile_fault_test, interrupted_open_read_and_write_are_made_again) {
    const char* calls[] = {"open", "read", "write"};
    const int positions[] = {1, 2};
    fault::g_maxWrite = 16;
    ASSERT_TRUE(WriteNewPath());
    const std::string expected = m_folder.Contents();
    const std::map<std::string, int> cleanCalls = fault::g_calls;
    for (const char* call : calls) {
        for (int nAt : positions) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(nAt));
            SetUp();
            fault::g_maxWrite = 16;
            fault::g_injection = {call, nAt, EINTR};
            EXPECT_TRUE(WriteNewPath());
            EXPECT_EQ(m_folder.Contents(), expected);
            EXPECT_EQ(fault::g_calls[call], cleanCalls.at(call) + 1);
            EXPECT_EQ(m_folder.Names(), std::set<std::string>{"velbrina.ini"});
        }
    }
}

// A close that reports EINTR has released the descriptor; a second close could
// hit a descriptor opened meanwhile by someone else.
TEST_F(profile_fault_test, close_is_never_made_again) {
    struct Row {
        const char* pszName;
        int nAt;
        BOOL bExpected;
        const std::string* pExpectedFile;
    };
    const std::string newFile = "; kept\n[Other]\nx=1\n\n[WindowData]\nObjectPath=/new\n";
    const Row rows[] = {
        {"closing the old file, which was only read", 1, TRUE, &newFile},
        {"closing the new file, which may not have been written", 2, FALSE, &OLD_FILE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        SetUp();
        fault::g_injection = {"close", row.nAt, EINTR};
        EXPECT_EQ(WriteNewPath(), row.bExpected);
        EXPECT_EQ(fault::g_calls["close"], 2);
        EXPECT_EQ(m_folder.Contents(), *row.pExpectedFile);
        EXPECT_EQ(m_folder.Names(), std::set<std::string>{"velbrina.ini"});
    }
}

TEST_F(profile_fault_test, short_writes_are_carried_on_to_the_end) {
    const std::string value(1000, 'v');
    fault::g_maxWrite = 5;
    ASSERT_TRUE(WritePrivateProfileStringA("WindowData", "ObjectPath", value.c_str(),
                                           m_folder.Path().c_str()));
    EXPECT_GE(fault::g_calls["write"], 200);
    EXPECT_EQ(GetPrivateProfileStringA("WindowData", "ObjectPath", "", m_folder.Path().c_str()),
              value);
    EXPECT_EQ(GetPrivateProfileStringA("Other", "x", "", m_folder.Path().c_str()), "1");
}

} // namespace
