/*
 * Checks that scans over text move by whole characters of the code page in force: finding the last
 * match, stepping to the next character, choosing the page, and splitting a path at its folder.
 * The scans take no page argument, so the same bytes can give different results, and every test
 * sets a page before it calls them. What the scans are expected to give is counted in bytes, not
 * characters.
 */
#include "platform/system/text/Mbcs.h"
#include "platform/system/text/PathFolder.h"
#include "support/CodePage.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

const unsigned char* Bytes(const char* psz) {
    return reinterpret_cast<const unsigned char*>(psz);
}

// The offset of the last c in text, or -1.
long LastAt(const char* text, unsigned int c) {
    const unsigned char* p = _mbsrchr(Bytes(text), c);
    return p ? static_cast<long>(p - Bytes(text)) : -1;
}

TEST(mbcs_test, last_separator_in_code_page_932) {
    CCodePage sjis(932);
    // 表 is 0x95 0x5C: its second byte is a backslash and must never be taken for one.
    EXPECT_EQ(LastAt("C:\\\x95\x5C", '\\'), 2);
    EXPECT_EQ(LastAt("C:\\\x95\x5C\\lot.exe", '\\'), 5);
    EXPECT_EQ(LastAt("\x95\x5C", '\\'), -1);
    EXPECT_EQ(LastAt("/\x95\x5C/a/\x95\x5C", '/'), 5);
    // A double-byte character is found whole.
    EXPECT_EQ(LastAt("a\x95\x5C"
                     "b\x95\x5C",
                     0x955C),
              4);
    // A lead byte before the terminator stands alone and the scan stops there.
    EXPECT_EQ(LastAt("a\\\x95", '\\'), 1);
    EXPECT_EQ(LastAt("a\\\x95", 0x95), 2);
    // As with strrchr, a search for 0 finds the terminator, here at offset 3.
    EXPECT_EQ(LastAt("abc", 0), 3);
}

TEST(mbcs_test, last_separator_in_utf8_and_single_byte) {
    {
        CCodePage utf8(CP_UTF8);
        // Six bytes of /home/ and three of the first character put the last slash at 9.
        EXPECT_EQ(LastAt("/home/\xE8\xA1\xA8/\xE6\x9B\xB2.mp3", '/'), 9);
        EXPECT_EQ(LastAt("\xE8\xA1\xA8", 0xA8), -1) << "no match inside a character";
        EXPECT_EQ(LastAt("\xFF\xA8", 0xA8), 1) << "a stray byte is a character";
        EXPECT_EQ(LastAt("no separator", '/'), -1);
    }
    {
        CCodePage latin(1252);
        // In a single-byte page 0x5C at offset 4 is a backslash of its own; in 932 the same bytes
        // gave 2.
        EXPECT_EQ(LastAt("C:\\\x95\x5C", '\\'), 4);
    }
}

TEST(mbcs_test, next_character) {
    // A lead byte counts for more than one only when valid bytes follow: in 932, 0x95 0x40 would
    // pair, but 0x3F is below the range of second bytes, so the step is 1.
    struct Row {
        int codepage;
        const char* pszText;
        long nStep;
    } rows[] = {
        {932, "\x95\x5C", 2},
        {932, "\x81\x40", 2},
        {932, "\xE0\x40", 2},
        {932, "\xFC\xFC", 2},
        {932, "\xA0\x40", 1},
        {932, "\xB1\x40", 1},
        {932, "\x95\x3F", 1},
        {932, "\x95", 1},
        {932, "a", 1},
        {CP_UTF8, "a", 1},
        {CP_UTF8, "\xC3\xA9", 2},
        {CP_UTF8, "\xE6\x9B\xB2", 3},
        {CP_UTF8, "\xF0\x9F\x8E\xB5", 4},
        {CP_UTF8, "\xE6\x9B", 1},
        {CP_UTF8, "\xC0\x80", 1},         // overlong
        {CP_UTF8, "\xED\xA0\x80", 1},     // surrogate
        {CP_UTF8, "\xF4\x90\x80\x80", 1}, // past U+10FFFF
        {CP_UTF8, "\x80", 1},
        {1252, "\xE6\x9B\xB2", 1},
    };
    for (const Row& row : rows) {
        CCodePage page(row.codepage);
        EXPECT_EQ(_mbsinc(Bytes(row.pszText)) - Bytes(row.pszText), row.nStep)
            << "code page " << row.codepage << " text "
            << ::testing::PrintToString(std::string(row.pszText));
    }
}

TEST(mbcs_test, code_page_selection) {
    CCodePage keep(CP_UTF8);
    EXPECT_EQ(_setmbcp(932), 0);
    EXPECT_EQ(_getmbcp(), 932);
    EXPECT_EQ(_setmbcp(936), -1) << "a double-byte page we do not read";
    EXPECT_EQ(_getmbcp(), 932) << "a refused page changes nothing";
    EXPECT_EQ(_setmbcp(1252), 0);
    EXPECT_EQ(_getmbcp(), 1252);

    struct Row {
        const char* pszLocale;
        int expected;
    } rows[] = {{"C.UTF-8", CP_UTF8}, {"C", _MB_CP_SBCS}, {"POSIX", _MB_CP_SBCS}};
    // Copied, because the setenv calls below may invalidate the pointer getenv returned.
    std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    for (const Row& row : rows) {
        ::setenv("LC_ALL", row.pszLocale, 1);
        // The page is taken from the locale at this call, so LC_ALL must be set first.
        EXPECT_EQ(_setmbcp(_MB_CP_ANSI), 0);
        EXPECT_EQ(_getmbcp(), row.expected) << row.pszLocale;
    }
    if (saved.empty())
        ::unsetenv("LC_ALL");
    else
        ::setenv("LC_ALL", saved.c_str(), 1);
}

// The folder of a path in both of its forms, in each code page: a name of
// double-byte characters, 表 (0x95 0x5C) among them, is never cut into.
TEST(mbcs_test, folder_of_a_path) {
    // strPart keeps its closing separators, while strFolder drops them unless only the root is
    // left: //a gives // and /.
    struct Row {
        std::string strPath;
        std::string strPart;
        std::string strFolder;
    } rows[] = {
        {"/music/a.mp3", "/music/", "/music"},
        {"/a.mp3", "/", "/"},
        {"/", "/", "/"},
        {"/music/", "/music/", "/music"},
        {"//a", "//", "/"},
        {"a.mp3", "", ""},
        {"", "", ""},
        {"./a", "./", "."},
        {"/\x83\x66\x81\x5B\x83\x5E/\x95\x5C.txt", "/\x83\x66\x81\x5B\x83\x5E/",
         "/\x83\x66\x81\x5B\x83\x5E"},
        {"/m\xC3\xBAsica/\xE8\xA1\xA8", "/m\xC3\xBAsica/", "/m\xC3\xBAsica"},
    };
    // One expectation fits all three pages, since a slash (0x2F) is never the second byte of a 932
    // character.
    for (int codepage : {932, CP_UTF8, _MB_CP_SBCS}) {
        CCodePage scan(codepage);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.strPath + " in " + std::to_string(codepage));
            EXPECT_EQ(FolderPartOf(row.strPath), row.strPart);
            EXPECT_EQ(FolderOf(row.strPath), row.strFolder);
        }
    }
}

} // namespace
