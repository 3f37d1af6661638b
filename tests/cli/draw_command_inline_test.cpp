// The parts of velbrina-draw that need the process itself: a walk without a
// thread of its own, the seed of runs that start in the same millisecond, and
// the status line's clock arithmetic.
#include "cli/DrawRun.h"
#include "engine/StatusLine.h"
#include "support/ClockOverride.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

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

// What one run in this process draws: its stdout, or its status and stderr.
std::string Draw(std::vector<const char*> args) {
    args.insert(args.begin(), "velbrina-draw");
    std::FILE* pOut = std::tmpfile();
    std::FILE* pErr = std::tmpfile();
    const DrawExit exit = RunDrawCommand(static_cast<int>(args.size()), args.data(), pOut, pErr);
    std::string strDrawn =
        exit == DrawExit::Success
            ? ReadAll(pOut)
            : "exit " + std::to_string(static_cast<int>(exit)) + ": " + ReadAll(pErr);
    std::fclose(pOut);
    std::fclose(pErr);
    return strDrawn;
}

TEST(cli_draw_command_test, runs_started_in_one_millisecond_draw_apart_unless_seeded) {
    CTempTree tree;
    for (int i = 0; i < 200; ++i)
        tree.File("music/" + std::to_string(i) + ".mp3");
    const std::string folder = tree.Path("music");
    // Every run below starts in the same millisecond, as parallel runs do.
    CClockOverride clock(86400000);
    std::set<std::string> drawn;
    for (int nRun = 0; nRun < 4; ++nRun)
        drawn.insert(Draw({"-n", "6", folder.c_str()}));
    EXPECT_EQ(drawn.size(), 4u) << "runs in one millisecond drew alike: " << *drawn.begin();

    const std::string strSeeded = Draw({"-n", "6", "--seed", "7", folder.c_str()});
    EXPECT_EQ(Draw({"-n", "6", "--seed", "7", folder.c_str()}), strSeeded);

    // A kernel that refuses the random source still gives a draw.
    CCallFailure noRandom("getrandom", ENOSYS);
    const std::string strFallback = Draw({"-n", "6", folder.c_str()});
    EXPECT_EQ(std::count(strFallback.begin(), strFallback.end(), '\n'), 6) << strFallback;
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
