/*
 * Checks how a path's bytes become a file URI, first with absolute paths alone, then how a
 * relative path is resolved against the process's working folder.
 */
#include "platform/system/text/FileUri.h"

#include <climits>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Escaping goes byte by byte, not by character: one character stored as E8 A1 A8 gives three
// escapes, and bytes that are not UTF-8 are escaped the same way.
TEST(file_uri_test, every_byte_but_the_plain_ones_is_percent_encoded) {
    struct Row {
        const char* pszName;
        std::string path;
        std::string uri;
    } rows[] = {
        {"plain", "/music/A-z_0.9~/b.mp3", "file:///music/A-z_0.9~/b.mp3"},
        {"blank and percent", "/a b/100%.txt", "file:///a%20b/100%25.txt"},
        {"URI delimiters", "/q?#;&=+$,:@!'()*[]",
         "file:///q%3F%23%3B%26%3D%2B%24%2C%3A%40%21%27%28%29%2A%5B%5D"},
        {"newline and quote", "/x\n\"y", "file:///x%0A%22y"},
        {"UTF-8", "/\xE8\xA1\xA8", "file:///%E8%A1%A8"},
        {"not UTF-8", "/\x95\x5C\xFF", "file:///%95%5C%FF"},
        {"folder keeps its closing separator", "/music/", "file:///music/"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FileUriFromPath(row.path), row.uri) << row.pszName;
}

TEST(file_uri_test, relative_paths_are_taken_from_the_current_folder) {
    char folder[PATH_MAX];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    std::string strFolder(folder);
    // In the root folder getcwd already gives "/", so another slash would make the expected path
    // "//-rf".
    std::string strBase = strFolder == "/" ? "/" : strFolder + "/";
    EXPECT_EQ(AbsolutePath("-rf"), strBase + "-rf");
    EXPECT_EQ(AbsolutePath("/abs"), "/abs");
    EXPECT_EQ(AbsolutePath(""), "");
    EXPECT_EQ(FileUriFromPath(""), "");
}

} // namespace
