// The draw button and the completion on the real window: the three states of the
// command, the status line, the generator's use, the locked (cached) draw, the
// execute button and the automatic action.

#include "DrawWindow.h"
#include "actions/ExecuteAction.h"
#include "engine/DrawHistory.h"
#include "engine/MersenneTwister.h"
#include "engine/RecentFolders.h"
#include "support/ClockOverride.h"
#include "support/Eventually.h"
#include "support/Language.h"
#include "support/SystemCallFaults.h"
#include "support/WalkGate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <utility>

namespace {

const std::string kNotFound = SEARCH_NOT_FOUND_TEXT;
const std::string kComplete = "全ファイルを検索完了しました。";
const std::string kStopped = "指示により中断しました。";

std::string StatusLine(DWORD dwFound, DWORD dwElapsed, const std::string& strEnd) {
    return std::to_string(dwFound) + "のファイルを発見、処理時間" + std::to_string(dwElapsed) +
           "ミリ秒。" + strEnd;
}

// What the worker itself draws from the same inputs with the same fraction.
std::string WorkerPick(const std::string& strFolder, const std::string& strWildCard,
                       std::uint8_t bSubFolder, double dRandom) {
    SearchJob job;
    job.walk.szFolder = strFolder;
    job.walk.szWildCard = strWildCard;
    job.walk.bSubFolder = bSubFolder;
    job.dRandom = dRandom;
    SearchWorker(&job);
    return job.szResult;
}

std::string ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

using DrawCommandTest = DrawWindowTest;

// The status line and the result after one search, with the clock read at the
// click and at the completion. A stopped row is stopped while the walk waits at
// its last folder, "gate", so that exactly the files before it were found.
TEST_F(DrawCommandTest, completion_shows_the_result_and_the_status_line) {
    struct Row {
        const char* pszCase;
        std::vector<std::string> files;
        const char* pszFolder; // relative to the tree; null: the tree itself
        const char* pszWildCard;
        bool bStopAtGate;
        DWORD dwClick;
        DWORD dwDone;
        std::string strStatus;
        std::set<std::string> results; // relative to the tree; empty: not found
    } rows[] = {
        {"complete walk",
         {"a.txt", "b/c.txt", "b/d.bin", "e/f/g.txt"},
         nullptr,
         "*.txt",
         false,
         1000,
         1035,
         StatusLine(3, 35, kComplete),
         {"a.txt", "b/c.txt", "e/f/g.txt"}},
        {"clock wrapped between click and completion",
         {"a.txt"},
         nullptr,
         "*.txt",
         false,
         0xFFFFFFF0u,
         0x13u,
         StatusLine(1, 35, kComplete),
         {"a.txt"}},
        {"no matching file",
         {"a.bin", "b/c.bin"},
         nullptr,
         "*.txt",
         false,
         7,
         7,
         StatusLine(0, 0, kComplete),
         {}},
        {"folder text of blanks is searched, and names nothing",
         {"a.txt"},
         "   ",
         "*.txt",
         false,
         7,
         9,
         StatusLine(0, 2, kComplete),
         {}},
        {"stopped walk",
         {"a.txt", "gate/late.txt"},
         nullptr,
         "*.txt",
         true,
         50,
         60,
         StatusLine(1, 10, kStopped),
         {"a.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        CTempTree tree;
        tree.Files(row.files);
        Setting("ObjectPath", tree.Root());
        Setting("WildCard", row.pszWildCard);
        Setting("SearchSubFolder", "1");
        CClockOverride clock(row.dwClick);
        CWalkGate gate(tree.Path("gate"));
        CDrawDlgProbe dlg;
        Run(dlg, [&] {
            if (row.pszFolder)
                SetText(dlg, IDC_FOLDER, row.pszFolder);
            Click(dlg, IDC_DRAW);
            ASSERT_TRUE(dlg.m_draw.IsRunning()) << "no search started: " << Text(dlg, IDC_STATUS);
            if (row.bStopAtGate) {
                ASSERT_TRUE(gate.WaitUntilHeld());
                Click(dlg, IDC_DRAW);
                gate.Release();
            }
            clock.Set(row.dwDone);
            ASSERT_TRUE(WaitForIdle(dlg));
            EXPECT_EQ(Text(dlg, IDC_STATUS), row.strStatus);
            const std::string strResult = Text(dlg, IDC_RESULT);
            if (row.results.empty()) {
                EXPECT_EQ(strResult, kNotFound);
            } else {
                ASSERT_EQ(strResult.rfind(tree.Root() + "/", 0), 0u) << strResult;
                EXPECT_EQ(row.results.count(strResult.substr(tree.Root().size() + 1)), 1u)
                    << strResult;
            }
            EXPECT_EQ(Enabled(dlg, IDC_EXECUTE), !row.results.empty());
            EXPECT_TRUE(Enabled(dlg, IDC_NO_RESEARCH));
        });
    }
}

// Idle, Searching, Stopping and back: the captions, texts and enabled states,
// with the walk held at a folder for as long as the test looks.
TEST_F(DrawCommandTest, clicks_while_a_search_runs_only_raise_the_stop_flag) {
    // The clock stands still: however long the test looks, the search is a
    // short one, which shows no count.
    CClockOverride clock(0);
    m_tree.Files({"a.txt", "gate/b.txt"});
    Setting("ObjectPath", m_tree.Root());
    Setting("SearchSubFolder", "1");
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        EXPECT_EQ(Text(dlg, IDC_DRAW), kDrawCaption);
        EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE));
        EXPECT_FALSE(Enabled(dlg, IDC_NO_RESEARCH));
        const auto expectSearching = [&](std::uint8_t bStop) {
            EXPECT_TRUE(dlg.m_draw.IsRunning());
            EXPECT_EQ(dlg.m_draw.Job().bStop, bStop);
            EXPECT_EQ(Text(dlg, IDC_DRAW), kStopCaption);
            EXPECT_EQ(Text(dlg, IDC_RESULT), kSearchingText);
            EXPECT_EQ(Text(dlg, IDC_STATUS), kSearchingText);
            EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE));
        };
        {
            CWalkGate gate(m_tree.Path("gate"));
            Click(dlg, IDC_DRAW); // Idle -> Searching
            ASSERT_TRUE(gate.WaitUntilHeld());
            QCoreApplication::processEvents();
            expectSearching(0);
            EXPECT_FALSE(Enabled(dlg, IDC_NO_RESEARCH));
            const double dDrawn = dlg.m_draw.Job().dRandom;

            Click(dlg, IDC_DRAW); // Searching -> Stopping
            expectSearching(1);
            Click(dlg, IDC_DRAW); // Stopping stays Stopping
            expectSearching(1);
            EXPECT_EQ(dlg.m_draw.Job().dRandom, dDrawn) << "a stop click drew a number";

            gate.Release();
            ASSERT_TRUE(WaitForIdle(dlg));
        }
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_tree.Path("a.txt"));
        EXPECT_TRUE(Enabled(dlg, IDC_EXECUTE));
        EXPECT_TRUE(Enabled(dlg, IDC_NO_RESEARCH));

        // The lock stays available while later searches run.
        CWalkGate gate(m_tree.Path("gate"));
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(gate.WaitUntilHeld());
        expectSearching(0);
        EXPECT_TRUE(Enabled(dlg, IDC_NO_RESEARCH));
        gate.Release();
        ASSERT_TRUE(WaitForIdle(dlg));
    });
}

// Every click that stops nothing takes exactly one number from the window's
// generator, in order: a search, a refused empty folder, a locked draw. A stop
// click takes none.
TEST_F(DrawCommandTest, one_generator_output_per_click_and_none_for_a_stop_click) {
    m_tree.Files({"a.txt", "b.txt", "c.txt", "gate/d.txt"});
    Setting("ObjectPath", m_tree.Root());
    Setting("SearchSubFolder", "1");
    constexpr DWORD kSeed = 20240601;
    CMersenneTwister expected;
    expected.Seed(kSeed);
    CClockOverride clock(kSeed); // the window seeds its generator from the clock
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        {
            CWalkGate gate(m_tree.Path("gate"));
            Click(dlg, IDC_DRAW);
            EXPECT_EQ(dlg.m_draw.Job().dRandom, expected.NextFraction()) << "search click";
            ASSERT_TRUE(gate.WaitUntilHeld());
            Click(dlg, IDC_DRAW);
            gate.Release();
            ASSERT_TRUE(WaitForIdle(dlg));
        }
        ASSERT_TRUE(Enabled(dlg, IDC_EXECUTE));

        const std::string strResult = Text(dlg, IDC_RESULT);
        SetText(dlg, IDC_FOLDER, "");
        Click(dlg, IDC_DRAW);
        EXPECT_EQ(dlg.m_draw.Job().dRandom, expected.NextFraction()) << "refused click";
        EXPECT_EQ(Text(dlg, IDC_STATUS), "対象フォルダを指定してください。");
        EXPECT_EQ(Text(dlg, IDC_RESULT), strResult);
        EXPECT_EQ(Text(dlg, IDC_DRAW), kDrawCaption);
        EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE));
        EXPECT_FALSE(dlg.m_draw.IsRunning());
        EXPECT_EQ(dlg.m_draw.Job().walk.szFolder, "");

        Click(dlg, IDC_NO_RESEARCH);
        Click(dlg, IDC_DRAW);
        EXPECT_EQ(dlg.m_draw.Job().dRandom, expected.NextFraction()) << "locked draw";
        ASSERT_TRUE(WaitForIdle(dlg));

        Click(dlg, IDC_NO_RESEARCH);
        SetText(dlg, IDC_FOLDER, m_tree.Root());
        Click(dlg, IDC_DRAW);
        EXPECT_EQ(dlg.m_draw.Job().dRandom, expected.NextFraction()) << "search click after all";
        ASSERT_TRUE(WaitForIdle(dlg));
    });
}

// With the lock on, a click draws from the last search's list with the worker's
// own rule, reads neither the folder nor the wildcard on show, starts nothing,
// and repeats the last search's count and end.
TEST_F(DrawCommandTest, locked_draw_picks_from_the_last_list_as_the_worker_would) {
    m_tree.Files({"one/a.txt", "one/b.txt", "two/c.txt", "two/three/d.txt", "e.txt", "f.txt",
                  "g.txt", "skip.bin"});
    CTempTree other;
    other.Files({"elsewhere.txt", "elsewhere.bin"});
    Setting("ObjectPath", m_tree.Root());
    Setting("WildCard", "*.txt");
    Setting("SearchSubFolder", "1");
    CClockOverride clock(300);
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        Draw(dlg);
        Click(dlg, IDC_NO_RESEARCH);
        // What is on show changes; the locked draw must not look at it.
        ASSERT_TRUE(Drop(WindowOf(dlg), {other.Path("elsewhere.txt")}));
        ASSERT_EQ(Text(dlg, IDC_FOLDER), other.Root());
        SetText(dlg, IDC_WILDCARD, "*.bin");
        for (DWORD nDraw = 0; nDraw < 6; ++nDraw) {
            SCOPED_TRACE(nDraw);
            clock.Set(1000 * nDraw);
            Click(dlg, IDC_DRAW);
            EXPECT_FALSE(dlg.m_draw.IsRunning()) << "a locked draw started a worker";
            EXPECT_EQ(Text(dlg, IDC_DRAW), kDrawCaption);
            EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE));
            clock.Set(1000 * nDraw + 4);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(dlg, IDC_EXECUTE); }, 10000));
            EXPECT_EQ(dlg.m_draw.Job().walk.szFolder, m_tree.Root());
            EXPECT_EQ(dlg.m_draw.Job().walk.szWildCard, "*.txt");
            EXPECT_EQ(Text(dlg, IDC_STATUS), StatusLine(7, 4, kComplete));
            const std::string strResult = Text(dlg, IDC_RESULT);
            EXPECT_EQ(strResult, WorkerPick(m_tree.Root(), "*.txt", 1, dlg.m_draw.Job().dRandom));
        }
    });
}

// A locked draw after a stopped search repeats "stopped"; after a search that
// found nothing it repeats the not-found text with the count 0.
TEST_F(DrawCommandTest, locked_draw_repeats_the_end_of_a_stopped_or_empty_search) {
    m_tree.Files({"a.txt", "gate/b.txt"});
    CTempTree empty;
    empty.Files({"x.bin"});
    Setting("WildCard", "*.txt");
    Setting("SearchSubFolder", "1");
    CClockOverride clock(5);
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        SetText(dlg, IDC_FOLDER, m_tree.Root());
        {
            CWalkGate gate(m_tree.Path("gate"));
            Click(dlg, IDC_DRAW);
            ASSERT_TRUE(gate.WaitUntilHeld());
            Click(dlg, IDC_DRAW);
            gate.Release();
            ASSERT_TRUE(WaitForIdle(dlg));
        }
        Click(dlg, IDC_NO_RESEARCH);
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(dlg, IDC_EXECUTE); }, 10000));
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_tree.Path("a.txt"));
        EXPECT_EQ(Text(dlg, IDC_STATUS), StatusLine(1, 0, kStopped));

        Click(dlg, IDC_NO_RESEARCH);
        SetText(dlg, IDC_FOLDER, empty.Root());
        Draw(dlg);
        ASSERT_EQ(Text(dlg, IDC_RESULT), kNotFound);
        Click(dlg, IDC_NO_RESEARCH);
        SetText(dlg, IDC_STATUS, "");
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Text(dlg, IDC_STATUS).empty(); }, 10000));
        EXPECT_EQ(Text(dlg, IDC_RESULT), kNotFound);
        EXPECT_EQ(Text(dlg, IDC_STATUS), StatusLine(0, 0, kComplete));
        EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE));
    });
}

// What the window looks like at the moment the automatic action runs, taken
// when the action ("copy the path") changes the clipboard.
struct Snapshot {
    std::string strClipboard;
    std::string strResult;
    std::string strStatus;
    std::string strCaption;
    bool bExecute;
    bool bNoResearch;
};

// The automatic action runs after everything else of the completion, and only
// for a drawn path that exists: not for the not-found text, even where a file
// bears that name, not for a file that is gone since the search.
TEST_F(DrawCommandTest, automatic_action_runs_last_and_only_for_an_existing_file) {
    m_tree.Files({"deep/song.txt"});
    CTempTree empty;
    Setting("ObjectPath", m_tree.Root());
    Setting("WildCard", "*.txt");
    Setting("SearchSubFolder", "1");
    Setting("FileAction", std::to_string(ACTION_COPY_PATH));
    Setting("AutoAction", "1");
    CClockOverride clock(10);
    CDrawDlgProbe dlg;
    std::vector<Snapshot> snapshots;
    Run(dlg, [&] {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QObject watcher;
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watcher, [&] {
            snapshots.push_back({ClipboardText(), Text(dlg, IDC_RESULT), Text(dlg, IDC_STATUS),
                                 Text(dlg, IDC_DRAW), Enabled(dlg, IDC_EXECUTE),
                                 Enabled(dlg, IDC_NO_RESEARCH)});
        });

        Draw(dlg);
        ASSERT_EQ(snapshots.size(), 1u);
        const std::string strPath = m_tree.Path("deep/song.txt");
        EXPECT_EQ(snapshots[0].strClipboard, strPath);
        EXPECT_EQ(snapshots[0].strResult, strPath);
        EXPECT_EQ(snapshots[0].strStatus, StatusLine(1, 0, kComplete));
        EXPECT_EQ(snapshots[0].strCaption, kDrawCaption);
        EXPECT_TRUE(snapshots[0].bExecute);
        EXPECT_TRUE(snapshots[0].bNoResearch);

        // The drawn file goes; a locked draw shows it all the same.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        snapshots.clear();
        std::filesystem::remove(strPath);
        Click(dlg, IDC_NO_RESEARCH);
        SetText(dlg, IDC_STATUS, "");
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Text(dlg, IDC_STATUS).empty(); }, 10000));
        EXPECT_EQ(Text(dlg, IDC_RESULT), strPath);
        EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE));

        // Nothing found, while the current folder holds a file named as the
        // text for none: that text is shown, and taken for no drawn file.
        Click(dlg, IDC_NO_RESEARCH);
        SetText(dlg, IDC_FOLDER, empty.Root());
        CTempTree here;
        here.Files({kNotFound});
        const std::filesystem::path startedIn = std::filesystem::current_path();
        std::filesystem::current_path(here.Root());
        Draw(dlg);
        std::filesystem::current_path(startedIn);
        EXPECT_EQ(Text(dlg, IDC_RESULT), kNotFound);
        EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE));
        EXPECT_TRUE(snapshots.empty()) << "the action ran for " << snapshots[0].strResult;
        EXPECT_EQ(ClipboardText(), "before");
    });
}

// The execute button acts on the whole text of the drawn file's field, however
// long, with the action selected; with none selected it does nothing.
TEST_F(DrawCommandTest, execute_button_copies_the_whole_drawn_path) {
    std::string strDeep;
    for (int i = 0; i < 6; ++i)
        strDeep += std::string(60, static_cast<char>('a' + i)) + "/";
    m_tree.File(strDeep + "file.txt");
    const std::string strPath = m_tree.Path(strDeep + "file.txt");
    ASSERT_GT(strPath.size(), 300u);
    Setting("ObjectPath", m_tree.Root());
    Setting("SearchSubFolder", "1");
    Setting("FileAction", std::to_string(ACTION_COPY_PATH));
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        Draw(dlg);
        ASSERT_EQ(Text(dlg, IDC_RESULT), strPath);
        EXPECT_EQ(ClipboardText(), "before") << "auto-execute is off";

        dlg.GetDlgItem(IDC_ACTION)->SendMessageA(CB_SETCURSEL, static_cast<WPARAM>(-1));
        Click(dlg, IDC_EXECUTE);
        EXPECT_EQ(ClipboardText(), "before") << "no action is selected";

        dlg.GetDlgItem(IDC_ACTION)->SendMessageA(CB_SETCURSEL, ACTION_COPY_PATH);
        Click(dlg, IDC_EXECUTE);
        EXPECT_EQ(ClipboardText(), strPath);
    });
}

// Go on a drawn file that has gone since its draw does nothing with it: the
// status line says so, in either language, and Go stays disabled until the
// next draw.
TEST_F(DrawCommandTest, go_on_a_file_that_is_gone_says_so_until_the_next_draw) {
    m_tree.Files({"a.txt"});
    Setting("ObjectPath", m_tree.Root());
    Setting("FileAction", std::to_string(ACTION_COPY_PATH));
    for (const auto& [pszLanguage, pszGone] :
         {std::pair{"ja", "引いたファイルは移動されたか削除されています。"},
          {"en", "The drawn file has been moved or deleted."}}) {
        SCOPED_TRACE(pszLanguage);
        ShowTextsIn(pszLanguage);
        m_tree.File("a.txt");
        CDrawDlgProbe dlg;
        Run(dlg, [&] {
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            Draw(dlg);
            ASSERT_EQ(Text(dlg, IDC_RESULT), m_tree.Path("a.txt"));
            std::filesystem::remove(m_tree.Path("a.txt"));
            Click(dlg, IDC_EXECUTE);
            EXPECT_EQ(ClipboardText(), "before");
            EXPECT_EQ(Text(dlg, IDC_STATUS), pszGone);
            EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE));
            // The field still shows what was drawn.
            EXPECT_EQ(Text(dlg, IDC_RESULT), m_tree.Path("a.txt"));

            m_tree.File("a.txt");
            Draw(dlg);
            EXPECT_TRUE(Enabled(dlg, IDC_EXECUTE));
            Click(dlg, IDC_EXECUTE);
            EXPECT_EQ(ClipboardText(), m_tree.Path("a.txt"));
        });
    }
    ShowTextsIn("ja");
}

// A worker that cannot be started leaves the texts of a starting search, and
// the command idle: the next click starts the draw anew.
TEST_F(DrawCommandTest, a_worker_that_fails_to_start_leaves_the_command_idle) {
    m_tree.Files({"a.txt"});
    Setting("ObjectPath", m_tree.Root());
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        double dFirst = 0;
        {
            CCallFailure noThreads("pthread_create", EAGAIN);
            Click(dlg, IDC_DRAW);
            dFirst = dlg.m_draw.Job().dRandom;
        }
        EXPECT_FALSE(dlg.m_draw.IsRunning());
        EXPECT_EQ(Text(dlg, IDC_DRAW), kStopCaption);
        EXPECT_EQ(Text(dlg, IDC_RESULT), kSearchingText);
        EXPECT_EQ(Text(dlg, IDC_STATUS), kSearchingText);

        Click(dlg, IDC_DRAW);
        EXPECT_NE(dlg.m_draw.Job().dRandom, dFirst) << "the click was taken for a stop";
        ASSERT_TRUE(WaitForIdle(dlg));
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_tree.Path("a.txt"));
    });
}

// A search that runs past half a second counts its matching files in the status
// line, from the count the worker keeps, at a steady pace of at most four
// refreshes a second; before that, and once it is done, the lines are the
// usual ones. The walk is held at "gate" with three files found, and the
// clock is set by hand, so the count and the moment are known.
TEST_F(DrawCommandTest, a_long_search_counts_its_files_in_the_status_line) {
    m_tree.Files({"a.txt", "b.txt", "c.txt", "x.bin", "gate/d.txt"});
    Setting("ObjectPath", m_tree.Root());
    Setting("WildCard", "*.txt");
    Setting("SearchSubFolder", "1");
    CClockOverride clock(1000);
    CWalkGate gate(m_tree.Path("gate"));
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(gate.WaitUntilHeld());
        clock.Set(1499);
        EXPECT_EVENTUALLY(dlg.m_ticks.size() >= 2);
        EXPECT_EQ(Text(dlg, IDC_STATUS), kSearchingText);

        clock.Set(1500);
        EXPECT_EVENTUALLY_EQ(Text(dlg, IDC_STATUS), std::string(kSearchingText) + " 3");
        EXPECT_EQ(Text(dlg, IDC_RESULT), kSearchingText);
        EXPECT_EQ(Text(dlg, IDC_DRAW), kStopCaption);
        const std::size_t nTicks = dlg.m_ticks.size();
        EXPECT_EVENTUALLY(dlg.m_ticks.size() >= nTicks + 2);
        // Ticks keep to a 250 ms grid: one that comes late may be followed
        // closely by the next, but no stretch holds more ticks than its grid
        // points, each a little early at the most.
        const std::size_t n = dlg.m_ticks.size();
        EXPECT_GE(dlg.m_ticks[n - 1] - dlg.m_ticks[0], (n - 2) * std::chrono::milliseconds(237));

        gate.Release();
        clock.Set(1600);
        ASSERT_TRUE(WaitForIdle(dlg));
        EXPECT_EQ(Text(dlg, IDC_STATUS), StatusLine(4, 600, kComplete));
    });
}

// No-repeat, turned on in the options: every draw, after a search or locked,
// picks among the files not drawn yet for that search and says how many are
// left; the draw after the last one begins a new round. The clear button
// begins one too, and with the option off the plain pick is back.
TEST_F(DrawCommandTest, no_repeat_draws_each_file_once_a_round_and_says_what_is_left) {
    m_tree.Files({"a.txt", "b.txt", "sub/c.txt", "sub/d.txt", "e.bin"});
    Setting("ObjectPath", m_tree.Root());
    Setting("WildCard", "*.txt");
    Setting("SearchSubFolder", "1");
    Option("NoRepeat", "1");
    CClockOverride clock(10);
    const auto status = [](const std::string& strRound, int nLeft) {
        return StatusLine(4, 0, kComplete) + strRound + "まだ引いていないファイルは残り" +
               std::to_string(nLeft) + "。";
    };
    const std::string kNewRound = "すべて引き終えたので、最初から引き直しました。";
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        std::set<std::string> drawn;
        auto* pStatus = qobject_cast<QLabel*>(ControlOf(dlg, IDC_STATUS));
        ASSERT_NE(pStatus, nullptr);
        const int nOneLine = pStatus->height();
        for (int nLeft : {3, 2}) {
            Draw(dlg);
            EXPECT_EQ(Text(dlg, IDC_STATUS), status("", nLeft));
            drawn.insert(Text(dlg, IDC_RESULT));
        }
        // The longer line wraps: the status line grows to show all of it.
        EXPECT_GT(pStatus->height(), nOneLine);
        EXPECT_GE(pStatus->height(), pStatus->heightForWidth(pStatus->width()));
        // Locked draws go on with the same round.
        Click(dlg, IDC_NO_RESEARCH);
        for (int nLeft : {1, 0}) {
            SetText(dlg, IDC_STATUS, "");
            Click(dlg, IDC_DRAW);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !Text(dlg, IDC_STATUS).empty(); }, 10000));
            EXPECT_EQ(Text(dlg, IDC_STATUS), status("", nLeft));
            drawn.insert(Text(dlg, IDC_RESULT));
        }
        const std::set<std::string> all = {m_tree.Path("a.txt"), m_tree.Path("b.txt"),
                                           m_tree.Path("sub/c.txt"), m_tree.Path("sub/d.txt")};
        EXPECT_EQ(drawn, all);

        Click(dlg, IDC_NO_RESEARCH);
        Draw(dlg);
        EXPECT_EQ(Text(dlg, IDC_STATUS), status(kNewRound, 3));
        EXPECT_EQ(all.count(Text(dlg, IDC_RESULT)), 1u);

        QObject guard;
        AnswerModal(&guard, [](QDialog* pOptions) {
            for (auto* pButton : pOptions->findChildren<QAbstractButton*>()) {
                if (pButton->text() == QString::fromUtf8("履歴を消去"))
                    QTest::mouseClick(pButton, Qt::LeftButton);
            }
        });
        dlg.SendMessageA(WM_SYSCOMMAND, IDM_OPTIONS, 0);
        Draw(dlg);
        EXPECT_EQ(Text(dlg, IDC_STATUS), status("", 3)) << "the clear button kept the round";

        dlg.m_options.bNoRepeat = 0;
        Draw(dlg);
        EXPECT_EQ(Text(dlg, IDC_STATUS), StatusLine(4, 0, kComplete));
        EXPECT_EQ(Text(dlg, IDC_RESULT),
                  WorkerPick(m_tree.Root(), "*.txt", 1, dlg.m_draw.Job().dRandom));
    });
}

// A draw used to wait for ever for a history whose lock another copy held
// (stopped with Ctrl-Z, say): the window stayed on 検索中..., 検索を中止 did
// nothing, and the search lock's draw and Esc froze the window itself. The
// wait runs on the worker, always: the window answers meanwhile, and a click
// on the draw button, or the close, ends it, the draw made without the
// history.
TEST_F(DrawCommandTest, a_draw_waiting_for_the_history_s_lock_leaves_the_window_free) {
    m_tree.Files({"a.txt", "b.txt", "c.txt"});
    Setting("ObjectPath", m_tree.Root());
    Option("NoRepeat", "1");
    CClockOverride clock(10);
    CDrawDlgProbe dlg;
    const std::string strNotKept = "履歴を保存できませんでした。";
    Run(dlg, [&] {
        Draw(dlg);
        ASSERT_EQ(Text(dlg, IDC_STATUS),
                  StatusLine(3, 0, kComplete) + "まだ引いていないファイルは残り2。");
        faults::Reset();
        CDrawHistory holder(DefaultHistoryPath());
        ASSERT_EQ(holder.Load(), HistoryLoad::Kept);
        for (bool bLocked : {false, true}) {
            SCOPED_TRACE(bLocked ? "the search lock's draw" : "a search");
            if (bLocked)
                Click(dlg, IDC_NO_RESEARCH);
            const int nSleeps = faults::Calls("nanosleep");
            Click(dlg, IDC_DRAW);
            // Waiting for the lock, while this thread runs the window.
            EXPECT_EVENTUALLY(faults::Calls("nanosleep") > nSleeps);
            ASSERT_TRUE(dlg.m_draw.IsRunning());
            Click(dlg, IDC_DRAW);
            EXPECT_TRUE(WaitForIdle(dlg));
            EXPECT_LT(faults::Calls("nanosleep") - nSleeps, 100) << "stopped well before its end";
            EXPECT_EQ(Text(dlg, IDC_STATUS), StatusLine(3, 0, kComplete) +
                                                 "まだ引いていないファイルは残り1。" + strNotKept);
            EXPECT_TRUE(Enabled(dlg, IDC_EXECUTE));
        }
        // The close while a draw waits stops it too.
        const int nSleeps = faults::Calls("nanosleep");
        Click(dlg, IDC_DRAW);
        EXPECT_EVENTUALLY(faults::Calls("nanosleep") > nSleeps);
    });
    EXPECT_LT(faults::Calls("nanosleep"), 300) << "each wait ended at its stop";
    faults::Reset();
}

// A history that cannot be read or replaced (here its file is a folder) costs
// only the memory of the draws: each still draws, and the status line says
// the history was not kept.
TEST_F(DrawCommandTest, a_history_that_cannot_be_kept_still_draws_and_says_so) {
    m_tree.Files({"a.txt", "b.txt"});
    Setting("ObjectPath", m_tree.Root());
    Option("NoRepeat", "1");
    std::filesystem::create_directories(DefaultHistoryPath());
    CClockOverride clock(10);
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        Draw(dlg);
        EXPECT_EQ(Text(dlg, IDC_STATUS), StatusLine(2, 0, kComplete) +
                                             "まだ引いていないファイルは残り1。"
                                             "履歴を保存できませんでした。");
        EXPECT_EQ(Text(dlg, IDC_RESULT).rfind(m_tree.Root() + "/", 0), 0u);
        EXPECT_TRUE(Enabled(dlg, IDC_EXECUTE));
    });
    EXPECT_TRUE(std::filesystem::is_directory(DefaultHistoryPath()));
}

} // namespace

// Each draw puts its folder first among the recent folders, the locked one
// too, in its normal spelling; a search that drew nothing adds none.
TEST_F(DrawCommandTest, each_draw_leads_the_recent_folders_with_its_folder) {
    m_tree.Files({"one/a.txt", "two/b.txt", "three/c.txt", "none/d.bin"});
    Setting("WildCard", "*.txt");
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        for (const char* pszFolder : {"one", "two/", "three/."}) {
            SetText(dlg, IDC_FOLDER, m_tree.Path(pszFolder));
            Draw(dlg);
        }
        SetText(dlg, IDC_FOLDER, m_tree.Path("none"));
        Draw(dlg);
        ASSERT_EQ(Text(dlg, IDC_RESULT), kNotFound);
        EXPECT_EQ(ReadRecentFolders(DefaultRecentFoldersPath()),
                  (std::vector<std::string>{m_tree.Path("three"), m_tree.Path("two"),
                                            m_tree.Path("one")}));
        SetText(dlg, IDC_FOLDER, m_tree.Path("two"));
        Draw(dlg);
        Click(dlg, IDC_NO_RESEARCH);
        SetText(dlg, IDC_FOLDER, m_tree.Path("one"));
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(dlg, IDC_EXECUTE); }, 10000));
        EXPECT_EQ(ReadRecentFolders(DefaultRecentFoldersPath()),
                  (std::vector<std::string>{m_tree.Path("two"), m_tree.Path("three"),
                                            m_tree.Path("one")}));
    });
}
