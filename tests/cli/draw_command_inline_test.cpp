// The parts of velbrina-draw that need the process itself: a walk without a
// thread of its own, and the status line's clock arithmetic.
#include "cli/DrawRun.h"
#include "engine/StatusLine.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// Calls RunDrawCommand and BuildStatusLine inside the test's own process, so that thread creation
// can be made to fail and clock values can be chosen. Temporary files stand in for stdout and
// stderr, and ReadAll rewinds one and collects its bytes after the run.
std::string ReadAll(std::FILE* pFile) {
    std::string text;
    std::rewind(pFile);
    for (int c; (c = std::fgetc(pFile)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

TEST(cli_draw_command_test, walks_on_the_calling_thread_when_no_thread_can_start) {
    CTempTree tree;
    tree.Files({"a/only.mp3", "a/b/other.mp3"});
    std::string folder = tree.Path("a");
    const char* argv[] = {"velbrina-draw", "--subfolders", "--fraction", "0.99", folder.c_str()};
    std::FILE* pOut = std::tmpfile();
    std::FILE* pErr = std::tmpfile();
    {
        // The inner block confines the failing pthread_create to the run itself.
        CCallFailure noThreads("pthread_create", EAGAIN);
        EXPECT_EQ(RunDrawCommand(5, argv, pOut, pErr), DrawExit::Success);
    }
    // Two files at fraction 0.99 give 1.98, hence index 1, the file in the subfolder.
    EXPECT_EQ(ReadAll(pOut), folder + "/b/other.mp3\n");
    std::string strErr = ReadAll(pErr);
    // Only the start is compared, since the elapsed time differs between runs.
    EXPECT_EQ(strErr.rfind("2のファイルを発見、処理時間", 0), 0u) << strErr;
    std::fclose(pOut);
    std::fclose(pErr);
}

TEST(status_line_test, counts_milliseconds_across_a_clock_wrap) {
    struct Row {
        DWORD dwFound, dwStart, dwNow;
        bool bComplete;
        const char* pszLine;
    };
    // Unsigned subtraction survives the wrap: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
    for (const Row& row : {
             Row{120, 1000, 1035, true,
                 "120のファイルを発見、処理時間35ミリ秒。全ファイルを検索完了しました。"},
             Row{7, 0xFFFFFFF0u, 0x10u, false,
                 "7のファイルを発見、処理時間32ミリ秒。指示により中断しました。"},
             Row{4294967295u, 5, 5, true,
                 "4294967295のファイルを発見、処理時間0ミリ秒。全ファイルを検索完了しました。"},
         }) {
        EXPECT_EQ(BuildStatusLine(row.dwFound, row.dwStart, row.dwNow, row.bComplete).Str(),
                  row.pszLine);
    }
}

} // namespace
