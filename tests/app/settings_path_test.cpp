// Where the window keeps its settings: beside the executable, or per user for
// a copy that runs from the folder it was installed to.

#include "app/SettingsPath.h"
#include "support/TempTree.h"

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

TEST(settings_path_test, an_installed_copy_keeps_them_per_user_unless_a_file_lies_beside_it) {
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
        EXPECT_EQ(SettingsPathFor(row.strExeFolder, installed.c_str()), row.strExpected);
    }
    // Portable use: a file beside the installed executable wins.
    tree.File("prefix/bin/velbrina.ini");
    EXPECT_EQ(SettingsPathFor(installed + "/", installed.c_str()), installed + "/velbrina.ini");
    SetOrUnset("HOME", savedHome);
    SetOrUnset("XDG_CONFIG_HOME", savedConfig);
}

} // namespace
