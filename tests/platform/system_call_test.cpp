// The retry rule and the read of a file's first bytes, with calls made to fail
// on demand.

#include "platform/system/base/SystemCall.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

class system_call_test : public testing::Test {
  protected:
    void SetUp() override { faults::Reset(); }
    void TearDown() override { faults::Reset(); }

    // The file's first bytes as ReadFileHead gives them, or "failed".
    std::string Head(const std::string& strPath, std::size_t nSize = 4) {
        char buffer[16] = {};
        ssize_t nRead = ReadFileHead(strPath.c_str(), buffer, nSize);
        return nRead < 0 ? "failed" : std::string(buffer, static_cast<std::size_t>(nRead));
    }

    CTempFolder m_folder;
};

TEST_F(system_call_test, file_head_reads_the_first_bytes_and_never_blocks) {
    m_folder.Put("#!/bin/sh\n", "script");
    m_folder.Put("", "empty");
    // A FIFO that no one writes to would hold a blocking read for ever.
    ASSERT_EQ(::mkfifo(m_folder.Path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(Head(m_folder.Path("script")), "#!/b");
    EXPECT_EQ(Head(m_folder.Path("script"), 16), "#!/bin/sh\n");
    EXPECT_EQ(Head(m_folder.Path("empty")), "");
    EXPECT_EQ(Head(m_folder.Path("fifo")), "");
    EXPECT_EQ(Head(m_folder.Path("missing")), "failed");
    EXPECT_EQ(faults::Calls("close"), 4) << "every descriptor opened is closed once";
}

TEST_F(system_call_test, interrupted_calls_are_made_again_and_other_failures_are_reported) {
    m_folder.Put("#!/bin/sh\n", "script");
    struct Row {
        const char* pszName;
        faults::Injection injection;
        const char* pszHead;
        int nCalls;
        int nCloses;
    };
    const Row rows[] = {
        {"open interrupted twice", {"open", 1, EINTR, 2}, "#!/b", 3, 1},
        {"read interrupted once", {"read", 1, EINTR, 1}, "#!/b", 2, 1},
        {"open refused", {"open", 1, EACCES, 1}, "failed", 1, 0},
        {"read fails", {"read", 1, EIO, 1}, "failed", 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        faults::Reset();
        faults::Inject(row.injection);
        EXPECT_EQ(Head(m_folder.Path("script")), row.pszHead);
        EXPECT_EQ(faults::Calls(row.injection.strCall), row.nCalls);
        EXPECT_EQ(faults::Calls("close"), row.nCloses);
    }
}

} // namespace
