// The program's texts in the locale's code set, in locales the tests make.
#include "platform/system/text/CodeSet.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

TEST(code_set_test, texts_go_out_in_the_locale_s_code_set) {
    ASSERT_EQ(setenv("LOCPATH", VELBRINA_TEST_LOCALES, 1), 0);
    struct Row {
        const char* pszLocale;
        const char* pszText;
        const char* pszOut;
    } rows[] = {
        {"ja_JP.UTF-8", "検索中... 12", "検索中... 12"},
        {"ja_JP.SJIS", "検索中... 12", "\x8C\x9F\x8D\xF5\x92\x86... 12"},
        // The C locale's ASCII: marks in their ASCII form, what it cannot hold
        // (a name's letters) as it was.
        {"C", "Searching\xE2\x80\xA6 12", "Searching... 12"},
        {"C", "'caf\xC3\xA9' \xE2\x80\x98\xE4\xB8\xAD\xE2\x80\x99", "'caf\xC3\xA9' '\xE4\xB8\xAD'"},
        {"POSIX", "\xFF\xE2\x80\xA6", "\xFF..."},
        // A character that Shift_JIS lacks is one '?', and the rest goes on.
        {"ja_JP.SJIS", "caf\xC3\xA9 \xE4\xB8\xAD", "caf? \x92\x86"},
        // Bytes that are no UTF-8 are one '?' each run of them.
        {"ja_JP.SJIS",
         "a\xFF"
         "b",
         "a?b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszLocale);
        ASSERT_EQ(setenv("LC_ALL", row.pszLocale, 1), 0);
        EXPECT_EQ(InLocaleCodeSet(row.pszText), row.pszOut) << row.pszText;
    }
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LOCPATH");
}

// What the terminal's code set can show decides whether velbrina-draw may
// speak Japanese there.
TEST(code_set_test, japanese_shows_where_the_code_set_holds_it) {
    ASSERT_EQ(setenv("LOCPATH", VELBRINA_TEST_LOCALES, 1), 0);
    const std::pair<const char*, bool> rows[] = {
        {"C.UTF-8", true}, {"ja_JP.UTF-8", true}, {"ja_JP.SJIS", true},       {"en_US.UTF-8", true},
        {"C", false},      {"POSIX", false},      {"en_US.ISO-8859-1", false}};
    for (const auto& [pszLocale, bShown] : rows) {
        ASSERT_EQ(setenv("LC_ALL", pszLocale, 1), 0);
        EXPECT_EQ(LocaleShowsJapanese(), bShown) << pszLocale;
    }
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LOCPATH");
}

} // namespace
