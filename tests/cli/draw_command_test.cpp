// velbrina-draw as scripts see it: the exact file drawn, the texts, the exit
// status, and Ctrl-C. Each row runs the real program on a real tree.
#include "draw_run.h"
#include "res/Version.h"
#include "support/DeepTree.h"
#include "support/TempTree.h"

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// One run of the program and what it must give. Rows are brace-initialised in member order, so a
// new member belongs at the end, with a default, or the rows below stop meaning what they say.
struct DrawCase {
    const char* pszName;
    std::vector<std::string> args; // "{T}" stands for the tree's root
    // Exit status, stdout, stderr, in that order. The texts hold # where the elapsed milliseconds
    // stand, since that number differs from run to run.
    DrawOutcome expected;          // "{T}" as in args
    // Most rows leave this out and run with the default setting; the helpers below each build one
    // that departs from it.
    DrawSetting setting = {};
};

// Takes the text by value, so the row it came from keeps its "{T}". A text without the mark, such
// as a path built from the deep tree, comes back unchanged.
std::string WithRoot(std::string text, const std::string& root) {
    // Each round searches from the start again and replaces one mark, 3 characters long, until
    // none is left. The root itself must not contain "{T}", or the loop would not end.
    for (std::size_t at; (at = text.find("{T}")) != std::string::npos;)
        text.replace(at, 3, root);
    return text;
}

// Each folder holds at most one matching file, so the walk's order, and with it
// every pick, is the same whatever order the file system lists entries in:
// music/1.mp3, then music/sub/2.mp3, then music/sub/deeper/3.mp3.
class DrawCommandTest : public ::testing::Test {
  protected:
    // Runs before each test on a new fixture, so links, folders and history files that one test
    // adds are not there for the next. That is why "{T}/none" can be a missing folder in several
    // tests and a real one in another.
    void SetUp() override {
        // Three files match *.mp3, one per level; cover.jpg and notes.txt are there to be passed
        // over, so a count of 3 also shows that the wildcard was applied.
        m_tree.Files({"music/1.mp3", "music/cover.jpg", "music/sub/2.mp3", "music/sub/deeper/3.mp3",
                      "music/sub/deeper/notes.txt"});
        // A folder whose name matches *.mp3. It is empty, so it serves twice: as an entry that
        // must not be counted, and as a FOLDER in which nothing is found.
        m_tree.Folder("music/sub/deeper/album.mp3");
        // A lone E9 byte followed by a dot is not valid UTF-8. The dot also ends the hex escape,
        // which would otherwise take in further hex digits.
        m_tree.File("odd/caf\xE9.mp3");
        m_tree.Files({"guarded/1.mp3", "guarded/closed/2.mp3"});
        // The lock has to follow this call and the creation of the files inside: opening the tree
        // afterwards could undo it, and a locked folder could not be filled by an ordinary user.
        m_tree.OpenToAll();
        m_tree.Lock("guarded/closed");
        // Walked breadth first, two matches come before stop-here and one lies below it. An
        // interrupt at stop-here therefore leaves 2 found, while a walk that goes on finds 3.
        // 3.txt does not match *.mp3.
        m_tree.Files({"halt/1.mp3", "halt/sub/2.mp3", "halt/sub/stop-here/3.txt",
                      "halt/sub/stop-here/below/4.mp3"});
        // The only match lies below stop-here, so an interrupt there leaves nothing found.
        m_tree.File("early/stop-here/below/4.mp3");
    }

    // strLocale: every row runs in that locale.
    void Check(const std::vector<DrawCase>& cases, const std::string& strLocale = "") {
        // Copies the row, because its locale may be changed below while the table is const.
        for (DrawCase row : cases) {
            // Names the row in a failure message; all rows fail at the same line otherwise.
            SCOPED_TRACE(row.pszName);
            // A locale given for the whole table replaces the one a row may have set itself, so
            // tables whose rows choose their own locale pass none.
            if (!strLocale.empty())
                row.setting.strLocale = strLocale;
            // The root is known only at run time, so the marks are filled in here, just before the
            // run.
            std::vector<std::string> args;
            for (const std::string& arg : row.args)
                args.push_back(WithRoot(arg, m_tree.Root()));
            // Both output texts need the root too: drawn paths go to stdout, and error messages on
            // stderr quote the folder.
            DrawOutcome expected{row.expected.nStatus, WithRoot(row.expected.strOut, m_tree.Root()),
                                 WithRoot(row.expected.strErr, m_tree.Root())};
            // An expectation, not an assertion: a row that fails does not keep the later ones from
            // running.
            EXPECT_TRUE(DrawGives(args, expected, row.setting));
        }
    }

    // Owned by the fixture, so each test has a tree of its own.
    CTempTree m_tree;
};

// For the rows on folders that may not be read. Root is not held back by permission bits, so with
// root's rights guarded/closed would be listed and those rows would fail.
DrawSetting AsNobody() {
    DrawSetting setting;
    setting.bUnprivileged = true;
    return setting;
}

// Used with /dev/full, a Linux device on which writes fail with "No space left on device". What
// the program writes then goes there, so those rows expect an empty stdout text.
DrawSetting StdoutTo(const char* pszPath) {
    DrawSetting setting;
    setting.strStdoutPath = pszPath;
    return setting;
}

// For rows that each need a locale of their own; a table that runs in one locale hands it to Check
// instead.
DrawSetting InLocale(const char* pszLocale) {
    DrawSetting setting;
    setting.strLocale = pszLocale;
    return setting;
}

// pszFolder is a bare folder name such as "stop-here", not a path under "{T}". With the defaults
// the program gets one SIGINT there; bIgnored is for a program started with SIGINT ignored.
DrawSetting CtrlCAt(const char* pszFolder, int nInterrupts = 1, bool bIgnored = false) {
    DrawSetting setting;
    setting.strInterruptAt = pszFolder;
    setting.nInterrupts = nInterrupts;
    setting.bIgnoreInterrupt = bIgnored;
    return setting;
}

// The number counts the files that match, not those drawn: one path on stdout goes with COMPLETE_3
// when three files matched. The text is Japanese, as in the default locale of the tests.
const char COMPLETE_1[] = "1のファイルを発見、処理時間#ミリ秒。全ファイルを検索完了しました。\n";
const char COMPLETE_3[] = "3のファイルを発見、処理時間#ミリ秒。全ファイルを検索完了しました。\n";
// Two lines, the not-found text first and then the usual status line with a count of 0.
const char NOTHING_FOUND[] = "ファイルが見つかりません。\n"
                             "0のファイルを発見、処理時間#ミリ秒。全ファイルを検索完了しました。\n";

TEST_F(DrawCommandTest, draws_the_file_at_the_picked_index_of_the_walk) {
    const std::vector<std::string> all = {"--subfolders", "--wildcard", "*.mp3"};
    // Puts the options that differ after the common ones, with the folder last. It works on a
    // copy, so one row's options do not leak into the next.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = all;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // Where only one file can match, 0.99 still gives index 0, and the status line's count of 1 is
    // what shows that no folder or deeper file was taken in. The rows with 1 and 8 listing threads
    // repeat picks made above: the thread count must not change the order of the walk.
    Check({
        {"fraction 0: the first file",
         with({"--fraction", "0", "{T}/music"}),
         {0, "{T}/music/1.mp3\n", COMPLETE_3}},
        {"fraction 0.5: index 1",
         with({"--fraction", "0.5", "{T}/music"}),
         {0, "{T}/music/sub/2.mp3\n", COMPLETE_3}},
        {"fraction just below 1: the last file",
         with({"--fraction", "0.9999999999", "{T}/music"}),
         {0, "{T}/music/sub/deeper/3.mp3\n", COMPLETE_3}},
        // MT19937's first fraction: 0.0763 for seed 7, 0.5488 for 0, 0.8147
        // for 5489, 0.0976 for 4294967295.
        {"seed 7", with({"--seed", "7", "{T}/music"}), {0, "{T}/music/1.mp3\n", COMPLETE_3}},
        {"seed 0", with({"--seed", "0", "{T}/music"}), {0, "{T}/music/sub/2.mp3\n", COMPLETE_3}},
        {"seed 5489",
         with({"--seed", "5489", "{T}/music"}),
         {0, "{T}/music/sub/deeper/3.mp3\n", COMPLETE_3}},
        {"largest seed",
         with({"--seed", "4294967295", "{T}/music"}),
         {0, "{T}/music/1.mp3\n", COMPLETE_3}},
        {"--name=value forms",
         {"--subfolders", "--wildcard=*.mp3", "--fraction=0.5", "{T}/music"},
         {0, "{T}/music/sub/2.mp3\n", COMPLETE_3}},
        {"short options, clustered, after FOLDER",
         {"{T}/music", "-sw", "*.mp3", "--fraction", "0.5"},
         {0, "{T}/music/sub/2.mp3\n", COMPLETE_3}},
        {"without --subfolders only the root is listed",
         {"--wildcard", "*.mp3", "--fraction", "0.99", "{T}/music"},
         {0, "{T}/music/1.mp3\n", COMPLETE_1}},
        {"default wildcard takes every file but no folder",
         {"--fraction", "0.99", "{T}/music/sub"},
         {0, "{T}/music/sub/2.mp3\n", COMPLETE_1}},
        {"a folder whose name matches is no file",
         {"--wildcard", "*.mp3", "--fraction", "0.99", "{T}/music/sub/deeper"},
         {0, "{T}/music/sub/deeper/3.mp3\n", COMPLETE_1}},
        {"a trailing separator stays in the path",
         {"--wildcard", "*.mp3", "--seed", "1", "{T}/music/"},
         {0, "{T}/music//1.mp3\n", COMPLETE_1}},
        {"a name that is not UTF-8 comes out byte for byte",
         {"--fraction", "0", "{T}/odd"},
         {0, "{T}/odd/caf\xE9.mp3\n", COMPLETE_1}},
        {"a folder named like an option, after --",
         {"--fraction", "0", "--", "{T}/odd"},
         {0, "{T}/odd/caf\xE9.mp3\n", COMPLETE_1}},
        {"a subfolder that cannot be listed is skipped",
         {"--subfolders", "--fraction", "0.99", "{T}/guarded"},
         {0, "{T}/guarded/1.mp3\n", COMPLETE_1},
         AsNobody()},
        {"on one listing thread",
         with({"-j", "1", "--fraction", "0.5", "{T}/music"}),
         {0, "{T}/music/sub/2.mp3\n", COMPLETE_3}},
        {"on eight",
         with({"--jobs=8", "--fraction", "0.9999999999", "{T}/music"}),
         {0, "{T}/music/sub/deeper/3.mp3\n", COMPLETE_3}},
    });
}

// Linux limits a path handed to one system call to 4096 bytes, while a single name may have 255.
// Names of 200 bytes are therefore legal, but the deep paths cannot be opened or checked in one
// piece. 25 levels alone come to 25 * 201 = 5025 bytes, counting a slash for each.
TEST_F(DrawCommandTest, paths_of_any_length_are_walked_and_drawn_whole) {
    // The parent has to exist before the levels are built inside it.
    m_tree.Folder("deep");
    // 30 levels of 200-byte names: from level 20 on, a path is over 4096 bytes.
    CDeepTree deep(m_tree.Path("deep"), 30, 200);
    // One file per level. With fraction 0.99 the index is 29.7 rounded down, 29, which is the last
    // and deepest file.
    const char COMPLETE_30[] =
        "30のファイルを発見、処理時間#ミリ秒。全ファイルを検索完了しました。\n";
    // Starting at level 25 leaves levels 25 to 30, so 6 files, and fraction 0 picks the one in
    // level 25 itself.
    const char COMPLETE_6[] =
        "6のファイルを発見、処理時間#ミリ秒。全ファイルを検索完了しました。\n";
    // The last row shows that a missing folder is reported with its whole path, not one cut off at
    // the limit.
    Check({
        {"every level of the tree",
         {"--subfolders", "--fraction", "0.99", "{T}/deep"},
         {0, deep.Path(30) + "/f.mp3\n", COMPLETE_30}},
        {"on one listing thread",
         {"--subfolders", "-j", "1", "--fraction", "0.99", "{T}/deep"},
         {0, deep.Path(30) + "/f.mp3\n", COMPLETE_30}},
        {"a FOLDER over 4096 bytes",
         {"--subfolders", "--fraction", "0", deep.Path(25)},
         {0, deep.Path(25) + "/f.mp3\n", COMPLETE_6}},
        {"a missing FOLDER over 4096 bytes",
         {deep.Path(25) + "/none"},
         {2, "",
          "velbrina-draw: フォルダ '" + deep.Path(25) +
              "/none' がありません (存在しないか、たどり着けません)\n"}},
    });
}

// Status 1 means the walk went well but found nothing, and 2 means it could not be done, so a
// script can tell the two apart. Stdout stays empty in both cases; the texts go to stderr.
TEST_F(DrawCommandTest, no_matching_file_exits_1_with_the_not_found_text) {
    // In the last row, -s taken as a second FOLDER would be a missing one and end in status 2, so
    // status 1 shows that it was still read as an option.
    Check({
        {"no name matches",
         {"--subfolders", "--wildcard", "*.flac", "{T}/music"},
         {1, "", NOTHING_FOUND}},
        {"an empty wildcard list matches nothing",
         {"--wildcard", "", "{T}/music"},
         {1, "", NOTHING_FOUND}},
        {"a folder with no files", {"{T}/music/sub/deeper/album.mp3"}, {1, "", NOTHING_FOUND}},
        // A -- that is an option's value ends no options: -s is no second FOLDER.
        {"-- as the wildcard", {"-w", "--", "{T}/music", "-s"}, {1, "", NOTHING_FOUND}},
    });
}

// What is no file is neither counted nor drawn: a FIFO (which would block the
// script that opens it) and a link that dangles.
TEST_F(DrawCommandTest, only_files_are_counted_and_drawn) {
    // The one regular file in the folder. The row asks for 3 draws and expects this path once, so
    // neither the FIFO nor the link may fill the places left over.
    m_tree.File("special/file.txt");
    ASSERT_EQ(::mkfifo(m_tree.Path("special/p").c_str(), 0644), 0);
    m_tree.Link("special/d", "/nonexistent");
    // Made explicitly, as no regular file is put in it. With only a FIFO and a dangling link
    // inside, the folder must count as holding no files.
    m_tree.Folder("none");
    ASSERT_EQ(::mkfifo(m_tree.Path("none/p").c_str(), 0644), 0);
    m_tree.Link("none/d", "/nonexistent");
    Check({
        {"a file among them is the only one",
         {"-n", "3", "--seed", "1", "{T}/special"},
         {0, "{T}/special/file.txt\n", COMPLETE_1}},
        {"none but them is nothing found", {"{T}/none"}, {1, "", NOTHING_FOUND}},
    });
}

TEST_F(DrawCommandTest, a_folder_that_cannot_be_walked_exits_2_naming_it) {
    // A link to itself: following it fails with a loop error rather than "not found", and the
    // program is to report both with the same text.
    m_tree.Link("loop", "loop");
    // A folder named on the command line that cannot be listed is an error, whereas the same
    // folder met below guarded is skipped and the run succeeds. These messages have no "see
    // --help", since the arguments themselves were well formed.
    Check(
        {
            {"missing folder",
             {"{T}/none"},
             {2, "",
              "velbrina-draw: no folder '{T}/none' (it does not exist or cannot be reached)\n"}},
            {"a link that loops",
             {"{T}/loop"},
             {2, "",
              "velbrina-draw: no folder '{T}/loop' (it does not exist or cannot be reached)\n"}},
            {"a file, not a folder",
             {"{T}/music/1.mp3"},
             {2, "", "velbrina-draw: '{T}/music/1.mp3' is not a folder\n"}},
            {"a folder that may not be read",
             {"--subfolders", "{T}/guarded/closed"},
             {2, "", "velbrina-draw: cannot list folder '{T}/guarded/closed'\n"},
             AsNobody()},
        },
        "en_US.UTF-8");
    // The same in the C locale's Japanese.
    Check({
        {"missing folder",
         {"{T}/none"},
         {2, "",
          "velbrina-draw: フォルダ '{T}/none' がありません (存在しないか、たどり着けません)\n"}},
        {"a file, not a folder",
         {"{T}/music/1.mp3"},
         {2, "", "velbrina-draw: '{T}/music/1.mp3' はフォルダではありません\n"}},
    });
}

TEST_F(DrawCommandTest, bad_arguments_exit_2_with_one_line) {
    // Ends the messages about wrongly written arguments. Rows whose arguments are well formed but
    // whose folder is missing or is a file must come without it.
    const std::string see = " (see --help)\n";
    // Builds the message for a draw count of 0. The caller passes the option as the user typed it,
    // so -n, -n0 and -sn all expect "-n", and both long forms expect "--count".
    const auto NO_DRAWS = [&](const std::string& strOption) {
        return "velbrina-draw: " + strOption +
               " takes a whole number from 1 to 4294967295, not '0'" + see;
    };
    // The numeric rows sit right at the limits: 4294967296 is 2 to the power 32, one more than the
    // largest seed, and 257 is one more than the largest thread count. In the rows with options
    // after --, the name that looks like an option is looked up as a folder and reported missing,
    // which shows that it was not parsed.
    Check(
        {
            {"negative seed",
             {"--seed", "-1", "{T}/music"},
             {2, "",
              "velbrina-draw: --seed takes a whole number from 0 to 4294967295, not '-1'" + see}},
            {"seed past 32 bits",
             {"--seed", "4294967296", "{T}/music"},
             {2, "",
              "velbrina-draw: --seed takes a whole number from 0 to 4294967295, not '4294967296'" +
                  see}},
            {"seed with a tail",
             {"--seed", "12x", "{T}/music"},
             {2, "",
              "velbrina-draw: --seed takes a whole number from 0 to 4294967295, not '12x'" + see}},
            {"fraction 1",
             {"--fraction", "1", "{T}/music"},
             {2, "",
              "velbrina-draw: --fraction takes a number from 0 up to, not including, 1, not '1'" +
                  see}},
            {"negative fraction",
             {"--fraction", "-0.5", "{T}/music"},
             {2, "",
              "velbrina-draw: --fraction takes a number from 0 up to, not including, 1, not "
              "'-0.5'" +
                  see}},
            {"fraction NaN",
             {"--fraction", "nan", "{T}/music"},
             {2, "",
              "velbrina-draw: --fraction takes a number from 0 up to, not including, 1, not 'nan'" +
                  see}},
            {"seed and fraction together",
             {"--seed", "1", "--fraction", "0.5", "{T}/music"},
             {2, "",
              "velbrina-draw: --seed and --fraction may be given only once, and not together" +
                  see}},
            {"value missing",
             {"{T}/music", "--wildcard"},
             {2, "", "velbrina-draw: --wildcard needs a value" + see}},
            {"unknown option",
             {"--recursive", "{T}/music"},
             {2, "", "velbrina-draw: unknown option '--recursive'" + see}},
            {"a value given to a switch",
             {"--subfolders=1", "{T}/music"},
             {2, "", "velbrina-draw: --subfolders takes no value" + see}},
            {"short option value missing",
             {"{T}/music", "-w"},
             {2, "", "velbrina-draw: -w needs a value" + see}},
            {"options end with a bare --",
             {"--", "{T}/music", "--subfolders"},
             {2, "",
              "velbrina-draw: no folder '--subfolders' (it does not exist or cannot be "
              "reached)\n"}},
            {"no folder", {"--subfolders"}, {2, "", "velbrina-draw: no FOLDER given" + see}},
            // Every folder is checked before the walk, the first too.
            {"a second folder that is missing",
             {"{T}/music", "{T}/absent"},
             {2, "",
              "velbrina-draw: no folder '{T}/absent' (it does not exist or cannot be reached)\n"}},
            {"a second folder that is a file",
             {"{T}/music", "{T}/music/1.mp3"},
             {2, "", "velbrina-draw: '{T}/music/1.mp3' is not a folder\n"}},
            {"a second folder text that is empty",
             {"{T}/music", ""},
             {2, "", "velbrina-draw: FOLDER must not be empty" + see}},
            {"no listing threads",
             {"--jobs", "0", "{T}/music"},
             {2, "", "velbrina-draw: --jobs takes a whole number from 1 to 256, not '0'" + see}},
            {"more listing threads than taken",
             {"-j", "257", "{T}/music"},
             {2, "", "velbrina-draw: -j takes a whole number from 1 to 256, not '257'" + see}},
            {"jobs given twice",
             {"-j", "2", "--jobs", "3", "{T}/music"},
             {2, "", "velbrina-draw: --jobs given more than once" + see}},
            // Listed as it is, the empty text would list the file system's root.
            {"empty folder text", {""}, {2, "", "velbrina-draw: FOLDER must not be empty" + see}},
            {"empty folder text after --",
             {"--", ""},
             {2, "", "velbrina-draw: FOLDER must not be empty" + see}},
            // The program used to read past the end of argv and abort.
            {"no arguments at all", {}, {2, "", "velbrina-draw: no FOLDER given" + see}},
            {"only --", {"--"}, {2, "", "velbrina-draw: no FOLDER given" + see}},
            // "-" names a folder (there is none of that name here), never stdin.
            {"a bare -",
             {"-"},
             {2, "", "velbrina-draw: no folder '-' (it does not exist or cannot be reached)\n"}},
            {"options after -- are folders",
             {"--", "--subfolders"},
             {2, "",
              "velbrina-draw: no folder '--subfolders' (it does not exist or cannot be "
              "reached)\n"}},
            // The option is named as it was written.
            {"no draws, short", {"-n", "0", "{T}/music"}, {2, "", NO_DRAWS("-n")}},
            {"no draws, short and joined", {"-n0", "{T}/music"}, {2, "", NO_DRAWS("-n")}},
            {"no draws, among other switches", {"-sn", "0", "{T}/music"}, {2, "", NO_DRAWS("-n")}},
            {"no draws, long", {"--count", "0", "{T}/music"}, {2, "", NO_DRAWS("--count")}},
            {"no draws, long and joined", {"--count=0", "{T}/music"}, {2, "", NO_DRAWS("--count")}},
            {"no listing threads, short",
             {"-j0", "{T}/music"},
             {2, "", "velbrina-draw: -j takes a whole number from 1 to 256, not '0'" + see}},
            // It was taken for the long option before it, "--quiet takes no value".
            {"an unknown one heading a group after a long option",
             {"--quiet", "-zq", "{T}/music"},
             {2, "", "velbrina-draw: unknown option '-z'" + see}},
        },
        "en_US.UTF-8");
    // C.UTF-8's Japanese, as the tests' own locale.
    Check({
        {"no arguments at all",
         {},
         {2, "", "velbrina-draw: FOLDER が指定されていません (--help を参照)\n"}},
    });
}

// The texts in the locale's language and code set, the path as the name's
// bytes, and with --quiet no status line.
TEST_F(DrawCommandTest, texts_follow_the_locale) {
    // The same status line as COMPLETE_1, for the locales that read English.
    const char ENGLISH_1[] = "Files found: 1 in # ms. Search complete.\n";
    // Written as bytes because the other literals here are UTF-8. The literal is broken wherever a
    // letter from A to F, in either case, follows an escape: a hex escape takes in every hex digit
    // after it, so "\x83" and "C" must not be joined.
    const char SJIS_COMPLETE_1[] = "1\x82\xCC\x83t\x83@\x83"
                                   "C\x83\x8B\x82\xF0\x94\xAD\x8C\xA9\x81"
                                   "A\x8F\x88\x97\x9D\x8E\x9E\x8A\xD4#\x83~\x83\x8A\x95"
                                   "b\x81"
                                   "B\x91S\x83t\x83@\x83"
                                   "C\x83\x8B\x82\xF0\x8C\x9F\x8D\xF5\x8A\xAE\x97\xB9\x82"
                                   "\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
                                   "B\n";
    // Laid out like NOTHING_FOUND, with two lines and the count 0 opening the second. The breaks
    // between the literals are needed here as well.
    const char SJIS_NOTHING_FOUND[] =
        "\x83t\x83@\x83"
        "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
        "B\n0\x82\xCC\x83t\x83@\x83"
        "C\x83\x8B\x82\xF0\x94\xAD\x8C\xA9\x81"
        "A\x8F\x88\x97\x9D\x8E\x9E\x8A\xD4#\x83~\x83\x8A\x95"
        "b\x81"
        "B\x91S\x83t\x83@\x83"
        "C\x83\x8B\x82\xF0\x8C\x9F\x8D\xF5\x8A\xAE\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD"
        "\x81"
        "B\n";
    // Without --subfolders only music/1.mp3 matches, so rows with neither seed nor fraction still
    // have one possible result. In the no-repeat row the one file found is also the one drawn,
    // which leaves 1 - 1 = 0 not yet drawn.
    Check({
        {"English",
         {"-w", "*.mp3", "--fraction", "0", "{T}/music"},
         {0, "{T}/music/1.mp3\n", ENGLISH_1},
         InLocale("en_US.UTF-8")},
        // Sentences added to the status line keep a blank between them in English.
        {"English, no-repeat",
         {"-w", "*.mp3", "--seed", "1", "--no-repeat", "--history", "{T}/history", "{T}/music"},
         {0, "{T}/music/1.mp3\n",
          "Files found: 1 in # ms. Search complete. Files not yet drawn: 0.\n"},
         InLocale("en_US.UTF-8")},
        {"English, nothing found",
         {"-w", "*.flac", "{T}/music"},
         {1, "", "No matching files found.\nFiles found: 0 in # ms. Search complete.\n"},
         InLocale("en_US.UTF-8")},
        // A language without a catalogue of its own reads English, not Japanese.
        {"German",
         {"-w", "*.mp3", "--fraction", "0", "{T}/music"},
         {0, "{T}/music/1.mp3\n", ENGLISH_1},
         InLocale("de_DE.UTF-8")},
        {"Japanese",
         {"-w", "*.mp3", "--fraction", "0", "{T}/music"},
         {0, "{T}/music/1.mp3\n", COMPLETE_1},
         InLocale("ja_JP.UTF-8")},
        // Plain C and POSIX are ASCII, which shows no Japanese: English there;
        // C.UTF-8 shows it.
        {"C",
         {"-w", "*.mp3", "--fraction", "0", "{T}/music"},
         {0, "{T}/music/1.mp3\n", ENGLISH_1},
         InLocale("C")},
        {"POSIX, nothing found",
         {"-w", "*.flac", "{T}/music"},
         {1, "", "No matching files found.\nFiles found: 0 in # ms. Search complete.\n"},
         InLocale("POSIX")},
        {"C.UTF-8",
         {"-w", "*.mp3", "--fraction", "0", "{T}/music"},
         {0, "{T}/music/1.mp3\n", COMPLETE_1},
         InLocale("C.UTF-8")},
        {"Shift_JIS texts, a name's bytes unchanged",
         {"--fraction", "0", "{T}/odd"},
         {0, "{T}/odd/caf\xE9.mp3\n", SJIS_COMPLETE_1},
         InLocale("ja_JP.SJIS")},
        {"Shift_JIS, nothing found",
         {"-w", "*.flac", "{T}/music"},
         {1, "", SJIS_NOTHING_FOUND},
         InLocale("ja_JP.SJIS")},
        {"quiet", {"--quiet", "-w", "*.mp3", "{T}/music"}, {0, "{T}/music/1.mp3\n", ""}},
        {"quiet, short", {"{T}/music", "-qw", "*.mp3"}, {0, "{T}/music/1.mp3\n", ""}},
        {"quiet, nothing found: only the not-found text",
         {"-q", "-w", "*.flac", "{T}/music"},
         {1, "", "No matching files found.\n"},
         InLocale("en_US.UTF-8")},
    });
}

// Both answer before anything is checked, even a missing FOLDER, and draw nothing.
TEST_F(DrawCommandTest, help_and_version_print_on_stdout_and_exit_0) {
    // VELBRINA_VERSION is joined to its neighbours by the compiler, so it has to be a string
    // literal. On a full disk the version text fails with status 3 and, unlike a path that cannot
    // be written, without a message.
    Check({
        {"version", {"--version"}, {0, "velbrina-draw " VELBRINA_VERSION "\n", ""}},
        {"version before a folder that is missing",
         {"--version", "{T}/none"},
         {0, "velbrina-draw " VELBRINA_VERSION "\n", ""}},
        {"version on a full disk", {"--version"}, {3, "", ""}, StdoutTo("/dev/full")},
    });
    // Run directly, not through Check, because only parts of the long text are compared. "{T}" is
    // therefore not replaced here, but passed as it stands it still serves as a folder that does
    // not exist.
    const DrawOutcome help = RunDraw({"--help", "{T}/none"});
    EXPECT_EQ(help.nStatus, 0);
    EXPECT_TRUE(help.strOut.starts_with("usage: velbrina-draw ")) << help.strOut;
    EXPECT_NE(help.strOut.find("--version"), std::string::npos) << help.strOut;
    // An empty stderr shows that the folder was not looked at.
    EXPECT_EQ(help.strErr, "");
}

// Status 3 stands for output that could not be written, so a script does not take an empty result
// for a draw. The status line still follows the error, because the walk itself was completed.
TEST_F(DrawCommandTest, a_path_that_cannot_be_written_is_not_a_success) {
    Check({
        {"stdout on a full disk",
         {"--fraction", "0", "{T}/odd"},
         {3, "",
          std::string("velbrina-draw: 引いたファイルのパスを書き出せません: No space left on "
                      "device\n") +
              COMPLETE_1},
         StdoutTo("/dev/full")},
    });
}

// An interrupted walk draws from what it has found so far: with 2 files, 0.99 gives 1.98 and so
// index 1, halt/sub/2.mp3. When SIGINT is ignored all 3 are found, 2.97 gives index 2, and the
// file below stop-here is drawn.
TEST_F(DrawCommandTest, ctrl_c_stops_the_walk_and_still_draws) {
    const std::vector<std::string> args = {"--subfolders", "--wildcard", "*.mp3", "--fraction",
                                           "0.99"};
    // Adds the folder to a copy of the common options; "{T}/" is put in front here, so the rows
    // name just the folder.
    auto on = [&](const char* pszFolder) {
        std::vector<std::string> all = args;
        all.push_back(std::string("{T}/") + pszFolder);
        return all;
    };
    // A stopped walk has its own closing sentence in place of "search complete", but keeps the
    // usual statuses: 0 if something was drawn, 1 if nothing was found. Death by a signal is
    // expected as 1000 plus the signal's number, which cannot be mistaken for an exit status, as
    // those end at 255.
    Check({
        // halt/1.mp3 and halt/sub/2.mp3 are found before the stop; below/4.mp3 never is.
        {"stop while listing a folder",
         on("halt"),
         {0, "{T}/halt/sub/2.mp3\n",
          "2のファイルを発見、処理時間#ミリ秒。指示により中断しました。\n"},
         CtrlCAt("stop-here")},
        {"stop before any match",
         on("early"),
         {1, "",
          "ファイルが見つかりません。\n0のファイルを発見、処理時間#"
          "ミリ秒。指示により中断しました。\n"},
         CtrlCAt("stop-here")},
        // The folder itself is opened first, to see that it can be listed at all.
        {"stop before the walk starts",
         on("early"),
         {1, "",
          "ファイルが見つかりません。\n0のファイルを発見、処理時間#"
          "ミリ秒。指示により中断しました。\n"},
         CtrlCAt("early")},
        {"SIGINT ignored from the start",
         on("halt"),
         {0, "{T}/halt/sub/stop-here/below/4.mp3\n", COMPLETE_3},
         CtrlCAt("stop-here", 1, true)},
        // A shell loop around it must see death by SIGINT, not an exit status.
        {"a second Ctrl-C ends it by SIGINT",
         on("halt"),
         {1000 + SIGINT, "", ""},
         CtrlCAt("stop-here", 2)},
    });
}

} // namespace
