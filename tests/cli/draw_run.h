#pragma once
// Runs the real velbrina-draw in a child process and compares what it did with
// what a test expects: exit status, stdout and stderr, byte for byte. The
// elapsed milliseconds of the status line vary from run to run; both sides
// show them as "#" ("処理時間#ミリ秒", "in # ms", and so in Shift_JIS).

#include <gtest/gtest.h>
#include <string>
#include <vector>

// How the child is started.
struct DrawSetting {
    // A Ctrl-C (or nInterrupts of them) arrives while the walk opens the folder
    // of this name; empty: none.
    std::string strInterruptAt;
    int nInterrupts = 1;
    // The child starts with SIGINT ignored, as a background job does.
    bool bIgnoreInterrupt = false;
    // A folder of mode 000 cannot be listed: a child of root runs as the user
    // "nobody", anyone else's as themselves.
    bool bUnprivileged = false;
    // stdout goes to this file (such as /dev/full) instead of being captured.
    std::string strStdoutPath;
    // The child runs in this locale (LANG, nothing else set), from the
    // locales that the tests generate; empty: the suite's C locale.
    std::string strLocale;
};

struct DrawOutcome {
    // The exit status; a child killed by a signal gives 1000 + the signal.
    int nStatus = -1;
    std::string strOut;
    std::string strErr;
};

DrawOutcome RunDraw(const std::vector<std::string>& args, const DrawSetting& setting = {});

// Success when the run gave exactly `expected`; otherwise the command line and a
// line diff of every stream that differs.
::testing::AssertionResult DrawGives(const std::vector<std::string>& args,
                                     const DrawOutcome& expected, const DrawSetting& setting = {});
