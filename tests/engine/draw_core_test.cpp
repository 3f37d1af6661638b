// A front end's draws without a front end: their completions posted to a
// queue of the test's own. A search, its stop, the search lock's draw from the
// kept tables, the refused search, the result and status line at each end,
// the generator's one number per draw, and a walk whose files are drawn after
// it, several at once.

#include "engine/DrawCore.h"
#include "engine/MersenneTwister.h"
#include "platform/system/messages/WindowHandle.h"
#include "platform/system/messages/WindowMessages.h"
#include "support/ClockOverride.h"
#include "support/MessageQueue.h"
#include "support/TempTree.h"
#include "support/WalkGate.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kDone = WM_APP + 7;

const std::string kComplete = "全ファイルを検索完了しました。";
const std::string kStopped = "指示により中断しました。";

std::string StatusLine(DWORD dwFound, DWORD dwElapsed, const std::string& strEnd) {
    return std::to_string(dwFound) + "のファイルを発見、処理時間" + std::to_string(dwElapsed) +
           "ミリ秒。" + strEnd;
}

WalkOptions Walk(const std::string& strFolder, const char* pszWildCard = "*.txt") {
    WalkOptions walk;
    walk.szFolder = strFolder;
    walk.szWildCard = pszWildCard;
    walk.bSubFolder = 1;
    return walk;
}

class DrawCoreTest : public ::testing::Test {
  protected:
    DrawCoreTest() : m_draw(kSeed) {
        m_draw.SetDone([hWnd = m_queue.Handle()] { PostMessageA(hWnd, kDone, 0, 0); });
        m_expected.Seed(kSeed);
        m_tree.Files({"a.txt", "b.txt", "skip.bin", "gate/c.txt", "gate/d.txt"});
    }

    // Takes the draw's completion, which must come, and finishes the draw.
    DrawDone Notice() {
        QueuedMessage message{};
        EXPECT_TRUE(m_queue.WaitMessageFor(10000, message)) << "no completion came";
        EXPECT_EQ(message.message, kDone);
        return m_draw.Finish();
    }
    // No completion is queued now, and none can come: nothing runs.
    void ExpectNoNotice() {
        EXPECT_FALSE(m_draw.IsRunning());
        QueuedMessage message{};
        EXPECT_FALSE(m_queue.WaitMessageFor(0, message));
    }
    // The draw took the generator's next number.
    void ExpectNextNumber(const char* pszDraw) {
        EXPECT_EQ(m_draw.Job().dRandom, m_expected.NextFraction()) << pszDraw;
    }

    static constexpr DWORD kSeed = 20240601;
    CClockOverride m_clock{1000};
    CMessageQueue m_queue;
    CDrawCore m_draw;
    CMersenneTwister m_expected;
    CTempTree m_tree;
};

// Each draw that stops nothing takes exactly one number, in order, whatever it
// becomes: a search, a refused one, the search lock's draw with and without
// no-repeat. A stop takes none, and neither does the notice.
TEST_F(DrawCoreTest, each_draw_takes_one_number_and_a_stop_none) {
    {
        CWalkGate gate(m_tree.Path("gate"));
        ASSERT_EQ(m_draw.Search(Walk(m_tree.Root()), false), DrawStart::Started);
        ExpectNextNumber("search");
        ASSERT_TRUE(gate.WaitUntilHeld());
        const double dDrawn = m_draw.Job().dRandom;
        m_draw.Stop();
        m_draw.Stop();
        EXPECT_EQ(m_draw.Job().dRandom, dDrawn) << "a stop took a number";
        gate.Release();
        Notice();
    }
    EXPECT_EQ(m_draw.Search(Walk(""), false), DrawStart::NoFolder);
    ExpectNextNumber("refused search");
    ExpectNoNotice();

    EXPECT_EQ(m_draw.DrawFromLastSearch(false), DrawStart::Started);
    ExpectNextNumber("locked draw");
    Notice();
    EXPECT_EQ(m_draw.DrawFromLastSearch(true), DrawStart::Started);
    ExpectNextNumber("locked no-repeat draw");
    Notice();
    EXPECT_EQ(m_draw.Search(Walk(m_tree.Root()), false), DrawStart::Started);
    ExpectNextNumber("search after all");
    Notice();
}

// A draw that gives every folder the same chance takes two numbers, the
// folder's first, a refused one and the search lock's too; a plain draw after
// it takes one again.
TEST_F(DrawCoreTest, a_draw_by_folder_takes_two_numbers) {
    auto expectTwo = [&](const char* pszDraw) {
        ExpectNextNumber(pszDraw);
        EXPECT_EQ(m_draw.Job().dInFolder, m_expected.NextFraction()) << pszDraw;
        EXPECT_EQ(m_draw.Job().bByFolder, 1) << pszDraw;
    };
    m_tree.Files({"one/a", "many/b", "many/c"});
    EXPECT_EQ(m_draw.Search(Walk(m_tree.Root()), false, true), DrawStart::Started);
    expectTwo("search by folder");
    Notice();
    EXPECT_EQ(m_draw.Search(Walk(""), false, true), DrawStart::NoFolder);
    expectTwo("refused search by folder");
    EXPECT_EQ(m_draw.DrawFromLastSearch(true, true), DrawStart::Started);
    expectTwo("locked no-repeat draw by folder");
    Notice();
    EXPECT_EQ(m_draw.Search(Walk(m_tree.Root()), false), DrawStart::Started);
    ExpectNextNumber("plain search after them");
    EXPECT_EQ(m_draw.Job().bByFolder, 0);
    Notice();
}

// What each notice gives, and what the search lock then draws from: the
// tables and inputs of the last search that ran, whatever searches were
// refused or asked for since. Clock readings at the draw and at its notice
// give the time in the status line.
TEST_F(DrawCoreTest, each_notice_gives_the_result_and_status_of_its_draw) {
    CTempTree none;
    none.Files({"x.bin"});
    const std::set<std::string> all = {m_tree.Path("a.txt"), m_tree.Path("b.txt"),
                                       m_tree.Path("gate/c.txt"), m_tree.Path("gate/d.txt")};
    const std::set<std::string> beforeGate = {m_tree.Path("a.txt"), m_tree.Path("b.txt")};
    enum class Act { Search, StoppedSearch, Refused, Locked };
    struct Row {
        const char* pszCase;
        Act act;
        std::string strFolder;
        std::string strStatus;
        std::set<std::string> results; // empty: none drawn
        std::string strLockedFolder;   // what the search lock shows after it
    } rows[] = {
        {"complete search", Act::Search, m_tree.Root(), StatusLine(4, 35, kComplete), all,
         m_tree.Root()},
        {"locked draw after it", Act::Locked, "", StatusLine(4, 35, kComplete), all, m_tree.Root()},
        {"search stopped at the gate", Act::StoppedSearch, m_tree.Root(),
         StatusLine(2, 35, kStopped), beforeGate, m_tree.Root()},
        {"locked draw repeats the stop", Act::Locked, "", StatusLine(2, 35, kStopped), beforeGate,
         m_tree.Root()},
        {"a refused search keeps the tables, shows no folder", Act::Refused, "", "", {}, ""},
        {"locked draw after the refusal", Act::Locked, "", StatusLine(2, 35, kStopped), beforeGate,
         ""},
        {"search that finds none",
         Act::Search,
         none.Root(),
         StatusLine(0, 35, kComplete),
         {},
         none.Root()},
        {"locked draw from no files",
         Act::Locked,
         "",
         StatusLine(0, 35, kComplete),
         {},
         none.Root()},
    };
    DWORD dwNow = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        dwNow += 1000;
        m_clock.Set(dwNow);
        DrawDone done;
        switch (row.act) {
        case Act::Refused:
            EXPECT_EQ(m_draw.Search(Walk(row.strFolder), false), DrawStart::NoFolder);
            ExpectNoNotice();
            EXPECT_EQ(m_draw.Job().walk.szFolder, row.strLockedFolder);
            continue;
        case Act::Locked:
            EXPECT_EQ(m_draw.DrawFromLastSearch(false), DrawStart::Started);
            EXPECT_FALSE(m_draw.IsRunning()) << "a plain locked draw needs no worker";
            m_clock.Set(dwNow + 35);
            done = Notice();
            break;
        case Act::Search:
            ASSERT_EQ(m_draw.Search(Walk(row.strFolder), false), DrawStart::Started);
            EXPECT_TRUE(m_draw.IsRunning());
            m_clock.Set(dwNow + 35);
            done = Notice();
            break;
        case Act::StoppedSearch: {
            CWalkGate gate(m_tree.Path("gate"));
            ASSERT_EQ(m_draw.Search(Walk(row.strFolder), false), DrawStart::Started);
            ASSERT_TRUE(gate.WaitUntilHeld());
            m_draw.Stop();
            gate.Release();
            m_clock.Set(dwNow + 35);
            done = Notice();
            break;
        }
        }
        EXPECT_FALSE(m_draw.IsRunning());
        EXPECT_EQ(done.strStatus.Str(), row.strStatus);
        if (row.results.empty())
            EXPECT_EQ(done.strPath, "");
        else
            EXPECT_EQ(row.results.count(done.strPath), 1u) << done.strPath;
        EXPECT_EQ(m_draw.Job().walk.szFolder, row.strLockedFolder);
        EXPECT_EQ(m_draw.Job().walk.szWildCard, "*.txt");
    }
}

// A walk draws nothing itself; the draws after it take first the numbers it
// took (the given fraction in the place of the generator's first), then the
// generator's next, in the order a draw of several by the same fractions
// takes them.
TEST_F(DrawCoreTest, draws_after_a_walk_take_its_numbers_then_the_generators) {
    m_tree.Files({"one/e.txt", "many/f.txt", "many/g.txt", "many/h.txt"});
    const struct {
        const char* pszCase;
        bool bByFolder;
        std::optional<double> dFirst;
    } rows[] = {
        {"plain", false, std::nullopt},
        {"given fraction", false, 0.75},
        {"by folder", true, std::nullopt},
        {"by folder, given fraction", true, 0.75},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszCase);
        CDrawCore draw(kSeed);
        CMersenneTwister generator;
        generator.Seed(kSeed);
        std::vector<double> fractions;
        if (row.dFirst)
            fractions.push_back(*row.dFirst);
        while (fractions.size() < 12)
            fractions.push_back(generator.NextFraction());

        std::vector<std::string> expected;
        SearchJob job;
        job.walk = Walk(m_tree.Root());
        job.bByFolder = row.bByFolder ? 1 : 0;
        WalkIntoTables(job);
        std::size_t nNext = 0;
        DrawSeveralFromTables(
            job, 4, [&] { return fractions.at(nNext++); }, expected);
        ASSERT_EQ(expected.size(), 4u);

        ASSERT_EQ(draw.Walk(Walk(m_tree.Root()), false, row.bByFolder, row.dFirst),
                  DrawStart::Started);
        EXPECT_EQ(draw.Job().dRandom, fractions[0]);
        EXPECT_EQ(draw.DrawSeveral(4), expected);
        EXPECT_FALSE(draw.IsRunning());
        EXPECT_EQ(draw.Job().dwFound, 8u);
    }
}

} // namespace
