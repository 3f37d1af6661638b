// The program's texts in the locale's code set, in locales the tests make.
#include "platform/system/text/CodeSet.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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
        // The C locale's ASCII cannot hold them: they stay UTF-8, as before.
        {"C", "検索中...", "検索中..."},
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

} // namespace
