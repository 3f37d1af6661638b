// What the desktop's search finds: the words typed against the names of the
// folders offered, with or without a keyword first, three at most, and ids
// that stay ASCII whatever a path holds.

#include "app/SearchTerms.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(search_terms_test, words_name_folders_by_the_start_of_their_names) {
    const Strings offered = {"/home/me/Music",    "/home/me/Musicals", "/data/ミュージック",
                             "/home/me/Pictures", "/home/me/My Music", "/mnt/music2",
                             "/home/me/random"};
    const struct {
        const char* pszCase;
        Strings words;
        Strings named;
    } rows[] = {
        {"a whole name", {"music"}, {"/home/me/Music", "/home/me/Musicals", "/mnt/music2"}},
        {"letter case ignored", {"PICT"}, {"/home/me/Pictures"}},
        {"after a keyword", {"Random", "pic"}, {"/home/me/Pictures"}},
        {"each keyword", {"くじ", "ミュ"}, {"/data/ミュージック"}},
        {"words joined by a blank", {"my", "mu"}, {"/home/me/My Music"}},
        {"a keyword alone: every folder, three at most",
         {"velbrina"},
         {"/home/me/Music", "/home/me/Musicals", "/data/ミュージック"}},
        // The keyword is taken as one: every folder, not the one it names.
        {"a keyword that is a folder's name too",
         {"random"},
         {"/home/me/Music", "/home/me/Musicals", "/data/ミュージック"}},
        {"one character alone names nothing", {"m"}, {}},
        {"one character after a keyword", {"draw", "p"}, {"/home/me/Pictures"}},
        {"one Japanese character alone names nothing", {"ミ"}, {}},
        {"the middle of a name names nothing", {"usic"}, {}},
        {"a keyword later in the words is a word", {"music", "random"}, {}},
        {"no words", {}, {}},
        {"ランダム", {"ランダム", "ra"}, {"/home/me/random"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszCase);
        EXPECT_EQ(FoldersNamed(row.words, offered), row.named);
    }
    EXPECT_TRUE(NamesWholeFolder({"random", "MUSIC"}, "/home/me/Music"));
    EXPECT_FALSE(NamesWholeFolder({"mus"}, "/home/me/Music"));
}

TEST(search_terms_test, words_split_at_blanks_and_names_from_the_last_part) {
    EXPECT_EQ(SplitSearchWords("  random\tmy  music \n"), (Strings{"random", "my", "music"}));
    EXPECT_EQ(SplitSearchWords(" "), Strings{});
    EXPECT_EQ(FolderDisplayName("/home/me/Music"), "Music");
    EXPECT_EQ(FolderDisplayName("/"), "/");
}

// The id goes out as a D-Bus string, which must be UTF-8: a path's other bytes,
// a line break among them, are percent-encoded, and two folders never share one.
TEST(search_terms_test, a_result_id_is_ascii_for_any_path) {
    const Strings folders = {"/m/bytes \xff\xfe", "/m/line\nbreak", "/m/quote's \"$(x)\"",
                             "/m/ミュージック", "/m/100%"};
    Strings ids;
    for (const std::string& strFolder : folders) {
        const std::string strId = SearchResultId(strFolder);
        for (char c : strId)
            EXPECT_TRUE(c > 0x20 && c < 0x7f) << strFolder;
        ids.push_back(strId);
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_NE(ids[i], ids[j]);
}

} // namespace
