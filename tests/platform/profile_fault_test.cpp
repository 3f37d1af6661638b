// The settings writer against kernel calls that fail on demand: a full disk, a
// failed rename, a signal in the middle of a call.

#include "platform/system/files/Profile.h"
#include "support/SecondWriter.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string OLD_FILE =
    "; kept\n[Other]\nx=1\n\n[WindowData]\nObjectPath=/old/folder/with/a/long/name\n";

class profile_fault_test : public testing::Test {
  protected:
    void SetUp() override {
        faults::Reset();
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
        faults::Injection injection;
        std::size_t nMaxWrite;
    };
    const Row rows[] = {
        {"the old file cannot be read", {"read", 1, EIO}, SIZE_MAX},
        {"the old file's permissions cannot be learnt", {"fstat", 2, EIO}, SIZE_MAX},
        {"the folder takes no new file", {"open", 1, EACCES}, SIZE_MAX},
        {"the permissions cannot be kept", {"fchmod", 1, EPERM}, SIZE_MAX},
        {"the disk is full", {"write", 1, ENOSPC}, SIZE_MAX},
        {"the disk fills midway", {"write", 3, ENOSPC}, 16},
        {"the data does not reach the disk", {"fsync", 1, EIO}, SIZE_MAX},
        {"close reports a lost write", {"close", 2, EIO}, SIZE_MAX},
        {"the rename fails", {"rename", 1, EXDEV}, SIZE_MAX},
        {"the temporary file cannot be locked", {"flock", 1, ENOLCK}, SIZE_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        SetUp();
        faults::Inject(row.injection);
        faults::LimitWrites(row.nMaxWrite);
        EXPECT_FALSE(WriteNewPath());
        EXPECT_EQ(errno, row.injection.nErrno) << "the reason of the failure is kept";
        EXPECT_GE(faults::Calls(row.injection.strCall), row.injection.nAt)
            << "the fault was never reached";
        EXPECT_EQ(m_folder.Contents(), OLD_FILE);
        EXPECT_EQ(m_folder.Names(), std::set<std::string>{"velbrina.ini"});
    }
}

TEST_F(profile_fault_test, interrupted_open_read_and_write_are_made_again) {
    const char* calls[] = {"open", "read", "write"};
    const int positions[] = {1, 2};
    faults::LimitWrites(16);
    ASSERT_TRUE(WriteNewPath());
    const std::string expected = m_folder.Contents();
    std::map<std::string, int> cleanCalls;
    for (const char* call : calls)
        cleanCalls[call] = faults::Calls(call);
    for (const char* call : calls) {
        for (int nAt : positions) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(nAt));
            SetUp();
            faults::LimitWrites(16);
            faults::Inject({call, nAt, EINTR});
            EXPECT_TRUE(WriteNewPath());
            EXPECT_EQ(m_folder.Contents(), expected);
            EXPECT_EQ(faults::Calls(call), cleanCalls.at(call) + 1);
            EXPECT_EQ(m_folder.Names(), std::set<std::string>{"velbrina.ini"});
        }
    }
}

// Each kill -9 of a writer before its rename used to leave a temporary of its
// own, never removed.
TEST_F(profile_fault_test, writers_killed_before_the_rename_leave_one_temporary_for_the_next) {
    for (int nKill = 0; nKill < 3; ++nKill) {
        pid_t pid = fork();
        if (pid == 0) {
            faults::Inject({"rename", 1, 0, 1, true});
            WriteNewPath();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "no kill at the rename";
    }
    EXPECT_EQ(m_folder.Contents(), OLD_FILE);
    EXPECT_EQ(m_folder.Names(), (std::set<std::string>{"velbrina.ini", "velbrina.ini.tmp"}));

    ASSERT_TRUE(WriteNewPath());
    EXPECT_EQ(m_folder.Contents(), "; kept\n[Other]\nx=1\n\n[WindowData]\nObjectPath=/new\n");
    EXPECT_EQ(m_folder.Names(), std::set<std::string>{"velbrina.ini"});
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
        faults::Inject({"close", row.nAt, EINTR});
        EXPECT_EQ(WriteNewPath(), row.bExpected);
        // The old file's, the new file's, and the one that holds the new file's
        // lock until its rename.
        EXPECT_EQ(faults::Calls("close"), 3);
        EXPECT_EQ(m_folder.Contents(), *row.pExpectedFile);
        EXPECT_EQ(m_folder.Names(), std::set<std::string>{"velbrina.ini"});
    }
}

// Two copies of the program that save at once, the second starting its write
// right after the first has read the file, or right before the first renames.
// Each must find the other's change in the file: a writer that read before the
// other's rename would put the old value back.
TEST_F(profile_fault_test, two_writers_at_once_each_keep_the_others_change) {
    struct Row {
        const char* pszName;
        const char* pszCall;
        int nAt;
    };
    const Row rows[] = {
        {"after the first has read the file", "close", 1},
        {"before the first renames", "rename", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        SetUp();
        BOOL bSecond = FALSE;
        CSecondWriter second(row.pszCall, row.nAt, [&] {
            bSecond = WritePrivateProfileStringA("Other", "y", "2", m_folder.Path().c_str());
        });
        EXPECT_TRUE(WriteNewPath());
        ASSERT_TRUE(second.Join()) << "the second writer never started";
        EXPECT_TRUE(bSecond);
        EXPECT_EQ(m_folder.Contents(),
                  "; kept\n[Other]\nx=1\ny=2\n\n[WindowData]\nObjectPath=/new\n");
        EXPECT_EQ(m_folder.Names(), std::set<std::string>{"velbrina.ini"});
    }
}

// Two windows that close at once each store their keys in one write: the file
// then holds one window's whole save, never one's folder beside the other's
// flags, and a write that fails leaves the old file whole.
TEST_F(profile_fault_test, entries_written_together_are_one_writers_whole_save) {
    auto save = [&](const std::string& strFolder, const char* pszFlag) {
        return WritePrivateProfileEntries({{"WindowData", "ObjectPath", strFolder},
                                           {"WindowData", "SearchSubFolder", pszFlag},
                                           {"WindowData", "AutoAction", pszFlag}},
                                          m_folder.Path().c_str());
    };
    const std::string strFirst = "; kept\n[Other]\nx=1\n\n[WindowData]\nObjectPath=/first\n"
                                 "SearchSubFolder=1\nAutoAction=1\n";
    const std::string strSecond = "; kept\n[Other]\nx=1\n\n[WindowData]\nObjectPath=/second\n"
                                  "SearchSubFolder=0\nAutoAction=0\n";
    for (const char* pszCall : {"close", "rename"}) {
        SCOPED_TRACE(pszCall);
        SetUp();
        BOOL bSecond = FALSE;
        CSecondWriter second(pszCall, 1, [&] { bSecond = save("/second", "0"); });
        EXPECT_TRUE(save("/first", "1"));
        ASSERT_TRUE(second.Join()) << "the second writer never started";
        EXPECT_TRUE(bSecond);
        EXPECT_EQ(m_folder.Contents(), strSecond) << "the second wrote after the first, whole";
        EXPECT_EQ(faults::Calls("rename"), 2) << "one replacement each";
    }

    SetUp();
    faults::Inject({"rename", 1, EIO});
    EXPECT_FALSE(save("/first", "1"));
    EXPECT_EQ(m_folder.Contents(), OLD_FILE);
    EXPECT_TRUE(save("/first", "1"));
    EXPECT_EQ(m_folder.Contents(), strFirst);
}

TEST_F(profile_fault_test, short_writes_are_carried_on_to_the_end) {
    const std::string value(1000, 'v');
    faults::LimitWrites(5);
    ASSERT_TRUE(WritePrivateProfileStringA("WindowData", "ObjectPath", value.c_str(),
                                           m_folder.Path().c_str()));
    EXPECT_GE(faults::Calls("write"), 200);
    EXPECT_EQ(GetPrivateProfileStringA("WindowData", "ObjectPath", "", m_folder.Path().c_str()),
              value);
    EXPECT_EQ(GetPrivateProfileStringA("Other", "x", "", m_folder.Path().c_str()), "1");
}

} // namespace
