// The window's draw controller without the window: its notices taken from a
// queue of its own, and the draws it keeps.

#include "support/MessageQueue.h"
#include "support/TempTree.h"
#include "ui/DrawController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

WalkOptions Walk(const std::string& strFolder, const char* pszWildCard = "*.txt") {
    WalkOptions walk;
    walk.szFolder = strFolder;
    walk.szWildCard = pszWildCard;
    walk.bSubFolder = 1;
    return walk;
}

class DrawControllerTest : public ::testing::Test {
  protected:
    DrawControllerTest() : m_draw(kSeed) {
        m_draw.SetNotifyWindow(m_queue.Handle());
        m_tree.Files({"a.txt", "b.txt", "skip.bin", "gate/c.txt", "gate/d.txt"});
    }

    // Takes the draw's notice, which must come, and finishes the draw.
    DrawDone Notice() {
        QueuedMessage message{};
        EXPECT_TRUE(m_queue.WaitMessageFor(10000, message)) << "no notice came";
        EXPECT_EQ(message.message, WM_SEARCH_DONE);
        return m_draw.Finish();
    }

    static constexpr DWORD kSeed = 20240601;
    CMessageQueue m_queue;
    CDrawController m_draw;
    CTempTree m_tree;
};

// The draws are kept in order, a draw that found nothing left out, up to the
// most kept: then the oldest gives way.
TEST_F(DrawControllerTest, the_drawn_files_are_kept_in_order_up_to_the_most) {
    CTempTree none;
    ASSERT_EQ(m_draw.Search(Walk(m_tree.Root()), false), DrawStart::Started);
    const std::string strFirst = Notice().strPath;
    ASSERT_EQ(m_draw.Search(Walk(none.Root()), false), DrawStart::Started);
    EXPECT_EQ(Notice().strPath, "");
    EXPECT_EQ(m_draw.Draws(), std::vector<std::string>{strFirst});

    ASSERT_EQ(m_draw.Search(Walk(m_tree.Root()), false), DrawStart::Started);
    std::vector<std::string> drawn{strFirst, Notice().strPath};
    while (drawn.size() < CDrawController::MOST_KEPT_DRAWS + 2) {
        m_draw.DrawFromLastSearch(false);
        drawn.push_back(Notice().strPath);
    }
    const std::vector<std::string> kept(drawn.end() - CDrawController::MOST_KEPT_DRAWS,
                                        drawn.end());
    EXPECT_EQ(m_draw.Draws(), kept);
}

} // namespace
