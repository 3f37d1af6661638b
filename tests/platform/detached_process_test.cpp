/*
 * Starts real programs through StartDetached and checks the folder, arguments and environment they
 * receive, and which starts are reported as failed. A detached program is no child of the test, so
 * it cannot be waited for: the scripts report through a file in a temporary tree instead. Each
 * script writes to a ".tmp" name and renames it when done, so WaitForContent, which polls the
 * final name, does not see half a report. The expected text gives the poll its size, and the
 * comparison comes after.
 */
#include "platform/system/process/DetachedProcess.h"
#include "support/TempTree.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace {

// The file's content once it has `size` bytes, or what it has when 10 s are up.
std::string WaitForContent(const std::string& strPath, std::size_t size) {
    std::string strContent;
    // At most 1000 rounds of 10 ms. While the file does not exist the read gives an empty string,
    // so the loop simply goes on.
    for (int i = 0; i < 1000 && strContent.size() < size; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(strPath, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        strContent = buffer.str();
    }
    return strContent;
}

TEST(detached_process_test, runs_in_the_folder_with_arguments_as_given) {
    CTempTree tree;
    tree.Folder("work dir");
    const std::string strOut = tree.Path("out");
    // Mixes what careless passing would spoil: a leading dash, a space, shell syntax, both quotes,
    // a newline and a byte that is not UTF-8. Had a shell evaluated it, touch would have left the
    // file x in the working folder.
    const std::string strArgument = "-a b;$(touch x)'\"\n\xFF";
    // The program found on PATH; the script writes its folder and argument, then a mark.
    ASSERT_TRUE(StartDetached({"sh", "-c",
                               "printf '%s|%s|' \"$PWD\" \"$2\" > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"",
                               "sh", strOut, strArgument},
                              tree.Path("work dir").c_str()));
    // Started means detached: nothing of it is this process's child.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means there is no child at all; a child still running would have made waitpid return
    // 0.
    EXPECT_EQ(errno, ECHILD);
    const std::string strExpected = tree.Path("work dir") + "|" + strArgument + "|";
    EXPECT_EQ(WaitForContent(strOut, strExpected.size()), strExpected);
    EXPECT_FALSE(std::ifstream(tree.Path("work dir/x")).good())
        << "an argument was read by a shell";
}

TEST(detached_process_test, gives_the_environment_with_its_changes) {
    CTempTree tree;
    const std::string strOut = tree.Path("out");
    setenv("VELBRINA_KEPT", "kept", 1);
    setenv("VELBRINA_REPLACED", "old", 1);
    setenv("VELBRINA_REMOVED", "old", 1);
    // Begins with the removed name, so a removal that compared only the prefix would take this one
    // too.
    setenv("VELBRINA_REMOVED_LONGER", "prefix of a name that stays", 1);
    ASSERT_TRUE(StartDetached(
        {"sh", "-c",
         "printf '%s|' \"$VELBRINA_KEPT\" \"$VELBRINA_REPLACED\" \"${VELBRINA_REMOVED-unset}\" "
         "\"$VELBRINA_REMOVED_LONGER\" \"$VELBRINA_ADDED\" > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"",
         "sh", strOut},
        nullptr,
        {{"VELBRINA_REPLACED", "new=value"},
         {"VELBRINA_REMOVED", ""},
         {"VELBRINA_ADDED", "added"}}));
    // ${NAME-unset} prints "unset" only for a variable that does not exist. The third field
    // therefore shows that an empty value in the change list removes the variable and does not set
    // it to empty.
    const std::string strExpected = "kept|new=value|unset|prefix of a name that stays|added|";
    EXPECT_EQ(WaitForContent(strOut, strExpected.size()), strExpected);
    // setenv changed this process itself, and later tests in it would inherit the values.
    for (const char* pszName :
         {"VELBRINA_KEPT", "VELBRINA_REPLACED", "VELBRINA_REMOVED", "VELBRINA_REMOVED_LONGER"})
        unsetenv(pszName);
}

TEST(detached_process_test, reports_what_it_could_not_start) {
    CTempTree tree;
    EXPECT_FALSE(StartDetached({"velbrina-no-such-program"}, nullptr));
    EXPECT_FALSE(StartDetached({tree.Path("missing")}, nullptr));
    EXPECT_FALSE(StartDetached({"/bin/true"}, tree.Path("no such folder").c_str()));
    EXPECT_FALSE(StartDetached({}, nullptr));
    // The same program with a folder that exists: the failure above is thus due to the folder.
    EXPECT_TRUE(StartDetached({"/bin/true"}, tree.Root().c_str()));
}

} // namespace
