// Back and forward through the window's draws on the real window: the keys
// Alt+Left and Alt+Right, the drawn file's menu, what a step shows (the path,
// the execute button, the status line) and what it leaves alone (the action,
// the history, a running search).

#include "DrawWindow.h"
#include "support/WalkGate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <sstream>

namespace {

std::string ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

// Every file below the folder, with its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& strFolder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(strFolder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}

class DrawStepsTest : public DrawWindowTest {
  protected:
    // Three draws, from three folders of one file each, so that each draw's
    // file is known: m_drawn[0] is the oldest.
    void DrawThree(CDrawDlgProbe& dlg) {
        for (const char* pszFolder : {"one", "two", "three"}) {
            SetText(dlg, IDC_FOLDER, m_tree.Path(pszFolder));
            Draw(dlg);
            m_drawn.push_back(Text(dlg, IDC_RESULT));
        }
        ASSERT_EQ(m_drawn,
                  (std::vector<std::string>{m_tree.Path(m_files[0]), m_tree.Path(m_files[1]),
                                            m_tree.Path(m_files[2])}));
    }
    // Alt+Left (back) or Alt+Right (forward), typed where the focus is.
    static void Step(const CDrawDlgProbe& dlg, char cStep) {
        QWidget* pFocus = QApplication::focusWidget();
        QTest::keyClick(pFocus != nullptr ? pFocus : ControlOf(dlg, IDC_FOLDER),
                        cStep == '<' ? Qt::Key_Left : Qt::Key_Right, Qt::AltModifier);
    }
    std::string ShownStatus(int nPlace, int nCount, const std::string& strPath) const {
        return std::to_string(nCount) + "件中" + std::to_string(nPlace) +
               "件目の引いたファイル: " + strPath.substr(strPath.rfind('/') + 1);
    }
    // A field's menu, as the Menu key opens it on the field.
    static QMenu* OpenMenu(const CDrawDlgProbe& dlg, int nId = IDC_RESULT) {
        QWidget* pField = ControlOf(dlg, nId);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                pField->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(pField, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    std::vector<std::string> m_files{"one/a.txt", "two/b.txt", "three/c.txt"};
    std::vector<std::string> m_drawn;
};

// The keys step through the draws as a browser's do: at either end a step
// changes nothing, the status line included; every other step shows its draw
// and says which of how many it is.
TEST_F(DrawStepsTest, the_keys_step_back_and_forward_and_stop_at_either_end) {
    struct Row {
        const char* pszCase;
        const char* pszSteps; // '<' back, '>' forward
        int nShown;           // the index of the draw shown after them
        bool bMoved;          // whether the last step changed what is shown
    };
    const Row rows[] = {
        {"two back, one forward", "<<>", 1, true},
        {"back past the oldest", "<<<<", 0, false},
        {"forward past the newest", ">", 2, false},
        {"back and forward to the newest", "<>", 2, true},
    };
    m_tree.Files(m_files);
    Setting("WildCard", "*.txt");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        m_drawn.clear();
        CDrawDlgProbe dlg;
        Run(dlg, [&] {
            DrawThree(dlg);
            std::string strStatusBefore;
            for (const char* p = row.pszSteps; *p != '\0'; ++p) {
                strStatusBefore = Text(dlg, IDC_STATUS);
                Step(dlg, *p);
            }
            EXPECT_EQ(Text(dlg, IDC_RESULT), m_drawn[row.nShown]);
            EXPECT_TRUE(Enabled(dlg, IDC_EXECUTE));
            EXPECT_EQ(Text(dlg, IDC_STATUS),
                      row.bMoved ? ShownStatus(row.nShown + 1, 3, m_drawn[row.nShown])
                                 : strStatusBefore);
        });
    }
}

// A step shows a draw for the execute button, which acts on it while the file
// is there; it runs no automatic action and leaves the no-repeat history as it
// was. A name that is no UTF-8 comes back byte for byte.
TEST_F(DrawStepsTest, a_step_runs_no_action_and_execute_acts_on_the_draw_shown) {
    m_files[1] = "two/b\xff\xfe.txt";
    m_tree.Files(m_files);
    Setting("WildCard", "*.txt");
    Setting("FileAction", "4");
    Setting("AutoAction", "1");
    Option("NoRepeat", "1");
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        DrawThree(dlg);
        const auto history = FilesBelow(m_state.Root());
        ASSERT_FALSE(history.empty());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        Step(dlg, '<');
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_drawn[1]);
        Step(dlg, '<');
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_drawn[0]);
        EXPECT_EQ(ClipboardText(), "before") << "a step ran the automatic action";
        Click(dlg, IDC_EXECUTE);
        EXPECT_EQ(ClipboardText(), m_drawn[0]);

        std::filesystem::remove(m_drawn[2]);
        Step(dlg, '>');
        Step(dlg, '>');
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_drawn[2]);
        EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE)) << "the file shown is gone";
        Step(dlg, '<');
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_drawn[1]) << "its bytes changed on the way";
        EXPECT_TRUE(Enabled(dlg, IDC_EXECUTE));
        EXPECT_EQ(FilesBelow(m_state.Root()), history);
    });
}

// The drawn file's menu: the two steps, greyed at their ends, the newest
// draws, newest first, the one shown checked, and the copy of its path; an
// entry shows its draw.
TEST_F(DrawStepsTest, the_drawn_file_s_menu_steps_and_lists_the_newest_draws) {
    m_files.push_back("four/a&b.txt");
    m_tree.Files(m_files);
    Setting("WildCard", "*.txt");
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        DrawThree(dlg);
        SetText(dlg, IDC_FOLDER, m_tree.Path("four"));
        Draw(dlg);
        m_drawn.push_back(Text(dlg, IDC_RESULT));
        Step(dlg, '<');

        QMenu* pMenu = OpenMenu(dlg);
        ASSERT_NE(pMenu, nullptr) << "no menu opened";
        struct Entry {
            std::string strText;
            bool bEnabled;
            bool bChecked;
        };
        std::vector<Entry> entries;
        for (QAction* pAction : pMenu->actions())
            entries.push_back(
                {pAction->text().toStdString(), pAction->isEnabled(), pAction->isChecked()});
        const std::vector<Entry> expected = {
            {"前に引いたファイル(&B)\tAlt+Left", true, false},
            {"次に引いたファイル(&F)\tAlt+Right", true, false},
            {"", true, false},
            {"&1 " + m_tree.Path("four/a&&b.txt"), true, false},
            {"&2 " + m_drawn[2], true, true},
            {"&3 " + m_drawn[1], true, false},
            {"&4 " + m_drawn[0], true, false},
            {"", true, false},
            {"パスをコピー(&C)", true, false},
        };
        ASSERT_EQ(entries.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(entries[i].strText, expected[i].strText) << i;
            EXPECT_EQ(entries[i].bEnabled, expected[i].bEnabled) << i;
            EXPECT_EQ(entries[i].bChecked, expected[i].bChecked) << i;
        }
        pMenu->actions()[6]->trigger();
        pMenu->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Text(dlg, IDC_RESULT) == m_drawn[0]; }, 5000));
        EXPECT_EQ(Text(dlg, IDC_STATUS), ShownStatus(1, 4, m_drawn[0]));

        pMenu = OpenMenu(dlg);
        ASSERT_NE(pMenu, nullptr);
        EXPECT_FALSE(pMenu->actions()[0]->isEnabled()) << "back from the oldest";
        EXPECT_TRUE(pMenu->actions()[1]->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        pMenu->actions().back()->trigger();
        pMenu->hide();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ClipboardText() == m_drawn[0]; }, 5000))
            << "the path shown was not copied";

        // Every other field keeps its own edit menu.
        pMenu = OpenMenu(dlg, IDC_FOLDER);
        ASSERT_NE(pMenu, nullptr);
        EXPECT_NE(pMenu->actions()[0]->text().toStdString(), expected[0].strText);
        pMenu->hide();
    });
}

// While a search runs the field shows it: a step changes nothing, and the
// execute button stays off until the search's own end.
TEST_F(DrawStepsTest, no_step_while_a_search_runs) {
    m_files.push_back("gate/d.txt");
    m_tree.Files(m_files);
    Setting("WildCard", "*.txt");
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        DrawThree(dlg);
        CWalkGate gate(m_tree.Path("gate"));
        SetText(dlg, IDC_FOLDER, m_tree.Root());
        Click(dlg, IDC_SUBFOLDERS);
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(gate.WaitUntilHeld());
        Step(dlg, '<');
        EXPECT_EQ(Text(dlg, IDC_RESULT), kSearchingText);
        EXPECT_FALSE(Enabled(dlg, IDC_EXECUTE));
        gate.Release();
        ASSERT_TRUE(WaitForIdle(dlg));
    });
}

// A thousand steps back and forth keep nothing: the heap in use after them is
// what it was after the first hundred.
TEST_F(DrawStepsTest, a_thousand_steps_keep_no_memory) {
    m_tree.Files(m_files);
    Setting("WildCard", "*.txt");
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        DrawThree(dlg);
        const auto steps = [&](int nRounds) {
            for (int i = 0; i < nRounds; ++i) {
                Step(dlg, '<');
                Step(dlg, '<');
                Step(dlg, '>');
                Step(dlg, '>');
            }
            QCoreApplication::processEvents();
        };
        steps(25);
        const std::size_t nBefore = mallinfo2().uordblks;
        steps(250);
        const std::size_t nAfter = mallinfo2().uordblks;
        EXPECT_LT(nAfter, nBefore + 16 * 1024)
            << nBefore << " bytes before, " << nAfter << " after";
    });
}

} // namespace
