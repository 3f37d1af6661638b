// The folder field's list on the real window: the recent folders that
// Alt+Down and F4 open, newest first, the completion of a typed path from them
// and from the file system, Enter that still draws, and a listing that hangs
// and holds up nothing.

#include "DrawWindow.h"
#include "support/WalkGate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>

namespace {

class FolderListTest : public DrawWindowTest {
  protected:
    // Draws from each folder in turn, the last one newest.
    void DrawFrom(CDrawDlgProbe& dlg, const std::vector<std::string>& folders) {
        for (const std::string& strFolder : folders) {
            SetText(dlg, IDC_FOLDER, m_tree.Path(strFolder));
            Draw(dlg);
            ASSERT_EQ(Text(dlg, IDC_RESULT).rfind(m_tree.Path(strFolder) + "/", 0), 0u);
        }
    }
    // The list under the field while it is shown: its rows, top first.
    static std::vector<std::string> Listed() {
        auto* pPopup = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        std::vector<std::string> rows;
        if (pPopup == nullptr || !pPopup->isVisible())
            return rows;
        for (int i = 0; i < pPopup->model()->rowCount(); ++i)
            rows.push_back(pPopup->model()->index(i, 0).data().toString().toStdString());
        return rows;
    }
    static QLineEdit* Field(const CDrawDlgProbe& dlg) {
        return qobject_cast<QLineEdit*>(ControlOf(dlg, IDC_FOLDER));
    }
    // Types the text into the emptied folder field, key by key.
    static void Type(const CDrawDlgProbe& dlg, const std::string& strText) {
        Field(dlg)->setFocus();
        Field(dlg)->clear();
        QTest::keyClicks(Field(dlg), QString::fromStdString(strText));
    }
};

// Alt+Down and F4 open the recent folders, newest first; a choice puts the
// folder's bytes in the field, a name that is no UTF-8 too.
TEST_F(FolderListTest, the_keys_open_the_recent_folders_newest_first) {
    const std::string strOdd = "tw\xff"
                               "o";
    m_tree.Files({"one/a.txt", strOdd + "/b.txt", "three/c.txt"});
    Setting("WildCard", "*.txt");
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_F4}) {
        CDrawDlgProbe dlg;
        Run(dlg, [&] {
            DrawFrom(dlg, {"one", strOdd, "three"});
            SetText(dlg, IDC_FOLDER, "");
            Field(dlg)->setFocus();
            QTest::keyClick(Field(dlg), key,
                            key == Qt::Key_Down ? Qt::AltModifier : Qt::NoModifier);
            const std::vector<std::string> rows = Listed();
            ASSERT_EQ(rows.size(), 3u);
            EXPECT_EQ(rows[0], m_tree.Path("three"));
            EXPECT_EQ(rows[2], m_tree.Path("one"));
            QWidget* pPopup = QApplication::activePopupWidget();
            QTest::keyClick(pPopup, Qt::Key_Down);
            QTest::keyClick(pPopup, Qt::Key_Down);
            QTest::keyClick(pPopup, Qt::Key_Return);
            EXPECT_EQ(Text(dlg, IDC_FOLDER), m_tree.Path(strOdd));
            EXPECT_TRUE(Listed().empty());
        });
    }
}

// A typed path is completed from the recent folders that begin with it, then
// from the folders of the file system that do, each once; Enter still draws.
TEST_F(FolderListTest, typing_completes_from_the_recent_folders_then_the_file_system) {
    m_tree.Files({"one/a.txt", "two/b.txt", "three/c.txt", "tall/d.txt", "t.txt"});
    m_tree.Folder(".tiny");
    Setting("WildCard", "*.txt");
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        DrawFrom(dlg, {"one", "two", "three"});
        Type(dlg, m_tree.Path("t"));
        const std::vector<std::string> expected = {m_tree.Path("three"), m_tree.Path("two"),
                                                   m_tree.Path("tall")};
        ASSERT_TRUE(QTest::qWaitFor([&] { return Listed() == expected; }, 5000))
            << Listed().size() << " rows";
        Type(dlg, m_tree.Path(".t"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Listed() == std::vector<std::string>{m_tree.Path(".tiny")}; }, 5000));

        Type(dlg, m_tree.Path("one"));
        ASSERT_EQ(Listed(), std::vector<std::string>{m_tree.Path("one")});
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        ASSERT_TRUE(WaitForIdle(dlg));
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_tree.Path("one/a.txt")) << "Enter did not draw";
    });
}

// While the file system's listing hangs, the window goes on: the recent
// folders still show as the user types, and the listing's folders follow once
// it is back.
TEST_F(FolderListTest, a_listing_that_hangs_holds_up_nothing) {
    m_tree.Files({"one/a.txt", "two/b.txt", "tall/d.txt"});
    Setting("WildCard", "*.txt");
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        DrawFrom(dlg, {"one", "two"});
        CWalkGate gate(m_tree.Root());
        Type(dlg, m_tree.Path("t"));
        ASSERT_TRUE(gate.WaitUntilHeld());
        EXPECT_EQ(Listed(), std::vector<std::string>{m_tree.Path("two")});
        Type(dlg, m_tree.Path("o"));
        EXPECT_EQ(Listed(), std::vector<std::string>{m_tree.Path("one")});
        Type(dlg, m_tree.Path("t"));
        gate.Release();
        const std::vector<std::string> expected = {m_tree.Path("two"), m_tree.Path("tall")};
        EXPECT_TRUE(QTest::qWaitFor([&] { return Listed() == expected; }, 5000));
    });
}

} // namespace
