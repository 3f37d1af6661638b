/*
 * Runs the profile functions, which read and write INI settings, against real files in temporary
 * folders and compares the bytes that result. A test typically seeds a file with Put, makes the
 * call, then checks Contents for the exact text and Names for anything left beside the file. Where
 * a table's rows write, each row gets a folder of its own, so no row sees what another stored. The
 * process's umask is changed in two tests and put back right after the writes; errno is zeroed
 * before the calls whose error is checked. Rows that need another user depend on running as root,
 * and one test is skipped without it.
 */
#include "platform/system/files/Profile.h"
#include "support/OtherUser.h"
#include "support/TempTree.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The section that the write tests use unless a row names another. Several files spell it
// [windowdata], so those rows also depend on section names being matched without regard to case.
constexpr char SECTION[] = "WindowData";

// Follows links, as stat does, and keeps the permission bits together with the set-id and sticky
// bits, leaving out the file type. A failed stat is recorded but does not stop the test, because
// ASSERT_EQ cannot be used in a function that returns a value; the zeroed struct then yields mode
// 0.
mode_t PermissionsOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(profile_test, first_write_creates_the_section_with_the_keys_in_order) {
    CTempFolder folder;
    const std::string path = folder.Path();
    // The umask belongs to the whole process, so it is restored before the results are checked and
    // later tests do not inherit it. With 027, a new file gets 0666 & ~027 = 0640.
    mode_t oldMask = ::umask(027);
    const std::pair<const char*, const char*> keys[] = {
        {"ObjectPath", "/home/u/Music"},
        {"SearchSubFolder", "1"},
        {"WildCard", "*.mp3; *.ogg"},
        {"FileAction", "-1"},
        {"AutoAction", "0"},
    };
    // These are separate writes: the first makes the file and the section header, and each later
    // one appends below the last key. That is why the expected text has the keys in the order of
    // the calls.
    for (const auto& [key, value] : keys)
        EXPECT_TRUE(WritePrivateProfileStringA(SECTION, key, value, path.c_str())) << key;
    ::umask(oldMask);

    EXPECT_EQ(folder.Contents(), "[WindowData]\nObjectPath=/home/u/Music\nSearchSubFolder=1\n"
                                 "WildCard=*.mp3; *.ogg\nFileAction=-1\nAutoAction=0\n");
    EXPECT_EQ(PermissionsOf(path), 0640u) << "a new file gets 0666 less the umask";
    // Reading with the default "?" tells a missing key from a stored one, since no value in the
    // table is "?".
    for (const auto& [key, value] : keys)
        EXPECT_EQ(GetPrivateProfileStringA(SECTION, key, "?", path.c_str()), value) << key;
}

// Compares the whole file before and after one write, so an unwanted change to a comment, a blank
// line, another section or a line end fails the row even if the value itself reads back.
TEST(profile_test, write_changes_only_what_it_must) {
    struct Row {
        const char* pszName;
        const char* pszBefore;
        const char* pszKey;
        const char* pszValue;
        const char* pszAfter;
    };
    // The two rows with a lone closing CR expect "\r\r\n" after the write. That CR is content, as
    // no LF follows it; ending the line with a bare LF would make it half of a CRLF, and a reader
    // would then drop it. So "ObjectPath=/a\r" gets a full CRLF, while the added lines use the LF
    // seen elsewhere in the file.
    const Row rows[] = {
        {"replaces the value on the key's own line, other sections and comments kept",
         "; "
         "settings\n[Other]\nObjectPath=/elsewhere\n\n[WindowData]\nObjectPath=/old\nWildCard=*\n; "
         "end\n",
         "ObjectPath", "/new",
         "; "
         "settings\n[Other]\nObjectPath=/elsewhere\n\n[WindowData]\nObjectPath=/new\nWildCard=*\n; "
         "end\n"},
        {"keeps the spelling and spacing of a hand-edited line",
         "[windowdata]\n  objectpath = /old  \n", "ObjectPath", "/new",
         "[windowdata]\n  objectpath = /new\n"},
        {"matches a name given with spaces, so no second key line appears",
         "[WindowData]\nwildcard=*\n", " WILDCARD ", "*.txt", "[WindowData]\nwildcard=*.txt\n"},
        {"stores an empty value and keeps the key", "[WindowData]\nWildCard=*\n", "WildCard", "",
         "[WindowData]\nWildCard=\n"},
        {"appends a key after the section's last key, not after its blank lines",
         "[WindowData]\nObjectPath=/a\n\n\n[Other]\nx=1\n", "WildCard", "*.mp3; *.ogg",
         "[WindowData]\nObjectPath=/a\nWildCard=*.mp3; *.ogg\n\n\n[Other]\nx=1\n"},
        {"leaves a comment that ends the section below the new key",
         "[WindowData]\nObjectPath=/a\n; about Other\n[Other]\n", "WildCard", "*",
         "[WindowData]\nObjectPath=/a\nWildCard=*\n; about Other\n[Other]\n"},
        {"does not take a key inside a comment for the key", "[WindowData]\n;WildCard=x\n",
         "WildCard", "*", "[WindowData]\nWildCard=*\n;WildCard=x\n"},
        {"puts the first key of an empty section right below its header",
         "[WindowData]\n\n[Other]\nx=1\n", "WildCard", "*",
         "[WindowData]\nWildCard=*\n\n[Other]\nx=1\n"},
        {"ends an unfinished last line before a key after it", "[WindowData]\nObjectPath=/a",
         "WildCard", "*", "[WindowData]\nObjectPath=/a\nWildCard=*\n"},
        {"appends a missing section at the end, after a blank line", "[Other]\nx=1\n", "WildCard",
         "*", "[Other]\nx=1\n\n[WindowData]\nWildCard=*\n"},
        {"ends an unfinished last line before a section after it", "[Other]\nx=1", "WildCard", "*",
         "[Other]\nx=1\n\n[WindowData]\nWildCard=*\n"},
        {"changes only the first of two sections of one name",
         "[WindowData]\nObjectPath=/a\n[WindowData]\nWildCard=old\n", "WildCard", "new",
         "[WindowData]\nObjectPath=/a\nWildCard=new\n[WindowData]\nWildCard=old\n"},
        {"keeps CRLF line ends when replacing", "[WindowData]\r\nObjectPath=/a\r\nWildCard=*\r\n",
         "ObjectPath", "/b", "[WindowData]\r\nObjectPath=/b\r\nWildCard=*\r\n"},
        {"writes CRLF line ends into a CRLF file",
         "[WindowData]\r\nObjectPath=/a\r\n\r\n[Other]\r\n", "WildCard", "*",
         "[WindowData]\r\nObjectPath=/a\r\nWildCard=*\r\n\r\n[Other]\r\n"},
        {"writes a CRLF section into a CRLF file", "[Other]\r\nx=1\r\n", "WildCard", "*",
         "[Other]\r\nx=1\r\n\r\n[WindowData]\r\nWildCard=*\r\n"},
        {"keeps the closing CR of a file without LF when a section follows", "; note\r", "WildCard",
         "*", "; note\r\r\n\n[WindowData]\nWildCard=*\n"},
        {"keeps the closing CR of the section's last line before a key after it",
         "[WindowData]\nObjectPath=/a\r", "WildCard", "*",
         "[WindowData]\nObjectPath=/a\r\r\nWildCard=*\n"},
        {"finds the section behind a byte order mark and keeps the mark",
         "\xEF\xBB\xBF[WindowData]\nObjectPath=/a\n", "ObjectPath", "/b",
         "\xEF\xBB\xBF[WindowData]\nObjectPath=/b\n"},
        {"keeps a byte order mark when a section is added", "\xEF\xBB\xBF[Other]\nx=1\n",
         "WildCard", "*", "\xEF\xBB\xBF[Other]\nx=1\n\n[WindowData]\nWildCard=*\n"},
        {"quotes a value with outer blanks in place of the old one",
         "[WindowData]\nObjectPath=\" /old \"\n", "ObjectPath", " /tmp/sp ",
         "[WindowData]\nObjectPath=\" /tmp/sp \"\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CTempFolder folder;
        folder.Put(row.pszBefore);
        EXPECT_TRUE(
            WritePrivateProfileStringA(SECTION, row.pszKey, row.pszValue, folder.Path().c_str()));
        EXPECT_EQ(folder.Contents(), row.pszAfter);
        // Reads back with the row's own key, so " WILDCARD " must be matched with its spaces on
        // reading too. In the row with two sections of one name, "new" comes back only if reading
        // stops at the same first section that the write changed.
        EXPECT_EQ(GetPrivateProfileStringA(SECTION, row.pszKey, "?", folder.Path().c_str()),
                  row.pszValue);
    }
}

// A window's close stores its keys in one replacement: the file must end as the
// writes one after another would have left it, a refused entry included.
TEST(profile_test, entries_in_one_write_leave_what_writes_one_by_one_leave) {
    struct Row {
        const char* pszName;
        const char* pszBefore; // null: no file
        std::vector<ProfileEntry> entries;
        // The result for the whole list: FALSE as soon as one entry is refused, even though the
        // entries around it are stored.
        BOOL bStored;
    };
    // In the second row ObjectPath is first appended, quoted for its outer blanks, and then
    // replaced by the last entry, so the file ends as "[WindowData]", "WildCard=*.mp3",
    // "ObjectPath=/last" under an [Other] with x=2, all with CRLF. In the third row FileAction is
    // refused for its line break, yet AutoAction=0 after it must still be stored.
    const Row rows[] = {
        {"a new file",
         nullptr,
         {{"WindowData", "ObjectPath", "/m"},
          {"WindowData", "SearchSubFolder", "1"},
          {"Options", "NoRepeat", "1"}},
         TRUE},
        {"keys replaced in place and appended, a key set twice, others kept",
         "; c\r\n[Other]\r\nx=1\r\n[WindowData]\r\nWildCard=*\r\n",
         {{"WindowData", "ObjectPath", " padded "},
          {"windowdata", "WILDCARD", "*.mp3"},
          {"Other", "x", "2"},
          {"WindowData", "ObjectPath", "/last"}},
         TRUE},
        {"a refused entry between two that are stored",
         "[WindowData]\nObjectPath=/a\n",
         {{"WindowData", "ObjectPath", "/b"},
          {"WindowData", "FileAction", "1\nAutoAction=1"},
          {"WindowData", "AutoAction", "0"}},
         FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        // One folder takes the list in a single call and the other takes it entry by entry. The
        // second serves as the expected result, so the table needs no text for the file
        // afterwards.
        CTempFolder together, oneByOne;
        if (row.pszBefore) {
            together.Put(row.pszBefore);
            oneByOne.Put(row.pszBefore);
        }
        // Combined with &=, one FALSE stays through later successes, while every write is still
        // made. A short-circuiting && would skip the entries after a refused one and leave a
        // different file to compare with.
        BOOL bOneByOne = TRUE;
        for (const ProfileEntry& entry : row.entries)
            bOneByOne &= WritePrivateProfileStringA(entry.section.c_str(), entry.key.c_str(),
                                                    entry.value.c_str(), oneByOne.Path().c_str());
        // Checks the reference writes against the table first; otherwise both ways could be wrong
        // alike and still agree with each other.
        EXPECT_EQ(bOneByOne, row.bStored);
        EXPECT_EQ(WritePrivateProfileEntries(row.entries, together.Path().c_str()), row.bStored);
        EXPECT_EQ(together.Contents(), oneByOne.Contents());
        EXPECT_EQ(together.Names(), std::set<std::string>{"velbrina.ini"});
    }
}

TEST(profile_test, reading_ignores_case_and_spaces_around_names_and_values) {
    CTempFolder folder;
    // Most lines are traps for one of the rows below: ObjectPath stands in a comment and ahead of
    // any section, WildCard also in [Other], and Later only in a second [WindowData]. A reader
    // that ignored comments or section limits would return one of these values, each of which
    // names the place it came from.
    folder.Put("; ObjectPath=/in-a-comment\n"
               "ObjectPath=/before-any-section\n"
               "[Other]\n"
               "WildCard=/other-section\n"
               "  [ windowdata ]  \n"
               "OBJECTPATH   =   /music folder  \n"
               "\tWildCard\t=\t*.mp3; *.ogg\t\n"
               "Empty=\n"
               "NoEquals\n"
               "Dup=first\n"
               "Dup=second\n"
               "Quoted=\"/tmp/q\"\n"
               "QuotedBlanks = \" a b \" \n"
               "OneQuote=\"/tmp/q\n"
               "[WindowData]\n"
               "Later=in-a-second-section\n");
    struct Row {
        const char* pszSection;
        const char* pszKey;
        // May be null, in which case a missing key reads as an empty string.
        const char* pszDefault;
        const char* pszExpected;
    };
    // "Empty=" is a key with an empty value and gives "", whereas "NoEquals" is no key at all and
    // gives the default. For QuotedBlanks the blanks outside the quotes go first and then one pair
    // of quotes, which leaves " a b " with its inner blanks. OneQuote has no closing quote, so its
    // opening one is kept as part of the value.
    const Row rows[] = {
        {"WindowData", "ObjectPath", "?", "/music folder"},
        {"windowDATA", "wildcard", "?", "*.mp3; *.ogg"},
        {"WindowData", "Empty", "?", ""},
        {"WindowData", "NoEquals", "?", "?"},
        {"WindowData", "Dup", "?", "first"},
        {"WindowData", "Later", "?", "?"},
        {"WindowData", "Quoted", "?", "/tmp/q"},
        {"WindowData", "QuotedBlanks", "?", " a b "},
        {"WindowData", "OneQuote", "?", "\"/tmp/q"},
        {"WindowData", "Missing", nullptr, ""},
        {"Other", "WildCard", "?", "/other-section"},
        {"Other", "ObjectPath", "?", "?"},
        {"Missing", "ObjectPath", "?", "?"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetPrivateProfileStringA(row.pszSection, row.pszKey, row.pszDefault,
                                           folder.Path().c_str()),
                  row.pszExpected)
            << row.pszSection << "/" << row.pszKey;
}

// A folder name may begin or end with a blank, or be enclosed in quotes;
// stored raw, it would come back trimmed or unquoted, and the next run would
// show another folder.
TEST(profile_test, every_value_reads_back_exactly_as_written) {
    struct Row {
        const char* pszValue;
        const char* pszLine;
    };
    // Reading trims outer blanks and then removes one enclosing pair of quotes, so a value that
    // would lose something this way is stored inside an extra pair. "/tmp/q" with its own quotes
    // is therefore written with two on each side, and one pair comes off again. A single quote
    // character is no pair, and a "b" c does not begin with a quote, so both are stored bare.
    const Row rows[] = {
        {" /tmp/sp ", "ObjectPath=\" /tmp/sp \""},
        {"  /lead", "ObjectPath=\"  /lead\""},
        {"/trail\t", "ObjectPath=\"/trail\t\""},
        {"\"/tmp/q\"", "ObjectPath=\"\"/tmp/q\"\""},
        {"\"", "ObjectPath=\""},
        {"a \"b\" c", "ObjectPath=a \"b\" c"},
        {"/no blanks", "ObjectPath=/no blanks"},
        {"", "ObjectPath="},
    };
    for (const Row& row : rows) {
        // The brackets make leading and trailing blanks visible in a failure message.
        SCOPED_TRACE(std::string("value [") + row.pszValue + "]");
        CTempFolder folder;
        const std::string path = folder.Path();
        // Written twice, as two closes of the window do: nothing may pile up.
        for (int nWrite = 0; nWrite < 2; ++nWrite)
            ASSERT_TRUE(
                WritePrivateProfileStringA(SECTION, "ObjectPath", row.pszValue, path.c_str()));
        // The second write must find the line of the first and replace its value. A second
        // ObjectPath line, or another pair of quotes around the value, would show here.
        EXPECT_EQ(folder.Contents(), std::string("[WindowData]\n") + row.pszLine + "\n");
        EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "?", path.c_str()), row.pszValue);
    }
}

TEST(profile_test, byte_order_mark_is_no_part_of_the_first_line) {
    CTempFolder folder;
    // The mark sits directly before the header, so a reader that kept it would not recognise
    // "[WindowData]" and would return the defaults. In the literal, the hex escape \xBF ends at
    // the bracket, which is no hex digit.
    folder.Put("\xEF\xBB\xBF[WindowData]\nObjectPath=/a\nFileAction=3\n");
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "?", folder.Path().c_str()), "/a");
    EXPECT_EQ(GetPrivateProfileIntA(SECTION, "FileAction", 0, folder.Path().c_str()), 3);
}

TEST(profile_test, crlf_file_reads_without_carriage_returns) {
    CTempFolder folder;
    // "Empty=\r\n" is the sharpest case: a CR left on the line would turn an empty value into a
    // value of one character.
    folder.Put("[WindowData]\r\nObjectPath=/a\r\nFileAction=3\r\nEmpty=\r\n");
    const std::string path = folder.Path();
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "?", path.c_str()), "/a");
    EXPECT_EQ(GetPrivateProfileIntA(SECTION, "FileAction", 0, path.c_str()), 3);
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "Empty", "?", path.c_str()), "");
}

// As the first platform reads them: what a hand-edited file holds beyond the
// digits is not part of the number.
TEST(profile_test, integers_are_the_digits_after_blanks_and_a_sign) {
    struct Row {
        const char* pszValue;
        int nExpected;
    };
    // No row expects 55, so this result can only mean that the default was returned.
    constexpr int DEFLT = 55;
    // Parsing skips blanks, takes at most one sign and then reads digits up to the first other
    // character: "12 34" gives 12, and "- 7" gives 0 because a blank follows the sign. Quotes come
    // off before that, so "  -4" in quotes gives -4. Text without digits is 0, not the default;
    // only an empty or missing value gives DEFLT. Too large a number wraps to 32 bits: 4294967297
    // is 2^32 + 1 and gives 1.
    const Row rows[] = {
        {"-1", -1},
        {"9", 9},
        {" 7 ", 7},
        {"007", 7},
        {"-0", 0},
        {"+2", 2},
        {"3abc", 3},
        {"12 34", 12},
        {"1.5", 1},
        {"\"  -4\"", -4},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"4294967297", 1},
        {"abc", 0},
        {"- 7", 0},
        {"+-7", 0},
        {"0x10", 0},
        {"-", 0},
        {"", DEFLT},
    };
    // Gives each row a key by its index, K0, K1 and so on, so that all the values can stand in one
    // file and still be asked for singly.
    auto keyOf = [](std::size_t i) { return std::string("K").append(std::to_string(i)); };
    std::string text = "[WindowData]\n";
    for (std::size_t i = 0; i < std::size(rows); ++i)
        text += keyOf(i) + "=" + rows[i].pszValue + "\n";
    CTempFolder folder;
    // The text is put in place directly and not through WritePrivateProfileStringA, which would
    // quote a value such as " 7 " and so hide how a hand-edited line is read.
    folder.Put(text);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(GetPrivateProfileIntA(SECTION, keyOf(i).c_str(), DEFLT, folder.Path().c_str()),
                  rows[i].nExpected)
            << "value \"" << rows[i].pszValue << "\"";
    EXPECT_EQ(GetPrivateProfileIntA(SECTION, "Missing", DEFLT, folder.Path().c_str()), DEFLT);
}

TEST(profile_test, hundred_kilobyte_value_reads_back_whole) {
    CTempFolder folder;
    std::string value;
    // Counting folder names makes each stretch of the value different, so a piece that was lost,
    // repeated or swapped would break the comparison. The loop stops once at least 102400 bytes
    // are reached.
    for (int i = 0; value.size() < 100 * 1024; ++i)
        value += "/folder" + std::to_string(i);
    folder.Put("[WindowData]\nObjectPath=/short\nWildCard=*\n");
    ASSERT_TRUE(
        WritePrivateProfileStringA(SECTION, "ObjectPath", value.c_str(), folder.Path().c_str()));
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "", folder.Path().c_str()), value);
    // WildCard stands after the long line, so this shows that the text behind the replaced value
    // was kept whole.
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "WildCard", "", folder.Path().c_str()), "*");
}

// A folder name may hold a line break on this system; stored raw, it would
// become a key of its own. Such a write is refused and the file stays as it was.
TEST(profile_test, entry_that_would_add_lines_or_keys_is_refused) {
    struct Row {
        const char* pszSection;
        const char* pszKey;
        const char* pszValue;
    };
    // Each row holds a character that would change the file's structure if stored raw:
    // "/b\nFileAction=6" would add a key line, "File=Action" would be split at its first equals
    // sign, "[FileAction]" would start a line like a header, and "Window]Data" would close its
    // header early. A lone CR is refused just as LF is.
    const Row rows[] = {
        {"WindowData", "ObjectPath", "/b\nFileAction=6"},
        {"WindowData", "ObjectPath", "/b\rFileAction=6"},
        {"WindowData", "ObjectPath", "/b\r\n[Other]"},
        {"WindowData", "File\nAction", "6"},
        {"WindowData", "FileAction=6\nx", "1"},
        {"WindowData", "File=Action", "6"},
        {"WindowData", "[FileAction]", "6"},
        {"Window]Data", "FileAction", "6"},
        {"Window\nData", "FileAction", "6"},
    };
    const std::string before = "[WindowData]\nObjectPath=/a\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pszSection) + "/" + row.pszKey + "=" + row.pszValue);
        CTempFolder folder;
        folder.Put(before);
        EXPECT_FALSE(WritePrivateProfileStringA(row.pszSection, row.pszKey, row.pszValue,
                                                folder.Path().c_str()));
        EXPECT_EQ(folder.Contents(), before);
        // Asks for the key that several rows try to bring in through a line break; 0 is the
        // default here, so any other number means that it became readable.
        EXPECT_EQ(GetPrivateProfileIntA(SECTION, "FileAction", 0, folder.Path().c_str()), 0);
    }
}

TEST(profile_test, file_that_is_missing_or_unreadable_gives_every_default) {
    CTempFolder folder;
    folder.Put("[WindowData]\nObjectPath=/ho", "cut-short.ini");
    // The length is given because the text holds NUL bytes; without it the string would end at the
    // first one and the file would be empty. The 27 bytes are 16 up to and including the line
    // break, then one NUL and the ten letters of ObjectPath.
    folder.Put(std::string("\0\xff[Wind\x01owData]\n\0ObjectPath", 27), "garbage.ini");
    ::mkdir(folder.Path("a-folder.ini").c_str(), 0755);
    // These fail at different stages: the first two paths cannot be opened, a folder holds no text
    // to read, and garbage.ini can be read but has neither the section nor a key with an equals
    // sign.
    const std::string paths[] = {folder.Path("missing.ini"), folder.Path("no-folder/velbrina.ini"),
                                 folder.Path("a-folder.ini"), folder.Path("garbage.ini")};
    for (const std::string& path : paths) {
        EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "dflt", path.c_str()), "dflt")
            << path;
        EXPECT_EQ(GetPrivateProfileIntA(SECTION, "FileAction", 4, path.c_str()), 4) << path;
    }
    EXPECT_EQ(folder.Names().count("missing.ini"), 0u) << "reading must not create the file";

    // A file cut short still gives what it holds.
    const std::string cutShort = folder.Path("cut-short.ini");
    // The last line has no line end and its value stops short, but it still counts as a key line,
    // so "/ho" is returned and not the default.
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "dflt", cutShort.c_str()), "/ho");
    EXPECT_EQ(GetPrivateProfileIntA(SECTION, "FileAction", 4, cutShort.c_str()), 4);
}

TEST(profile_test, write_over_a_folder_fails_and_leaves_it) {
    CTempFolder folder;
    const std::string path = folder.Path("a-folder.ini");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    EXPECT_FALSE(WritePrivateProfileStringA(SECTION, "ObjectPath", "/a", path.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The comparison is with the whole set of names, so a temporary made before the write failed
    // must have been removed as well.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a-folder.ini"});
}

// A FIFO named as the settings file used to hold the reader's open until a
// writer came, and the window never showed.
TEST(profile_test, fifo_in_the_file_s_place_is_neither_waited_on_nor_replaced) {
    CTempFolder folder;
    const std::string path = folder.Path();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Nothing ever opens the other end of this FIFO, so an open that waits for a writer would hang
    // the test here instead of failing it.
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "dflt", path.c_str()), "dflt");
    EXPECT_EQ(GetPrivateProfileIntA(SECTION, "FileAction", 4, path.c_str()), 4);
    EXPECT_FALSE(WritePrivateProfileStringA(SECTION, "ObjectPath", "/a", path.c_str()));
    struct stat status {};
    // Uses lstat to look at the entry under this name itself; a write that renamed a regular file
    // into its place would fail the S_ISFIFO check.
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"velbrina.ini"});
}

// Running as root, a folder's mode does not stop a write; a path that passes
// through a regular file names a folder that cannot hold files for anyone.
TEST(profile_test, write_where_no_file_can_be_made_fails) {
    CTempFolder folder;
    folder.Put("not a folder", "plain-file");
    const std::string path = folder.Path("plain-file") + "/velbrina.ini";
    EXPECT_FALSE(WritePrivateProfileStringA(SECTION, "ObjectPath", "/a", path.c_str()));
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "dflt", path.c_str()), "dflt");
}

// The write of a process of the user "nobody" when this one is root, since
// root may write any file; a write of this process otherwise. The result comes
// back with errno in the child's exit status.
std::pair<BOOL, int> WriteAsUser(const char* pszValue, const std::string& path) {
    // Forks because a process that has given up root cannot take it back; the parent keeps its
    // rights for the remaining rows and for clearing up.
    pid_t pid = ::fork();
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffers copied from the parent. Exit code 0 means written, and a failure is 1 + errno capped
    // at 200, so codes run from 1 to 201 and never meet 255, which is kept for failing to change
    // user.
    if (pid == 0) {
        // The group has to be changed first: once setuid has dropped root, setgid to another group
        // is no longer permitted.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(255);
        errno = 0;
        BOOL bWritten = WritePrivateProfileStringA(SECTION, "ObjectPath", pszValue, path.c_str());
        ::_exit(bWritten ? 0 : 1 + std::min(errno, 200));
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 255) << "no writer as another user";
    int nCode = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    // Undoes the child's coding: exit code 14 stands for a refused write with errno 13. A child
    // that did not exit normally was given 255 above, so it counts as a failed write.
    return {nCode == 0 ? TRUE : FALSE, nCode == 0 ? 0 : nCode - 1};
}

// A user who makes the file read-only freezes the settings: the rename that
// replaces the file needs only the folder's permission, so it must not be made.
TEST(profile_test, file_the_writer_may_not_write_keeps_its_values) {
    struct Row {
        const char* pszName;
        mode_t mode;
        bool bOwn;
        BOOL bWritten;
        int nErrno;
    };
    // bOwn: the writer is this process, root or not, and the file its own:
    // read-only is the file's mode, which root's access passes over.
    const Row rows[] = {
        {"read-only file", 0444, false, FALSE, EACCES},
        {"the writer's own read-only file", 0444, true, FALSE, EACCES},
        {"writable file", 0644, false, TRUE, 0},
    };
    const std::string before = "[WindowData]\nObjectPath=/frozen\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CTempFolder folder;
        folder.Put(before);
        const std::string path = folder.Path();
        ASSERT_EQ(::chmod(path.c_str(), row.mode), 0);
        // Opens the folder to everyone, so that another user could make a temporary and rename it
        // there. A refusal then has to come from the mode of the file and not from the folder.
        ASSERT_EQ(::chmod(std::filesystem::path(path).parent_path().c_str(), 0777), 0);
        // As root, the file is handed to the user the child will become. Without this the 0644 row
        // would fail, since only the owner may write with that mode.
        if (::geteuid() == 0 && !row.bOwn) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        }
        std::pair<BOOL, int> written;
        if (row.bOwn) {
            errno = 0;
            written.first = WritePrivateProfileStringA(SECTION, "ObjectPath", "/new", path.c_str());
            // errno is taken only after a failure, because a call that succeeds may still leave a
            // value in it.
            written.second = written.first ? 0 : errno;
        } else {
            written = WriteAsUser("/new", path);
        }
        EXPECT_EQ(written, std::make_pair(row.bWritten, row.nErrno));
        EXPECT_EQ(folder.Contents(), row.bWritten ? "[WindowData]\nObjectPath=/new\n" : before);
        EXPECT_EQ(PermissionsOf(path), row.mode);
        EXPECT_EQ(folder.Names(), std::set<std::string>{"velbrina.ini"});
    }
}

// Dotfiles set-ups keep the real file elsewhere and link to it: the write goes
// to the file at the end of the links, and the link stays a link.
TEST(profile_test, symbolic_link_is_written_through) {
    struct Row {
        const char* pszName;
        std::vector<std::pair<std::string, std::string>> links; // name in the folder, its target
        const char* pszTarget;                                  // below the folder
        bool bTargetExists;
    };
    // A target starting with "@/" is made into a path below the temporary folder; the others are
    // stored as they stand and resolve from the folder that holds the link. In the last row the
    // link dangles, and the write has to create real/new.ini instead of replacing the link.
    const Row rows[] = {
        {"absolute link", {{"velbrina.ini", "@/real/velbrina.ini"}}, "real/velbrina.ini", true},
        {"relative link", {{"velbrina.ini", "real/velbrina.ini"}}, "real/velbrina.ini", true},
        {"link to a link",
         {{"velbrina.ini", "second.ini"}, {"second.ini", "real/velbrina.ini"}},
         "real/velbrina.ini",
         true},
        {"link to a missing file", {{"velbrina.ini", "real/new.ini"}}, "real/new.ini", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CTempFolder folder;
        ASSERT_EQ(::mkdir(folder.Path("real").c_str(), 0755), 0);
        if (row.bTargetExists)
            folder.Put("[WindowData]\nObjectPath=/old\nWildCard=*\n", row.pszTarget);
        // Collects what the folder may hold afterwards: the subfolder and the links, nothing else.
        std::set<std::string> names{"real"};
        for (const auto& [name, target] : row.links) {
            // substr(2) drops the "@/", so "@/real/velbrina.ini" becomes
            // folder.Path("real/velbrina.ini"). In the row with two links the first is made before
            // second.ini exists, which works because symlink does not look at its target.
            std::string linked = target[0] == '@' ? folder.Path(target.substr(2)) : target;
            ASSERT_EQ(::symlink(linked.c_str(), folder.Path(name).c_str()), 0);
            names.insert(name);
        }
        const std::string path = folder.Path();
        ASSERT_TRUE(WritePrivateProfileStringA(SECTION, "ObjectPath", "/new", path.c_str()));
        for (const auto& [name, target] : row.links)
            EXPECT_TRUE(std::filesystem::is_symlink(folder.Path(name))) << name;
        EXPECT_EQ(folder.Contents(row.pszTarget),
                  row.bTargetExists ? "[WindowData]\nObjectPath=/new\nWildCard=*\n"
                                    : "[WindowData]\nObjectPath=/new\n");
        EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "?", path.c_str()), "/new");
        EXPECT_EQ(folder.Names(), names) << "no temporary left beside the link";
        // directory_iterator leaves out "." and "..", so a count of 1 is the target file alone.
        std::size_t nInReal = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(folder.Path("real")))
            ++nInReal;
        EXPECT_EQ(nInReal, 1u) << "no temporary left beside the target";
    }
}

// A link in a folder that others may write into could be another user's,
// planted to send the settings into a file of this user's (a copy of the
// program in a shared folder): written through only where it is the user's
// own, or lies in a folder that nobody else may write into.
TEST(profile_test, a_link_that_another_user_could_have_planted_is_not_written_through) {
    struct Row {
        const char* pszName;
        mode_t folderMode; // of the folder holding the links
        bool bTheirFolder; // that folder is the other user's
        // The links from velbrina.ini on, each with whether the other user
        // makes it; the last leads to the user's file "target".
        std::vector<std::pair<std::string, bool>> links;
        // True only if every link on the way may be followed. The row with two links is refused
        // although velbrina.ini is the user's own, because second.ini behind it is not and the
        // folder is open to all.
        bool bFollowed;
    } rows[] = {
        {"another user's link in a sticky folder open to all",
         01777,
         false,
         {{"velbrina.ini", true}},
         false},
        {"another user's link in a folder open to all",
         0777,
         false,
         {{"velbrina.ini", true}},
         false},
        {"another user's link in their own folder", 0755, true, {{"velbrina.ini", true}}, false},
        {"the user's own link to another user's link",
         01777,
         false,
         {{"velbrina.ini", false}, {"second.ini", true}},
         false},
        {"the user's own link in a sticky folder open to all",
         01777,
         false,
         {{"velbrina.ini", false}},
         true},
        {"another user's link in a folder only the user may write",
         0755,
         false,
         {{"velbrina.ini", true}},
         true},
    };
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    const std::string before = "export PATH\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        // The target lies in a folder apart from the links, so only the mode and owner of the
        // shared folder differ between the rows.
        CTempFolder home;
        home.Put(before, "target");
        CTempFolder shared;
        shared.OpenToAll();
        // chmod is not subject to the umask, so the folder gets exactly the row's mode, the sticky
        // bit of 01777 included.
        ASSERT_EQ(::chmod(shared.Root().c_str(), row.folderMode), 0);
        if (row.bTheirFolder) {
            ASSERT_EQ(::chown(shared.Root().c_str(), OTHER_UID, OTHER_GID), 0);
        }
        std::set<std::string> names;
        // Each link leads to the next one in the row, and the last leads to "target". With two
        // links, velbrina.ini points to second.ini and second.ini to the file in home.
        for (std::size_t i = 0; i < row.links.size(); ++i) {
            const auto& [name, bTheirs] = row.links[i];
            const std::string link = shared.Path(name);
            const std::string target = i + 1 < row.links.size()
                                           ? shared.Path(row.links[i + 1].first)
                                           : home.Path("target");
            // Made by the other user; where that user may not write, made
            // for them.
            if (bTheirs && (row.bTheirFolder || (row.folderMode & S_IWOTH) != 0)) {
                // Made in the other user's name, the link belongs to that user from the start, as
                // one they really placed there would.
                ASSERT_EQ(AsOtherUser([&] { return ::symlink(target.c_str(), link.c_str()) == 0; }),
                          0);
            } else {
                ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
                if (bTheirs) {
                    // lchown changes the owner of the link itself. chown would follow it and give
                    // away the target, which has to stay the user's own file.
                    ASSERT_EQ(::lchown(link.c_str(), OTHER_UID, OTHER_GID), 0);
                }
            }
            names.insert(name);
        }
        const std::string path = shared.Path();
        errno = 0;
        const BOOL bWritten =
            WritePrivateProfileStringA(SECTION, "ObjectPath", "/new", path.c_str());
        EXPECT_EQ(bWritten, row.bFollowed ? TRUE : FALSE);
        // EPERM marks the refusal to follow the link and sets it apart from the EACCES that a
        // read-only file gives.
        if (!row.bFollowed) {
            EXPECT_EQ(errno, EPERM);
        }
        // The target has no section, so a followed write adds one at the end after a blank line; a
        // refused one leaves the text as it was.
        EXPECT_EQ(home.Contents("target"),
                  row.bFollowed ? before + "\n[WindowData]\nObjectPath=/new\n" : before);
        EXPECT_EQ(shared.Names(), names) << "the links stay, and nothing is left beside them";
        EXPECT_TRUE(std::filesystem::is_symlink(path));
    }
}

// What a write killed before its rename leaves: the temporary, whole.
TEST(profile_test, next_write_takes_away_a_killed_writers_temporary) {
    struct Row {
        const char* pszName;
        bool bFileExists;
        const char* pszAfter;
        mode_t mode;
    };
    // The modes tell where the permissions come from. Under the umask 027, an existing file must
    // keep 0604, which the mask would have cut to 0600, while a first write gets 0640. Neither is
    // the 0600 of the leftover. In the second row the leftover's WildCard must not turn up either,
    // which shows that its text is not taken over.
    const Row rows[] = {
        {"beside the file", true, "[WindowData]\nObjectPath=/b\nWildCard=*\n", 0604},
        {"of a first write", false, "[WindowData]\nObjectPath=/b\n", 0640},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CTempFolder folder;
        if (row.bFileExists) {
            folder.Put("[WindowData]\nObjectPath=/a\nWildCard=*\n");
            ASSERT_EQ(::chmod(folder.Path().c_str(), row.mode), 0);
        }
        // The leftover has to bear the very name that the writer gives its temporary. Under
        // another name it would stay in the folder and fail the check of Names below.
        folder.Put("[WindowData]\nObjectPath=/killed\nWildCard=*\n", "velbrina.ini.tmp");
        ASSERT_EQ(::chmod(folder.Path("velbrina.ini.tmp").c_str(), 0600), 0);
        mode_t oldMask = ::umask(027);
        EXPECT_TRUE(WritePrivateProfileStringA(SECTION, "ObjectPath", "/b", folder.Path().c_str()));
        ::umask(oldMask);
        EXPECT_EQ(folder.Contents(), row.pszAfter);
        EXPECT_EQ(PermissionsOf(folder.Path()), row.mode);
        EXPECT_EQ(folder.Names(), std::set<std::string>{"velbrina.ini"});
    }
}

TEST(profile_test, replace_keeps_the_file_permissions) {
    CTempFolder folder;
    folder.Put("[WindowData]\nObjectPath=/a\n");
    // 0604 is a mode that a newly made file would not get under a common umask: 022, for example,
    // gives 0644. Finding it after the write shows that it was carried over from the old file.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0604), 0);
    ASSERT_TRUE(WritePrivateProfileStringA(SECTION, "ObjectPath", "/b", folder.Path().c_str()));
    EXPECT_EQ(PermissionsOf(folder.Path()), 0604u);
    EXPECT_EQ(folder.Contents(), "[WindowData]\nObjectPath=/b\n");
}

} // namespace
