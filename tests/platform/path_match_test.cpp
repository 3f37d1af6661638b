#include "platform/system/text/PathMatch.h"
#include "support/CodePage.h"

#include <gtest/gtest.h>

namespace {

struct MatchRow {
    const char* pszName;
    const char* pszPatterns;
    BOOL bExpected;
};

void ExpectRows(std::initializer_list<MatchRow> rows) {
    for (const MatchRow& row : rows)
        EXPECT_EQ(PathMatchSpecA(row.pszName, row.pszPatterns), row.bExpected)
            << "name \"" << row.pszName << "\" patterns \"" << row.pszPatterns << "\"";
}

TEST(path_match_test, lists_of_patterns) {
    CCodePage utf8(CP_UTF8);
    ExpectRows({
        {"song.mp3", "*.mp3", TRUE},
        {"song.mp3", "*.gif; *.jpg; *.png", FALSE},
        {"photo.png", "*.gif; *.jpg; *.png", TRUE},
        {"photo.jpg", "*.gif;*.jpg", TRUE},
        {"photo.jpg", "*.gif;    *.jpg", TRUE},
        {"photo.jpg", "   *.jpg", TRUE},
        // Only blanks after a separator are skipped: one before it is the pattern's.
        {"photo.gif", "*.gif ;*.jpg", FALSE},
        {"photo.jpg", "*.gif ;*.jpg", TRUE},
        {"anything", "*", TRUE},
        {".hidden", "*", TRUE},
        {"a", "*.mp3;", FALSE},
        {"a.mp3", ";*.mp3", TRUE},
        // An empty list, or one of blanks and separators, matches nothing.
        {"a", "", FALSE},
        {"a", "   ", FALSE},
        {"a", ";", FALSE},
    });
}

TEST(path_match_test, stars_and_question_marks) {
    CCodePage utf8(CP_UTF8);
    ExpectRows({
        {"song.mp3", "song.mp3", TRUE},
        {"song.mp3", "song.mp", FALSE},
        {"song.mp", "song.mp3", FALSE},
        {"song.mp3", "*.mp", FALSE},
        {".mp3", "*.mp3", TRUE},
        {"mp3", "*.mp3", FALSE},
        {"a.mp3.txt", "*.mp3", FALSE},
        {"a.mp3.txt", "*.mp3*", TRUE},
        {"abcabd", "*abd", TRUE},
        {"abcabc", "a*c*c", TRUE},
        {"abcab", "a*c*c", FALSE},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*b", TRUE},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*b", FALSE},
        {"track01.ogg", "track??.ogg", TRUE},
        {"track1.ogg", "track??.ogg", FALSE},
        {"track001.ogg", "track??.ogg", FALSE},
        {"x", "?*", TRUE},
        {"x", "??*", FALSE},
        {"", "*", TRUE},
        {"", "?", FALSE},
    });
}

TEST(path_match_test, ascii_case_is_ignored_and_nothing_else) {
    CCodePage utf8(CP_UTF8);
    ExpectRows({
        {"SONG.MP3", "*.mp3", TRUE},
        {"Song.Mp3", "*.MP3", TRUE},
        {"SONG.MP3", "s?ng*", TRUE},
        {"\xC3\x89t\xC3\xA9.txt", "\xC3\xA9t\xC3\xA9.txt", FALSE}, // É is not é
        {"\xC3\xA9t\xC3\xA9.txt", "\xC3\xA9T\xC3\xA9.TXT", TRUE},
        {"[a].txt", "[A].TXT", TRUE},
    });
}

// A suffix is compared as one word when both it and the name allow: every
// length around that word's 8 bytes, and bytes that differ from the suffix's
// by the case bit without being letters of another case.
TEST(path_match_test, suffixes_of_every_length_against_names_of_every_length) {
    CCodePage utf8(CP_UTF8);
    ExpectRows({
        {"a.mp3", "*.MP3", TRUE},
        {"abcdefg.mp3", "*.MP3", TRUE},
        {"abcdefg.mp4", "*.MP3", FALSE},
        {"abcdefg.np3", "*.MP3", FALSE},
        {"bcdefg.mp3", "*g.mp3", TRUE},
        {"abcdefghij", "*J", TRUE},
        {"abcdefghij", "*I", FALSE},
        {"ABCDEFGH", "*abcdefgh", TRUE}, // suffix and name of 8 bytes
        {"xABCDEFGH", "*abcdefgh", TRUE},
        {"xABCDEFGX", "*abcdefgh", FALSE},
        {"ABCDEFG", "*abcdefgh", FALSE},    // a name shorter than the suffix
        {"XBCDEFGH", "*abcdefgh", FALSE},   // its first byte decides
        {"xABCDEFGHI", "*abcdefghi", TRUE}, // longer than a word
        {"xABCDEFGHX", "*abcdefghi", FALSE},
        {"xXBCDEFGHI", "*abcdefghi", FALSE},
        {"longer name.TxT", "*.txt", TRUE},
        {"longer name.txt", "*", TRUE},
        // '.' is 0x2E and 0x0E differs from it by the case bit alone, as do
        // '[' 0x5B and '{' 0x7B, '@' 0x40 and '`' 0x60: none of them folds.
        {"longer name\x0Etxt", "*.txt", FALSE},
        {"longer name.{x]", "*.[X]", FALSE},
        {"longer name.[x]", "*.[X]", TRUE},
        {"longer name`", "*@", FALSE},
        {"longer name@", "*`", FALSE},
    });
}

TEST(path_match_test, star_dot_star_matches_every_name) {
    CCodePage utf8(CP_UTF8);
    ExpectRows({
        {"README", "*.*", TRUE},
        {"a.b", "*.*", TRUE},
        {".hidden", "*.*", TRUE},
        {"README", "*.mp3; *.*", TRUE},
        // Only the exact pattern: these still need a dot.
        {"README", "?*.*", FALSE},
        {"README", "*.**", FALSE},
    });
}

TEST(path_match_test, question_mark_takes_one_utf8_character) {
    CCodePage utf8(CP_UTF8);
    ExpectRows({
        {"\xE6\x9B\xB2.mp3", "?.mp3", TRUE},     // 曲: three bytes
        {"\xF0\x9F\x8E\xB5.mp3", "?.mp3", TRUE}, // 🎵: four bytes
        {"\xE6\x9B\xB2.mp3", "???.mp3", FALSE},
        {"\xE6\x9B\xB2\xE6\x9B\xB2.mp3", "??.mp3", TRUE},
        {"\xE6\x9B\xB2.mp3", "*\xE6\x9B\xB2*", TRUE},
        {"a\xE6\x9B\xB2", "*\xB2", FALSE}, // no match inside a character
        // A byte that starts no sequence is a character of its own.
        {"\xFF\xFE.mp3", "??.mp3", TRUE},
        {"\xFF\xFE.mp3", "*.MP3", TRUE},
        {"\xE6\x9B.mp3", "??.mp3", TRUE}, // a cut-off sequence: two characters
    });
}

TEST(path_match_test, code_page_932_compares_double_byte_characters_whole) {
    CCodePage sjis(932);
    ExpectRows({
        {"\x95\x5C.txt", "?.txt", TRUE}, // 表 is one character
        {"\x95\x5C.txt", "??.txt", FALSE},
        {"\x83\x41.txt", "*A.txt", FALSE},        // ア: its trail byte 0x41 is no letter A
        {"\x83\x41.txt", "*\x83\x61.txt", FALSE}, // nor does case folding reach into it
        {"\x83\x41.TXT", "*.txt", TRUE},
        {"a\x83\x41", "*\x83\x41", TRUE},
        {"\xB1.txt", "?.txt", TRUE}, // single-byte katakana
    });
}

TEST(path_match_test, single_byte_code_page_takes_every_byte_as_a_character) {
    CCodePage latin(1252);
    ExpectRows({
        {"\xE6\x9B\xB2.mp3", "???.mp3", TRUE},
        {"\xE6\x9B\xB2.mp3", "?.mp3", FALSE},
    });
}

} // namespace
