// The live count on stderr: shown on a terminal while a long walk runs, and
// erased before the status line. The walk is held at a folder until the test
// has seen the count, so nothing here depends on how fast anything runs.
#include "platform/system/base/SystemCall.h"
#include "support/TempTree.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Reads the terminal until its text holds strWanted or the program has closed
// it; true when it was seen.
bool ReadUntil(int nTerminal, std::string& strText, const std::string& strWanted) {
    char buffer[4096];
    while (strWanted.empty() || strText.find(strWanted) == std::string::npos) {
        ssize_t nRead = RetryOnInterrupt([&] { return ::read(nTerminal, buffer, sizeof buffer); });
        if (nRead <= 0)
            return strWanted.empty();
        strText.append(buffer, static_cast<std::size_t>(nRead));
    }
    return true;
}

TEST(draw_progress_test, a_long_walk_shows_the_count_on_a_terminal_then_erases_it) {
    CTempTree tree;
    tree.Files({"music/1.mp3", "music/2.mp3", "music/hold-here/3.mp3"});
    const std::string strFifo = tree.Path("release");
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    const std::string strOut = tree.Path("stdout");

    std::vector<std::string> envStore;
    for (char** p = environ; *p; ++p)
        envStore.emplace_back(*p);
    envStore.push_back(std::string("LD_PRELOAD=") + INTERRUPT_AT_FOLDER_PATH);
    envStore.push_back("VELBRINA_TEST_HOLD_AT=hold-here");
    envStore.push_back("VELBRINA_TEST_HOLD_FIFO=" + strFifo);
    std::vector<char*> envp;
    for (std::string& var : envStore)
        envp.push_back(var.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore = {VELBRINA_DRAW_PATH, "-s", "--seed", "1",
                                         tree.Path("music")};
    std::vector<char*> argv;
    for (std::string& arg : argStore)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int nTerminal = -1;
    pid_t pid = ::forkpty(&nTerminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // stderr stays the terminal; stdout goes to a file, as in $(...).
        int nOut = ::open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(nOut, 1);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    std::string strText;
    // The two files of the root are found before the walk holds.
    const bool bShown = ReadUntil(nTerminal, strText, "\r検索中... 2\x1b[K");
    int nRelease = ::open(strFifo.c_str(), O_WRONLY);
    EXPECT_EQ(::write(nRelease, "x", 1), 1);
    ::close(nRelease);
    ReadUntil(nTerminal, strText, "");
    ::close(nTerminal);
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);

    EXPECT_TRUE(bShown) << strText;
    const std::string strStatus = "3のファイルを発見、処理時間";
    std::size_t nStatusAt = strText.find(strStatus);
    ASSERT_NE(nStatusAt, std::string::npos) << strText;
    // The line is erased right before the status line, which ends the output.
    const std::string strErase = "\r\x1b[K";
    EXPECT_EQ(strText.substr(nStatusAt - strErase.size(), strErase.size()), strErase) << strText;
    EXPECT_EQ(strText.find("検索中", nStatusAt), std::string::npos);
}

} // namespace
