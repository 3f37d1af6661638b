// Where the window keeps its settings: beside the executable, or per user for
// a copy that runs from the folder it was installed to or from a folder the
// user may not write. We run as root, whom no mode bit stops: the kernel's
// answer that the folder may not be written is made here by the seam
// (the real one, a read-only mount, is met by installed_settings_e2e).

#include "app/SettingsPath.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

void SetOrUnset(const char* pszName, const std::optional<std::string>& value) {
    if (value)
        setenv(pszName, value->c_str(), 1);
    else
        unsetenv(pszName);
}

TEST(settings_path_test,
     an_installed_or_unwritable_copy_keeps_them_per_user_unless_a_file_lies_beside_it) {
    CTempTree tree;
    tree.Folder("prefix/bin");
    tree.Folder("copied");
    tree.Link("link_to_bin", "prefix/bin");
    const std::string home = tree.Path("home");
    const std::string installed = tree.Path("prefix/bin");
    struct Row {
        const char* pszCase;
        std::string strExeFolder;
        std::optional<std::string> config;
        std::string strExpected;
        int nWriteErrno = 0; // the kernel's answer to whether the folder may be written
    } rows[] = {
        {"installed", installed + "/", tree.Path("cfg"), tree.Path("cfg/velbrina/velbrina.ini")},
        {"installed, no config folder named", installed + "/", std::nullopt,
         home + "/.config/velbrina/velbrina.ini"},
        {"installed, an empty config folder", installed + "/", "",
         home + "/.config/velbrina/velbrina.ini"},
        {"installed, a relative config folder", installed + "/", "cfg",
         home + "/.config/velbrina/velbrina.ini"},
        {"installed, reached through a link", tree.Path("link_to_bin/"), tree.Path("cfg"),
         tree.Path("cfg/velbrina/velbrina.ini")},
        {"a copy elsewhere", tree.Path("copied/"), tree.Path("cfg"),
         tree.Path("copied/velbrina.ini")},
        {"a copy elsewhere that the user may not write", tree.Path("copied/"), tree.Path("cfg"),
         tree.Path("cfg/velbrina/velbrina.ini"), EACCES},
        {"a copy on a read-only file system", tree.Path("copied/"), std::nullopt,
         home + "/.config/velbrina/velbrina.ini", EROFS},
        {"installed and not writable", installed + "/", tree.Path("cfg"),
         tree.Path("cfg/velbrina/velbrina.ini"), EACCES},
    };
    const std::optional<std::string> savedHome =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    const std::optional<std::string> savedConfig =
        std::getenv("XDG_CONFIG_HOME") ? std::optional<std::string>(std::getenv("XDG_CONFIG_HOME"))
                                       : std::nullopt;
    setenv("HOME", home.c_str(), 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        SetOrUnset("XDG_CONFIG_HOME", row.config);
        faults::Reset();
        if (row.nWriteErrno != 0)
            faults::Inject({"faccessat", 1, row.nWriteErrno, 1000});
        EXPECT_EQ(SettingsPathFor(row.strExeFolder, installed.c_str()), row.strExpected);
    }
    // Portable use: a file beside the executable wins, installed or not, and
    // whether or not the user may write its folder.
    tree.File("prefix/bin/velbrina.ini");
    tree.File("copied/velbrina.ini");
    for (int nWriteErrno : {0, EACCES}) {
        SCOPED_TRACE(nWriteErrno);
        faults::Reset();
        if (nWriteErrno != 0)
            faults::Inject({"faccessat", 1, nWriteErrno, 1000});
        EXPECT_EQ(SettingsPathFor(installed + "/", installed.c_str()), installed + "/velbrina.ini");
        EXPECT_EQ(SettingsPathFor(tree.Path("copied/"), installed.c_str()),
                  tree.Path("copied/velbrina.ini"));
    }
    // With no home at all, neither in HOME nor in the user database, beside
    // the executable is the one place left.
    std::remove(tree.Path("prefix/bin/velbrina.ini").c_str());
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    faults::Reset();
    faults::Inject({"getpwuid_r", 1, ENOENT, 1000});
    EXPECT_EQ(SettingsPathFor(installed + "/", installed.c_str()), installed + "/velbrina.ini");
    faults::Reset();
    SetOrUnset("HOME", savedHome);
    SetOrUnset("XDG_CONFIG_HOME", savedConfig);
}

} // namespace
