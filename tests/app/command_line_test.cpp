// velbrina's command line: what it asks for, and the FOLDER made absolute.

#include "app/CommandLine.h"
#include "support/TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the reading of the command line and the two functions that turn a given path into an
// absolute folder. Each test runs a table of inputs through one of them, with a trace or message
// naming the row that failed. The parsing test touches nothing outside its own variables. The two
// path tests resolve relative names against the process-wide current folder, so they move into a
// temporary tree and go back at the end.
TEST(command_line_test, reads_help_version_draw_and_one_folder) {
    struct Row {
        std::vector<const char*> args;
        bool bOk;
        // bFolder is apart from strFolder because an empty argument still counts as a FOLDER: {""}
        // expects true with "", while no arguments at all expect false with "".
        bool bHelp, bVersion, bFolder;
        std::string strFolder;
        std::string strError;
        // Defaulted so that rows without --draw can leave it out. After "--" the word is a FOLDER,
        // so {"--", "--draw"} expects false here and "--draw" in strFolder.
        bool bDraw = false;
    } rows[] = {
        {{"--draw"}, true, false, false, false, "", "", true},
        {{"--draw", "music"}, true, false, false, true, "music", "", true},
        {{"music", "--draw"}, true, false, false, true, "music", "", true},
        {{"--draw", "--", "-x"}, true, false, false, true, "-x", "", true},
        {{"--", "--draw"}, true, false, false, true, "--draw", "", false},
        {{"--draw=music"}, false, false, false, false, "", "unknown option '--draw=music'"},
        {{"--search-service", "music"},
         false,
         false,
         false,
         true,
         "music",
         "--search-service opens no window: it takes neither --draw nor a FOLDER"},
        {{}, true, false, false, false, "", ""},
        {{"music"}, true, false, false, true, "music", ""},
        {{"-h"}, true, true, false, false, "", ""},
        {{"--help", "--bogus"}, true, true, false, false, "", ""},
        {{"music", "--version"}, true, false, true, true, "music", ""},
        {{"--", "--help"}, true, false, false, true, "--help", ""},
        {{"-"}, true, false, false, true, "-", ""},
        {{""}, true, false, false, true, "", ""},
        {{"--bogus", "music"}, false, false, false, false, "", "unknown option '--bogus'"},
        {{"-display", ":1"}, false, false, false, false, "", "unknown option '-display'"},
        {{"a", "b"},
         false,
         false,
         false,
         true,
         "a",
         "only one FOLDER may be given, 'b' is a second one"},
    };
    for (const Row& row : rows) {
        std::vector<const char*> argv = {"velbrina"};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(argv.begin(), argv.end())));
        // Fresh for each row, so that no flag or message carries over from the row before.
        AppArguments args;
        std::string strError;
        // argv has no closing null pointer, so the count passed is the only bound on it. The
        // program name is counted too: the empty row passes 1.
        ASSERT_EQ(ParseAppArguments(static_cast<int>(argv.size()), argv.data(), args, strError),
                  row.bOk);
        EXPECT_EQ(strError, row.strError);
        // For a refused command line only the result and the message are compared, not the fields
        // of args.
        if (!row.bOk)
            continue;
        EXPECT_EQ(args.bHelp, row.bHelp);
        EXPECT_EQ(args.bVersion, row.bVersion);
        EXPECT_EQ(args.bFolder, row.bFolder);
        EXPECT_EQ(args.strFolder, row.strFolder);
        EXPECT_EQ(args.bDraw, row.bDraw);
    }
}

TEST(command_line_test, a_folder_is_made_absolute_from_the_current_folder) {
    CTempTree tree;
    tree.Folder("music");
    tree.Folder("films");
    tree.Folder("deep/inner");
    // A second films, beside the link's target: shortening "shortcut/../films" as text would name
    // the films in the root instead of this one.
    tree.Folder("deep/films");
    tree.Link("shortcut", "deep/inner");
    const std::filesystem::path startedIn = std::filesystem::current_path();
    const std::string root = tree.Root();
    std::filesystem::current_path(root);
    const struct {
        const char* pszGiven;
        std::string strAbsolute;
    } rows[] = {
        {"/data/music", "/data/music"},
        {"/data/music/", "/data/music"},
        {"//data//music", "/data/music"},
        {"/", "/"},
        {"music", root + "/music"},
        {".", root},
        {"./music/./live/", root + "/music/live"},
        {"music/../films", root + "/films"},
        {"music/../../", std::filesystem::path(root).parent_path().string()},
        // Through the link ".." leads into deep/, so the path cannot be shortened.
        {"shortcut/../films", root + "/shortcut/../films"},
        {"missing/../films", root + "/missing/../films"},
        {"", root},
    };
    // EXPECT rather than ASSERT, so a failing row doesn't return before the current folder is put
    // back.
    for (const auto& row : rows)
        EXPECT_EQ(AbsoluteFolder(row.pszGiven), row.strAbsolute) << row.pszGiven;

    // At the root the joined path must not gain a second slash: "data" gives "/data", not
    // "//data".
    std::filesystem::current_path("/");
    EXPECT_EQ(AbsoluteFolder("data"), "/data");
    EXPECT_EQ(AbsoluteFolder("."), "/");
    std::filesystem::current_path(startedIn);
}

TEST(command_line_test, a_file_gives_the_folder_that_holds_it) {
    CTempTree tree;
    // Really made, since ".." is shortened only after a folder that exists: "music/../a.mp3" gives
    // the root. The a.mp3 files themselves are never created.
    tree.Folder("music");
    const std::filesystem::path startedIn = std::filesystem::current_path();
    const std::string root = tree.Root();
    std::filesystem::current_path(root);
    const struct {
        const char* pszGiven;
        std::string strFolder;
    } rows[] = {
        {"/a.mp3", "/"}, {"/music/live/a.mp3", "/music/live"}, {"//music//a.mp3", "/music"},
        {"a.mp3", root}, {"./music/./a.mp3", root + "/music"}, {"music/../a.mp3", root},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FolderOfFile(row.pszGiven), row.strFolder) << row.pszGiven;
    // Leaves the tree before it goes out of scope.
    std::filesystem::current_path(startedIn);
}

} // namespace
