#include "platform/system/Profile.h"
#include "support/TempTree.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

constexpr char SECTION[] = "WindowData";

mode_t PermissionsOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(profile_test, first_write_creates_the_section_with_the_keys_in_order) {
    CTempFolder folder;
    const std::string path = folder.Path();
    mode_t oldMask = ::umask(027);
    const std::pair<const char*, const char*> keys[] = {
        {"ObjectPath", "/home/u/Music"},
        {"SearchSubFolder", "1"},
        {"WildCard", "*.mp3; *.ogg"},
        {"FileAction", "-1"},
        {"AutoAction", "0"},
    };
    for (const auto& [key, value] : keys)
        EXPECT_TRUE(WritePrivateProfileStringA(SECTION, key, value, path.c_str())) << key;
    ::umask(oldMask);

    EXPECT_EQ(folder.Contents(), "[WindowData]\nObjectPath=/home/u/Music\nSearchSubFolder=1\n"
                                 "WildCard=*.mp3; *.ogg\nFileAction=-1\nAutoAction=0\n");
    EXPECT_EQ(PermissionsOf(path), 0640u) << "a new file gets 0666 less the umask";
    for (const auto& [key, value] : keys)
        EXPECT_EQ(GetPrivateProfileStringA(SECTION, key, "?", path.c_str()), value) << key;
}

TEST(profile_test, write_changes_only_what_it_must) {
    struct Row {
        const char* pszName;
        const char* pszBefore;
        const char* pszKey;
        const char* pszValue;
        const char* pszAfter;
    };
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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CTempFolder folder;
        folder.Put(row.pszBefore);
        EXPECT_TRUE(
            WritePrivateProfileStringA(SECTION, row.pszKey, row.pszValue, folder.Path().c_str()));
        EXPECT_EQ(folder.Contents(), row.pszAfter);
        EXPECT_EQ(GetPrivateProfileStringA(SECTION, row.pszKey, "?", folder.Path().c_str()),
                  row.pszValue);
    }
}

TEST(profile_test, reading_ignores_case_and_spaces_around_names_and_values) {
    CTempFolder folder;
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
               "[WindowData]\n"
               "Later=in-a-second-section\n");
    struct Row {
        const char* pszSection;
        const char* pszKey;
        const char* pszDefault;
        const char* pszExpected;
    };
    const Row rows[] = {
        {"WindowData", "ObjectPath", "?", "/music folder"},
        {"windowDATA", "wildcard", "?", "*.mp3; *.ogg"},
        {"WindowData", "Empty", "?", ""},
        {"WindowData", "NoEquals", "?", "?"},
        {"WindowData", "Dup", "?", "first"},
        {"WindowData", "Later", "?", "?"},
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

TEST(profile_test, crlf_file_reads_without_carriage_returns) {
    CTempFolder folder;
    folder.Put("[WindowData]\r\nObjectPath=/a\r\nFileAction=3\r\nEmpty=\r\n");
    const std::string path = folder.Path();
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "?", path.c_str()), "/a");
    EXPECT_EQ(GetPrivateProfileIntA(SECTION, "FileAction", 0, path.c_str()), 3);
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "Empty", "?", path.c_str()), "");
}

TEST(profile_test, integers_are_whole_signed_decimals_or_the_default) {
    struct Row {
        const char* pszValue;
        int nExpected;
    };
    constexpr int DEFLT = 55;
    const Row rows[] = {
        {"-1", -1},
        {"9", 9},
        {"7", 7},
        {" 7 ", 7},
        {"007", 7},
        {"-0", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", DEFLT},
        {"12abc", DEFLT},
        {"abc", DEFLT},
        {"", DEFLT},
        {"- 7", DEFLT},
        {"+7", DEFLT},
        {"0x10", DEFLT},
        {"1.5", DEFLT},
    };
    auto keyOf = [](std::size_t i) { return std::string("K").append(std::to_string(i)); };
    std::string text = "[WindowData]\n";
    for (std::size_t i = 0; i < std::size(rows); ++i)
        text += keyOf(i) + "=" + rows[i].pszValue + "\n";
    CTempFolder folder;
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
    for (int i = 0; value.size() < 100 * 1024; ++i)
        value += "/folder" + std::to_string(i);
    folder.Put("[WindowData]\nObjectPath=/short\nWildCard=*\n");
    ASSERT_TRUE(
        WritePrivateProfileStringA(SECTION, "ObjectPath", value.c_str(), folder.Path().c_str()));
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "", folder.Path().c_str()), value);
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
        EXPECT_EQ(GetPrivateProfileIntA(SECTION, "FileAction", 0, folder.Path().c_str()), 0);
    }
}

TEST(profile_test, file_that_is_missing_or_unreadable_gives_every_default) {
    CTempFolder folder;
    folder.Put("[WindowData]\nObjectPath=/ho", "cut-short.ini");
    folder.Put(std::string("\0\xff[Wind\x01owData]\n\0ObjectPath", 27), "garbage.ini");
    ::mkdir(folder.Path("a-folder.ini").c_str(), 0755);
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
    EXPECT_EQ(GetPrivateProfileStringA(SECTION, "ObjectPath", "dflt", cutShort.c_str()), "/ho");
    EXPECT_EQ(GetPrivateProfileIntA(SECTION, "FileAction", 4, cutShort.c_str()), 4);
}

TEST(profile_test, write_over_a_folder_fails_and_leaves_it) {
    CTempFolder folder;
    const std::string path = folder.Path("a-folder.ini");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    EXPECT_FALSE(WritePrivateProfileStringA(SECTION, "ObjectPath", "/a", path.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a-folder.ini"});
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

TEST(profile_test, replace_keeps_the_file_permissions) {
    CTempFolder folder;
    folder.Put("[WindowData]\nObjectPath=/a\n");
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0604), 0);
    ASSERT_TRUE(WritePrivateProfileStringA(SECTION, "ObjectPath", "/b", folder.Path().c_str()));
    EXPECT_EQ(PermissionsOf(folder.Path()), 0604u);
    EXPECT_EQ(folder.Contents(), "[WindowData]\nObjectPath=/b\n");
}

} // namespace
