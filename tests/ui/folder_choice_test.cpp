// The folder field's other sources, the folder browser and drops, and the
// search lock, on the real window.

#include "DrawWindow.h"
#include "support/WalkGate.h"
#include "ui/OptionsDlg.h"

#include <QAccessible>
#include <QFileDialog>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

using FolderChoiceTest = DrawWindowTest;

// A file directly in the root folder, if this machine has one.
std::optional<std::string> FileInRoot() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/", error)) {
        if (entry.is_regular_file(error))
            return entry.path().string();
    }
    return std::nullopt;
}

// What a drop puts into the folder field: only the first item counts; a file
// stands for its folder; an item that names nothing changes nothing.
TEST_F(FolderChoiceTest, a_drop_gives_the_folder_of_its_first_item) {
    m_tree.Files({"music/song.mp3", "music/sub/x.mid"});
    const std::string before = "/before";
    struct Row {
        const char* pszCase;
        std::vector<std::string> items;
        int nTarget; // the control dropped on; 0: the window's background
        std::string strFolder;
    } rows[] = {
        {"a file gives its folder", {m_tree.Path("music/song.mp3")}, 0, m_tree.Path("music")},
        {"a folder is taken as it is", {m_tree.Path("music/sub")}, 0, m_tree.Path("music/sub")},
        {"a folder keeps its closing separator",
         {m_tree.Path("music/sub/")},
         0,
         m_tree.Path("music/sub/")},
        {"only the first item: a file",
         {m_tree.Path("music/song.mp3"), m_tree.Path("music/sub")},
         0,
         m_tree.Path("music")},
        {"only the first item: a folder",
         {m_tree.Path("music/sub"), m_tree.Path("music/song.mp3")},
         0,
         m_tree.Path("music/sub")},
        {"a first item that names nothing changes nothing",
         {m_tree.Path("gone.mp3"), m_tree.Path("music/song.mp3")},
         0,
         before},
        {"dropped on the folder field",
         {m_tree.Path("music/song.mp3")},
         IDC_FOLDER,
         m_tree.Path("music")},
        {"dropped on the wildcard field",
         {m_tree.Path("music/sub")},
         IDC_WILDCARD,
         m_tree.Path("music/sub")},
    };
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.pszCase);
            SetText(dlg, IDC_FOLDER, before);
            const std::string strWildCard = Text(dlg, IDC_WILDCARD);
            QWidget* pTarget = row.nTarget ? ControlOf(dlg, row.nTarget) : WindowOf(dlg);
            ASSERT_TRUE(Drop(pTarget, row.items));
            EXPECT_EQ(Text(dlg, IDC_FOLDER), row.strFolder);
            EXPECT_EQ(Text(dlg, IDC_WILDCARD), strWildCard);
        }
        if (const auto file = FileInRoot()) {
            SCOPED_TRACE("a file directly in the root folder gives the root " + *file);
            ASSERT_TRUE(Drop(WindowOf(dlg), {*file}));
            EXPECT_EQ(Text(dlg, IDC_FOLDER), "/");
        }
    });
}

// With the lock on, the disabled field still takes a drop; a locked draw
// ignores it, unlocking shows it, and the close stores it.
TEST_F(FolderChoiceTest, a_drop_during_the_lock_replaces_the_folder_text_only) {
    m_tree.Files({"a.txt"});
    CTempTree other;
    other.Files({"dropped/b.txt"});
    Setting("ObjectPath", m_tree.Root());
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        Draw(dlg);
        Click(dlg, IDC_NO_RESEARCH);
        ASSERT_FALSE(Enabled(dlg, IDC_FOLDER));
        ASSERT_TRUE(Drop(WindowOf(dlg), {other.Path("dropped")}));
        EXPECT_EQ(Text(dlg, IDC_FOLDER), other.Path("dropped"));
        EXPECT_FALSE(Enabled(dlg, IDC_FOLDER));

        SetText(dlg, IDC_RESULT, "");
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Text(dlg, IDC_RESULT).empty(); }, 10000));
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_tree.Path("a.txt"));

        Click(dlg, IDC_NO_RESEARCH);
        EXPECT_TRUE(Enabled(dlg, IDC_FOLDER));
        EXPECT_EQ(Text(dlg, IDC_FOLDER), other.Path("dropped"));
    });
    EXPECT_EQ(Stored("ObjectPath"), other.Path("dropped"));
}

// Locking shows the inputs of the last search and freezes them; unlocking
// frees them as they are, so what was typed before locking is gone.
TEST_F(FolderChoiceTest, lock_shows_the_last_search_inputs_and_unlock_keeps_them) {
    m_tree.Files({"sub/a.txt"});
    Setting("ObjectPath", m_tree.Root());
    Setting("SearchSubFolder", "1");
    Setting("WildCard", "*.txt");
    const int inputs[] = {IDC_FOLDER, IDC_BROWSE, IDC_SUBFOLDERS, IDC_WILDCARD};
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        Draw(dlg);
        SetText(dlg, IDC_FOLDER, "/typed/afterwards");
        Click(dlg, IDC_SUBFOLDERS);
        ASSERT_FALSE(Checked(dlg, IDC_SUBFOLDERS));
        SetText(dlg, IDC_WILDCARD, "*.typed");

        Click(dlg, IDC_NO_RESEARCH);
        ASSERT_TRUE(Checked(dlg, IDC_NO_RESEARCH));
        for (int nId : inputs)
            EXPECT_FALSE(Enabled(dlg, nId)) << nId;
        EXPECT_EQ(Text(dlg, IDC_FOLDER), m_tree.Root());
        EXPECT_TRUE(Checked(dlg, IDC_SUBFOLDERS));
        EXPECT_EQ(Text(dlg, IDC_WILDCARD), "*.txt");

        Click(dlg, IDC_NO_RESEARCH);
        ASSERT_FALSE(Checked(dlg, IDC_NO_RESEARCH));
        for (int nId : inputs)
            EXPECT_TRUE(Enabled(dlg, nId)) << nId;
        EXPECT_EQ(Text(dlg, IDC_FOLDER), m_tree.Root());
        EXPECT_TRUE(Checked(dlg, IDC_SUBFOLDERS));
        EXPECT_EQ(Text(dlg, IDC_WILDCARD), "*.txt");
    });
}

// However the lock changes (a click, the space bar, a screen reader's toggle,
// a program setting the box itself), it locks and frees the inputs as its click does; and
// so does the options' tick of a search's setting, which frees the clear
// button.
TEST_F(FolderChoiceTest, every_way_a_check_box_changes_runs_its_handler) {
    m_tree.Files({"a.txt"});
    Setting("ObjectPath", m_tree.Root());
    const struct Way {
        const char* pszName;
        std::function<void(QWidget*)> change;
    } ways[] = {
        {"click", [](QWidget* pBox) { QTest::mouseClick(pBox, Qt::LeftButton); }},
        {"space",
         [](QWidget* pBox) {
             pBox->setFocus();
             QTest::keyClick(pBox, Qt::Key_Space);
         }},
        {"screen reader",
         [](QWidget* pBox) {
             QAccessibleActionInterface* pActions =
                 QAccessible::queryAccessibleInterface(pBox)->actionInterface();
             ASSERT_NE(pActions, nullptr);
             pActions->doAction(QAccessibleActionInterface::toggleAction());
         }},
        {"program",
         [](QWidget* pBox) {
             auto* pCheck = qobject_cast<QAbstractButton*>(pBox);
             pCheck->setChecked(!pCheck->isChecked());
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.pszName);
        CDrawDlgProbe dlg;
        Run(dlg, [&] {
            Draw(dlg);
            SetText(dlg, IDC_FOLDER, "/typed/afterwards");
            way.change(ControlOf(dlg, IDC_NO_RESEARCH));
            ASSERT_TRUE(Checked(dlg, IDC_NO_RESEARCH));
            EXPECT_FALSE(Enabled(dlg, IDC_FOLDER));
            EXPECT_FALSE(Enabled(dlg, IDC_WILDCARD));
            EXPECT_EQ(Text(dlg, IDC_FOLDER), m_tree.Root());
            way.change(ControlOf(dlg, IDC_NO_RESEARCH));
            ASSERT_FALSE(Checked(dlg, IDC_NO_RESEARCH));
            EXPECT_TRUE(Enabled(dlg, IDC_FOLDER));
            EXPECT_TRUE(Enabled(dlg, IDC_WILDCARD));
        });

        DrawOptions options;
        SearchJob current;
        COptionsDlg options_dlg(options, current);
        RunModal(options_dlg, [&](QWidget*) {
            options_dlg.GetDlgItem(IDC_CLEAR_HISTORY)->EnableWindow(FALSE);
            way.change(ControlOf(options_dlg, IDC_SKIP_HIDDEN));
            EXPECT_TRUE(Enabled(options_dlg, IDC_CLEAR_HISTORY));
        });
    }
}

// A click refused for an empty folder empties the job's folder, so the lock
// then shows an empty field, while the list drawn from is the earlier search's.
TEST_F(FolderChoiceTest, lock_after_a_refused_empty_folder_shows_it_empty) {
    m_tree.Files({"a.txt"});
    Setting("ObjectPath", m_tree.Root());
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        Draw(dlg);
        SetText(dlg, IDC_FOLDER, "");
        Click(dlg, IDC_DRAW);
        Click(dlg, IDC_NO_RESEARCH);
        EXPECT_EQ(Text(dlg, IDC_FOLDER), "");
        SetText(dlg, IDC_RESULT, "");
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Text(dlg, IDC_RESULT).empty(); }, 10000));
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_tree.Path("a.txt"));
    });
}

// The browser opens over the main window at the folder that the field names.
// Cancelled, it changes nothing; a search that ends meanwhile is shown while it
// is still open.
TEST_F(FolderChoiceTest, browse_cancelled_changes_nothing) {
    m_tree.Files({"music/a.txt", "gate/b.txt"});
    Setting("ObjectPath", m_tree.Path("music"));
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        CWalkGate gate(m_tree.Path("music"));
        Click(dlg, IDC_DRAW);
        ASSERT_TRUE(gate.WaitUntilHeld());
        QObject guard;
        bool bAnswered = false;
        AnswerModal(&guard, [&](QDialog* pModal) {
            auto* pChooser = qobject_cast<QFileDialog*>(pModal);
            ASSERT_NE(pChooser, nullptr);
            EXPECT_EQ(pChooser->parentWidget(), WindowOf(dlg));
            EXPECT_EQ(pChooser->windowTitle(), QString::fromUtf8("フォルダの選択"));
            EXPECT_EQ(pChooser->selectedFiles().value(0).toStdString(), m_tree.Path("music"));
            gate.Release();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return Text(dlg, IDC_RESULT) == m_tree.Path("music/a.txt"); }, 10000))
                << "the completion waited for the browser";
            bAnswered = true;
        });
        Click(dlg, IDC_BROWSE);
        EXPECT_TRUE(bAnswered);
        EXPECT_EQ(Text(dlg, IDC_FOLDER), m_tree.Path("music"));
    });
}

TEST_F(FolderChoiceTest, browse_accepted_puts_the_chosen_folder_in_the_field) {
    m_tree.Folder("start");
    m_tree.Folder("chosen/日本語");
    Setting("ObjectPath", m_tree.Path("start"));
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        QObject guard;
        AnswerModal(&guard, [&](QDialog* pModal) {
            auto* pChooser = qobject_cast<QFileDialog*>(pModal);
            ASSERT_NE(pChooser, nullptr);
            pChooser->selectFile(QString::fromStdString(m_tree.Path("chosen/日本語")));
            static_cast<QDialog*>(pChooser)->accept();
        });
        Click(dlg, IDC_BROWSE);
        EXPECT_EQ(Text(dlg, IDC_FOLDER), m_tree.Path("chosen/日本語"));
    });
}

} // namespace
