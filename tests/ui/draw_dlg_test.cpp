// The main window: its controls against the template, the settings it reads
// and writes, its system menu and about box, its minimised picture, and a
// close while a search runs. Driven offscreen through its own modal run.

#include "TemplateCheck.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/WinApp.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "support/DialogDriver.h"
#include "support/Eventually.h"
#include "support/Language.h"
#include "support/ListingObserver.h"
#include "support/OtherUser.h"
#include "support/SeenMessageBox.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"
#include "ui/DrawDlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

// The main window with what a test must see of it. It is the application's
// main window, as the application's start-up makes it.
class CTestDrawDlg : public CDrawDlg {
  public:
    // AfxGetApp() is dereferenced here, so the dialog can only be made while an application object
    // lives; in these tests that is the fixture's m_app.
    CTestDrawDlg() { AfxGetApp()->m_pMainWnd = this; }
    using CDrawDlg::m_draw;
    using CDrawDlg::m_hIcon;
    // Completion notices that reached the window. The test of a close during a search expects it
    // to stay 0.
    int m_nSearchDoneSeen = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Counted before the base class sees the message, so a notice counts even if the dialog
        // then does nothing with it.
        if (message == WM_SEARCH_DONE)
            ++m_nSearchDoneSeen;
        return CDrawDlg::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a temporary folder and an application object whose settings file lies in that
// folder. What a dialog writes at its close is then read back with ReadIni() or through m_app, and
// no test sees the settings another one left.
class DrawDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApplication();
        AfxSetResourceHandle(ProgramResources());
        // The name must come from malloc, as strdup's does: the test of failing saves releases it
        // with std::free before it sets another.
        m_app.m_pszProfileName = strdup(IniPath().c_str());
    }
    void TearDown() override { AfxSetResourceHandle(nullptr); }

    std::string IniPath() const { return m_tree.Path("velbrina.ini"); }
    void WriteIni(const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before a dialog is made. Binary mode keeps names that are no UTF-8, and the line ends,
        // as given.
        std::ofstream(IniPath(), std::ios::binary) << text;
    }
    std::string ReadIni() const {
        // A missing file is no error here: nothing is read and the result is an empty string, so a
        // search for "[WindowData]" in it ends in npos.
        std::ifstream in(IniPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTempTree m_tree;
    CWinApp m_app;
};

// The control's text as bytes, not as a QString, so that a folder name that is no UTF-8 can be
// compared exactly. The id must exist in the dialog; there is no check for null.
std::string TextOf(const CWnd& dlg, int nId) {
    CString strText;
    dlg.GetDlgItem(nId)->GetWindowTextA(strText);
    return strText.Str();
}

QStringList ItemsOf(const CWnd& dlg, int nId) {
    // The cast gives null for any other kind of control, so the id must be that of a combo box.
    auto* pCombo = qobject_cast<QComboBox*>(ControlOf(dlg, nId));
    QStringList items;
    for (int i = 0; i < pCombo->count(); ++i)
        items << pCombo->itemText(i);
    return items;
}

// The presets in the order of the list. Tests choose by position: index 1 is "*.gif; *.jpg;
// *.png".
const QStringList kWildcards = {"*",
                                "*.gif; *.jpg; *.png",
                                "*.mid; *.mp3; *.ogg",
                                "*.avi; *.mov; *.mpg; *.mpeg; *.rm; *.wmv",
                                "*.swf",
                                "*.txt; *.htm; *.html",
                                "*.doc; *.xls; *.pdf",
                                "*.c; *.cpp; *.h",
                                "*.lzh; *.zip",
                                "*.exe"};
// FileAction in the settings file is a position in this list, so the order is part of the file's
// format: 0 opens the file, 4 copies the path, 6, the last, cuts the file. A stored 9 lies outside
// it. These are the Japanese texts; the template test passes them through TranslateText for the
// other language.
const QStringList kActions = {
    QString::fromUtf8("ファイルを開く"),
    QString::fromUtf8("フォルダを開く"),
    QString::fromUtf8("エクスプローラでフォルダを開く"),
    QString::fromUtf8("プロパティを表示"),
    QString::fromUtf8("パスをクリップボードにコピー"),
    QString::fromUtf8("ファイルをクリップボードにコピー"),
    QString::fromUtf8("ファイルをクリップボードに切り取り"),
};

TEST_F(DrawDlgTest, the_window_shows_every_control_of_its_template_in_tab_order) {
    // Each row has the id, text, kind, whether the control is enabled, its place and size in
    // dialog units, and its style; the order of the rows is the tab order. The enabled flag and
    // the style must agree: the two rows with false are those with WS_DISABLED, as 0x58010000 =
    // 0x50010000 + 0x08000000. The label with style 0x40000000 is a child without WS_VISIBLE and
    // has no size.
    const ControlRow rows[] = {
        {IDC_FOLDER, "", Kind::Edit, true, 14, 18, 219, 12, 0x50810080},
        {IDC_BROWSE, "参照", Kind::Push, true, 237, 17, 25, 14, 0x50010000},
        {IDC_SUBFOLDERS, "サブフォルダも対象にする", Kind::Check, true, 15, 56, 92, 10, 0x50010003},
        {IDC_WILDCARD, "*", Kind::EditableList, true, 160, 55, 102, 85, 0x50210042},
        {IDC_NO_RESEARCH, "再検索を行わない", Kind::Check, false, 15, 87, 70, 12, 0x58010003},
        {IDC_DRAW, "ファイルを引く", Kind::DefaultPush, true, 100, 84, 75, 19, 0x50010001},
        {IDC_RESULT, "", Kind::ReadOnlyEdit, true, 14, 118, 247, 12, 0x50810880},
        {IDC_AUTO_EXECUTE, "引いたときに自動実行", Kind::Check, true, 14, 135, 86, 12, 0x50010003},
        {IDC_STATIC, "引いたファイルに行う操作", Kind::Label, true, 105, 134, 0, 0, 0x40000000},
        {IDC_ACTION, "ファイルを開く", Kind::List, true, 105, 134, 125, 92, 0x50210003},
        {IDC_EXECUTE, "実行", Kind::Push, false, 234, 134, 27, 14, 0x58010000},
        {IDC_STATIC, "ワイルドカード", Kind::Label, true, 114, 57, 45, 10, 0x50020000},
        {IDC_STATIC, "対象フォルダ", Kind::Frame, true, 7, 7, 261, 29, 0x50000007},
        {IDC_STATIC, "オプション", Kind::Frame, true, 7, 43, 261, 32, 0x50000007},
        {IDC_STATIC, "引いたファイル", Kind::Frame, true, 7, 107, 261, 45, 0x50000007},
        {IDC_STATUS, "", Kind::Label, true, 7, 158, 261, 12, 0x50020000},
    };
    // In Japanese and in English, each in its own face and its dialog units.
    for (const char* pszLanguage : {"ja", "en"}) {
        SCOPED_TRACE(pszLanguage);
        // The language is set before the dialog is made, so that the dialog is built with the
        // texts of this round.
        ShowTextsIn(pszLanguage);
        CTestDrawDlg dlg;
        RunModal(dlg, [&](QWidget* pWindow) {
            EXPECT_EQ(pWindow->windowTitle(), "Velbrina");
            // Every size is a picture of its own, sharp where a dock or a dense screen shows it.
            const QList<QSize> iconSizes = pWindow->windowIcon().availableSizes();
            for (int nSize : {16, 22, 24, 32, 48, 64, 128, 256})
                EXPECT_TRUE(iconSizes.contains(QSize(nSize, nSize))) << nSize;
            // 275 by 177 is the window's size in the units of the rows: the frames end at 7 + 261
            // = 268 and the status line at 158 + 12 = 170, which leaves a margin of 7 on both
            // sides.
            ExpectControlsOfTemplate(dlg, pWindow, g_mainDialog, 275, 177, rows);
            EXPECT_EQ(ItemsOf(dlg, IDC_WILDCARD), kWildcards);
            QStringList actions;
            // The actions are translated and so looked up for the current language; the wildcard
            // presets are the same in both and are compared as they stand.
            for (const QString& action : kActions)
                actions << QString::fromUtf8(TranslateText("MainDialog", action.toUtf8()));
            EXPECT_EQ(ItemsOf(dlg, IDC_ACTION), actions);
        });
    }
    // The other tests compare Japanese texts, so the language must not stay English after this
    // one.
    ShowTextsIn("ja");
}

TEST_F(DrawDlgTest, a_first_run_shows_the_defaults_and_esc_writes_the_five_keys_in_order) {
    CTestDrawDlg dlg;
    const int nResult = RunModal(dlg, [&](QWidget* pWindow) {
        EXPECT_EQ(TextOf(dlg, IDC_FOLDER), "");
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_SUBFOLDERS), BST_UNCHECKED);
        EXPECT_EQ(TextOf(dlg, IDC_WILDCARD), "*");
        // The "*" is text in the edit field and not a choice from the list, although the list's
        // first entry reads the same. The action list, which has no edit field, starts with its
        // first entry chosen.
        EXPECT_EQ(dlg.GetDlgItem(IDC_WILDCARD)->SendMessageA(CB_GETCURSEL), CB_ERR);
        EXPECT_EQ(dlg.GetDlgItem(IDC_ACTION)->SendMessageA(CB_GETCURSEL), 0);
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_AUTO_EXECUTE), BST_UNCHECKED);
        EXPECT_EQ(TextOf(dlg, IDC_RESULT), "");
        EXPECT_EQ(TextOf(dlg, IDC_STATUS), "");
        EXPECT_EQ(pWindow->focusWidget(), ControlOf(dlg, IDC_FOLDER));
        // Opening the window must not create the file; only the close writes it.
        EXPECT_FALSE(std::filesystem::exists(IniPath()));
        // Esc goes to the control with the focus and not to the window itself, as it would from a
        // user. The window must be hidden by the time the key has been handled; there is no wait.
        QTest::keyClick(pWindow->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(pWindow->isVisible());
    });
    EXPECT_EQ(nResult, IDCANCEL);
    // The whole file is compared, so a change in the section's name, the order of the keys, a
    // default or the line ends shows here.
    EXPECT_EQ(
        ReadIni(),
        "[WindowData]\nObjectPath=\nSearchSubFolder=0\nWildCard=*\nFileAction=0\nAutoAction=0\n");
}

// The box itself is narrower than its longest presets; its list used to cut
// them in the middle ("*.avi; *.mov; …g; *.rm; *.wmv").
TEST_F(DrawDlgTest, the_wildcard_list_drops_down_as_wide_as_its_longest_entry) {
    CTestDrawDlg dlg;
    RunModal(dlg, [&](QWidget*) {
        auto* pCombo = qobject_cast<QComboBox*>(ControlOf(dlg, IDC_WILDCARD));
        pCombo->showPopup();
        QAbstractItemView* pView = pCombo->view();
        // The popup may take some turns of the event loop to appear, and the widths below are
        // worth comparing only once it is laid out.
        EXPECT_EVENTUALLY(pView->isVisible());
        for (int i = 0; i < pCombo->count(); ++i) {
            const QModelIndex index = pView->model()->index(i, 0);
            // The viewport is the part of the list that shows text, without frame or scroll bar.
            // It must be at least as wide as the hint of every entry, or that entry would be cut.
            EXPECT_GE(pView->viewport()->width(), pView->sizeHintForIndex(index).width())
                << pCombo->itemText(i).toStdString();
        }
        pCombo->hidePopup();
    });
}

TEST_F(DrawDlgTest, settings_fill_the_controls_and_the_close_writes_what_they_show) {
    // 102,400 characters, far more than a path or an ordinary line buffer holds, so that a value
    // cut on reading or writing would show.
    const std::string strLong(100 * 1024, 'a');
    struct Row {
        const char* pszCase;
        std::string strIni;
        std::string strFolder;
        UINT nSubFolder;
        std::string strWildCard;
        LRESULT nAction;
        UINT nAutoAction;
        // What the close writes: folder, subfolders, wildcard, action, auto.
        std::string strWritten;
    };
    // In strWritten the five values are joined by "|": the first row's "/data/music|1|*.mid;
    // *.mp3|4|1" is folder, subfolders on, wildcard, action 4, automatic action on. Values are
    // normalised on the way: SearchSubFolder=7 checks the box and is written as 1, FileAction=9
    // selects nothing and is written as -1, and FileAction=x reads as 0. The hand-edited file
    // shows that section and key names match in any case, that blanks around them do not count,
    // and that a key under [Other] is passed over.
    const Row rows[] = {
        {"ordinary values",
         "[WindowData]\nObjectPath=/data/music\nSearchSubFolder=1\nWildCard=*.mid; "
         "*.mp3\nFileAction=4\nAutoAction=1\n",
         "/data/music", BST_CHECKED, "*.mid; *.mp3", 4, BST_CHECKED,
         "/data/music|1|*.mid; *.mp3|4|1"},
        {"an action outside the list selects none and writes -1", "[WindowData]\nFileAction=9\n",
         "", BST_UNCHECKED, "*", CB_ERR, BST_UNCHECKED, "|0|*|-1|0"},
        {"no selection stays none", "[WindowData]\nFileAction=-1\n", "", BST_UNCHECKED, "*", CB_ERR,
         BST_UNCHECKED, "|0|*|-1|0"},
        {"check-box keys other than 0 and 1 check",
         "[WindowData]\nSearchSubFolder=7\nAutoAction=-2\n", "", BST_CHECKED, "*", 0, BST_CHECKED,
         "|1|*|0|1"},
        {"a name that is not UTF-8 comes back byte for byte",
         "[WindowData]\nObjectPath=/m/\xff\xfe\x95\x5c\n", "/m/\xff\xfe\x95\x5c", BST_UNCHECKED,
         "*", 0, BST_UNCHECKED, "/m/\xff\xfe\x95\x5c|0|*|0|0"},
        {"a hand-edited file",
         "; mine\n[Other]\nObjectPath=/wrong\n[windowdata]\n  OBJECTPATH = "
         "/right\nwildcard=*.txt\nFileAction=x\n",
         "/right", BST_UNCHECKED, "*.txt", 0, BST_UNCHECKED, "/right|0|*.txt|0|0"},
        {"a value of 100 KB", "[WindowData]\nObjectPath=" + strLong + "\n", strLong, BST_UNCHECKED,
         "*", 0, BST_UNCHECKED, strLong + "|0|*|0|0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        // The file is written anew for each row, which removes the keys that the previous row's
        // close stored.
        WriteIni(row.strIni);
        CTestDrawDlg dlg;
        RunModal(dlg, [&](QWidget*) {
            EXPECT_EQ(TextOf(dlg, IDC_FOLDER), row.strFolder);
            EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_SUBFOLDERS), row.nSubFolder);
            EXPECT_EQ(TextOf(dlg, IDC_WILDCARD), row.strWildCard);
            // A stored wildcard goes into the edit field only; it must not be added to the
            // presets.
            EXPECT_EQ(ItemsOf(dlg, IDC_WILDCARD), kWildcards);
            EXPECT_EQ(dlg.GetDlgItem(IDC_ACTION)->SendMessageA(CB_GETCURSEL), row.nAction);
            EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_AUTO_EXECUTE), row.nAutoAction);
        });
        std::string strWritten;
        for (const char* pszKey :
             {"ObjectPath", "SearchSubFolder", "WildCard", "FileAction", "AutoAction"}) {
            if (std::strcmp(pszKey, "ObjectPath") != 0)
                strWritten += "|";
            // The "?" is the default for a key that is not there, so a key the close failed to
            // write differs from one written with an empty value.
            strWritten += m_app.GetProfileStringA("WindowData", pszKey, "?").Str();
        }
        EXPECT_EQ(strWritten, row.strWritten);
    }
}

TEST_F(DrawDlgTest, the_user_s_changes_are_what_the_close_writes) {
    CTestDrawDlg dlg;
    RunModal(dlg, [&](QWidget*) {
        auto* pFolder = qobject_cast<QLineEdit*>(ControlOf(dlg, IDC_FOLDER));
        QTest::keyClicks(pFolder, "/home/me/pictures");
        QWidget* pSubFolders = ControlOf(dlg, IDC_SUBFOLDERS);
        // The click lands 4 pixels from the left edge, on the box itself. A click at the widget's
        // middle could fall beyond the label, where a check box does not react.
        QTest::mouseClick(pSubFolders, Qt::LeftButton, {}, QPoint(4, pSubFolders->height() / 2));
        auto* pWildCard = qobject_cast<QComboBox*>(ControlOf(dlg, IDC_WILDCARD));
        pWildCard->setCurrentIndex(1);
        qobject_cast<QComboBox*>(ControlOf(dlg, IDC_ACTION))->setCurrentIndex(6);
    });
    // Read after RunModal has returned, when the window has closed and written its file.
    // AutoAction was not touched and keeps its default of 0.
    EXPECT_EQ(ReadIni(), "[WindowData]\nObjectPath=/home/me/pictures\nSearchSubFolder=1\n"
                         "WildCard=*.gif; *.jpg; *.png\nFileAction=6\nAutoAction=0\n");
}

// The close used to replace the file once per key: two windows closing at once
// left one's folder beside the other's flags, and a kill in the middle a mix of
// old and new keys. Its one replacement either happens, whole, or leaves the
// old file as it was.
TEST_F(DrawDlgTest, a_close_stores_its_five_keys_in_one_replacement_of_the_file) {
    // Only two of the five keys, with other values than the new ones, so that the old file, the
    // new file and a mixture of both can be told apart.
    const std::string strOld = "[WindowData]\nObjectPath=/old\nSearchSubFolder=1\n";
    for (bool bFails : {false, true}) {
        SCOPED_TRACE(bFails ? "the replacement fails" : "the replacement is made");
        WriteIni(strOld);
        // Sets the count of calls back, so that the rename counted below is the one of this
        // round's close. WriteIni writes the file directly and adds none.
        faults::Reset();
        if (bFails)
            faults::Inject({"rename", 1, EIO});
        SeenBox seen;
        {
            CTestDrawDlg dlg;
            RunModal(dlg, [&](QWidget*) {
                dlg.GetDlgItem(IDC_FOLDER)->SetWindowTextA("/new");
                // Prepared while the window is still open, because the box comes during the close
                // and would otherwise wait for an answer that nobody gives. When the replacement
                // succeeds no box comes and seen.bShown stays false.
                AnswerNextBox(seen, [](QMessageBox* box) { box->accept(); });
            });
        }
        QCoreApplication::processEvents();
        // One call in both rounds: a failed replacement is not tried again, and a successful one
        // is not made once per key.
        EXPECT_EQ(faults::Calls("rename"), 1);
        EXPECT_EQ(seen.bShown, bFails);
        EXPECT_EQ(ReadIni(), bFails ? strOld
                                    : "[WindowData]\nObjectPath=/new\nSearchSubFolder=1\n"
                                      "WildCard=*\nFileAction=0\nAutoAction=0\n");
    }
    // Leaves no injected fault or count behind for the tests that follow.
    faults::Reset();
}

TEST_F(DrawDlgTest, a_start_folder_shows_over_the_stored_one_and_is_what_the_close_keeps) {
    WriteIni("[WindowData]\nObjectPath=/stored\nWildCard=*.txt\n");
    CTestDrawDlg dlg;
    // Must be set before the run, since the folder field is filled when the window opens. Only the
    // folder is overridden; the wildcard still comes from the file.
    dlg.m_strStartFolder = "/given/on the command line";
    RunModal(dlg, [&](QWidget*) {
        EXPECT_EQ(TextOf(dlg, IDC_FOLDER), "/given/on the command line");
        EXPECT_EQ(TextOf(dlg, IDC_WILDCARD), "*.txt");
    });
    EXPECT_EQ(m_app.GetProfileStringA("WindowData", "ObjectPath").Str(),
              "/given/on the command line");
}

// A close whose settings cannot be written says so, naming the file, unless the
// user has made the file read-only. Each row makes the write really fail: the
// test acts as "nobody" (or as itself) in a folder it may not write; as root
// too, a file made read-only stays as it is, and a link that another user
// planted in a folder open to all is not written through.
TEST_F(DrawDlgTest, a_save_that_fails_is_said_at_the_close_unless_the_file_is_read_only) {
    const std::string strKept = "[WindowData]\nObjectPath=/kept\n";
    struct Row {
        const char* pszCase;
        const char* pszFile; // below the tree; "" for none
        mode_t nFileMode;
        bool bSaid;
        // The close is root's own, where the test runs as root.
        bool bAsItself = false;
        // velbrina.ini is the other user's link to the file, in a folder
        // open to all.
        bool bPlantedLink = false;
    } rows[] = {
        {"no file yet", "", 0, true},
        {"a file that may be written", "velbrina.ini", 0644, true},
        {"a file made read-only", "velbrina.ini", 0444, false},
        {"a file made read-only, closed by root", "velbrina.ini", 0444, false, true},
        {"another user's link to the user's file", "bashrc", 0644, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        // GTEST_SKIP leaves the whole test and not only this round, so the row with the planted
        // link has to stay the last one.
        if (row.bPlantedLink && ::geteuid() != 0)
            GTEST_SKIP() << "only root can act as another user";
        CTempTree settings;
        settings.OpenToAll();
        const std::string strIni = settings.Path("velbrina.ini");
        const std::string strFile = settings.Path(row.pszFile);
        if (*row.pszFile != '\0') {
            std::ofstream(strFile) << strKept;
            // The mode given at creation is narrowed by the umask, so the wanted mode is set
            // explicitly.
            ASSERT_EQ(::chmod(strFile.c_str(), row.nFileMode), 0);
        }
        // With 0555 an ordinary user can create or rename nothing in the folder, which makes the
        // save fail even where the file itself is 0644. With 01777 anyone may add an entry, as the
        // other user does next, but the sticky bit keeps them from removing those of others.
        ASSERT_EQ(::chmod(settings.Root().c_str(), row.bPlantedLink ? 01777 : 0555), 0);
        if (row.bPlantedLink) {
            ASSERT_EQ(AsOtherUser([&] { return ::symlink(strFile.c_str(), strIni.c_str()) == 0; }),
                      0);
        }
        std::free(m_app.m_pszProfileName);
        m_app.m_pszProfileName = strdup(strIni.c_str());

        SeenBox seen;
        {
            // Made before the dialog and so destroyed after it: the whole run, the save included,
            // has the reduced rights. They end with this block, because the checks and the chmod
            // below need the test's own rights again.
            std::optional<CWithoutPrivileges> unprivileged;
            if (!row.bAsItself)
                unprivileged.emplace();
            CTestDrawDlg dlg;
            RunModal(dlg, [&](QWidget*) {
                AnswerNextBox(seen, [](QMessageBox* box) { box->accept(); });
            });
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(seen.bShown, row.bSaid);
        if (row.bSaid) {
            // The message names the settings path the program was given; in the row with the link
            // that is the link, not the file it points to.
            EXPECT_EQ(seen.strText.toStdString(), "設定を保存できませんでした。\n" + strIni);
            EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        }
        if (*row.pszFile != '\0') {
            // Read by the row's own file name, so for the planted link it is the target that must
            // be unchanged.
            EXPECT_EQ(settings.Contents(row.pszFile), strKept);
        }
        ::chmod(settings.Root().c_str(), 0755);
    }
}

TEST_F(DrawDlgTest,
       system_commands_0x10_to_0x1f_open_the_about_box_and_others_take_their_usual_effect) {
    struct Row {
        UINT nID;
        bool bAbout;
    };
    // The rows fit a comparison of nID & 0xFFF0 with 0x10: 0x1F and 0x10010 both give 0x10, while
    // 0x0F gives 0, 0x30 stays 0x30 and 0xF010 stays 0xF010. The four low bits and those above the
    // low word make no difference.
    const Row rows[] = {{0x10, true},        {0x1F, true},  {0x18, true},    {0x10010, true},
                        {0x0F, false},       {0x30, false}, {0xF010, false}, // move: nothing here
                        {SC_MINIMIZE, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nID);
        CTestDrawDlg dlg;
        RunModal(dlg, [&](QWidget* pWindow) {
            int nOpened = 0;
            {
                QObject guard;
                // Must be set up before the command is sent: SendMessageA returns only when the
                // about box has closed, and it is this callback that closes it. A null pModal
                // means that no box came, which leaves nOpened at 0.
                WhenModalOpens(&guard, [&](QWidget* pModal) {
                    if (pModal == nullptr)
                        return;
                    ++nOpened;
                    EXPECT_EQ(pModal->windowTitle(), QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
                    EXPECT_EQ(pModal->parentWidget(), pWindow);
                    // The box is centred on its parent; up to 8 pixels, across and down together,
                    // are allowed for rounding and frames.
                    EXPECT_LE((pModal->geometry().center() - pWindow->geometry().center())
                                  .manhattanLength(),
                              8);
                    QStringList texts;
                    for (QLabel* pLabel : pModal->findChildren<QLabel*>())
                        texts << pLabel->text();
                    EXPECT_TRUE(texts.contains("Velbrina Version1.1"));
                    auto* pOk = pModal->findChild<QPushButton*>();
                    ASSERT_NE(pOk, nullptr);
                    EXPECT_TRUE(pOk->isDefault());
                    QTest::mouseClick(pOk, Qt::LeftButton);
                });
                dlg.SendMessageA(WM_SYSCOMMAND, row.nID, 0);
            }
            EXPECT_EQ(nOpened, row.bAbout ? 1 : 0);
            EXPECT_EQ(OpenModalWindow(), nullptr);
            EXPECT_TRUE(pWindow->isVisible());
            // Only SC_MINIMIZE makes the window iconic. The check before it holds in that row too,
            // because Qt counts a minimised window as visible.
            EXPECT_EQ(dlg.IsIconic(), row.nID == SC_MINIMIZE);
        });
    }
}

TEST_F(DrawDlgTest, the_system_menu_ends_with_the_about_and_options_entries_and_close_ends_it) {
    CTestDrawDlg dlg;
    const int nResult = RunModal(dlg, [&](QWidget* pWindow) {
        // The entries are counted from the end, because the standard entries before them are not
        // this test's concern: separator, about, options.
        QList<QAction*> actions = pWindow->findChild<QMenu*>()->actions();
        ASSERT_GE(actions.size(), 3);
        EXPECT_TRUE(actions[actions.size() - 3]->isSeparator());
        QAction* pAbout = actions[actions.size() - 2];
        EXPECT_EQ(pAbout->text(), QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
        EXPECT_EQ(actions.back()->text(), QString::fromUtf8("オプション(&O)..."));

        // The entry's command is posted; the about box opens when it arrives.
        bool bOpened = false;
        QObject guard;
        // The watch may come after the trigger, since a posted command is not handled until the
        // event loop turns, which first happens in the wait below.
        pAbout->trigger();
        WhenModalOpens(&guard, [&](QWidget* pModal) {
            bOpened = pModal != nullptr;
            if (pModal != nullptr)
                QTest::keyClick(pModal, Qt::Key_Escape);
        });
        EXPECT_EVENTUALLY(bOpened);

        dlg.SendMessageA(WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EVENTUALLY(!pWindow->isVisible());
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_NE(ReadIni().find("[WindowData]"), std::string::npos);
}

// The desktop's keys, from whatever control has the focus: F1 opens the about
// box, Ctrl+, the options; Ctrl+W and Ctrl+Q close the window as Esc does.
// The system menu shows each beside its entry.
TEST_F(DrawDlgTest, keys_choose_the_menu_s_entries_and_the_menu_shows_them) {
    CTestDrawDlg dlg;
    RunModal(dlg, [&](QWidget* pWindow) {
        const QList<QAction*> actions = pWindow->findChild<QMenu*>()->actions();
        std::vector<std::pair<std::string, std::string>> shown;
        for (QAction* pAction : actions) {
            if (pAction->isSeparator())
                continue;
            EXPECT_TRUE(pAction->isShortcutVisibleInContextMenu());
            // An entry can have several shortcuts; they are joined by a blank, as in "Ctrl+W
            // Ctrl+Q". PortableText keeps the key names the same in every language.
            QStringList keys;
            for (const QKeySequence& key : pAction->shortcuts())
                keys << key.toString(QKeySequence::PortableText);
            shown.emplace_back(pAction->text().toStdString(), keys.join(" ").toStdString());
        }
        EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                             {"最小化(&N)", ""},
                             {"閉じる(&C)", "Ctrl+W Ctrl+Q"},
                             {"ﾊﾞｰｼﾞｮﾝ情報(&A)...", "F1"},
                             {"オプション(&O)...", "Ctrl+,"}}));

        for (const auto& [key, pszTitle] :
             {std::pair{Qt::Key_F1, "ﾊﾞｰｼﾞｮﾝ情報"}, {Qt::Key_Comma, "オプション"}}) {
            SCOPED_TRACE(pszTitle);
            // Shortcuts of a window work only while it is the active one, so it is made active
            // before the key is sent.
            QApplication::setActiveWindow(pWindow);
            QWidget* pFrom = ControlOf(dlg, IDC_WILDCARD);
            pFrom->setFocus();
            QObject guard;
            std::string strOpened;
            // The box opens once the posted command arrives.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                QWidget* pModal = OpenModalWindow();
                // Esc must reach the box that was opened and not the window below it, which would
                // close on it.
                if (pModal != nullptr && pModal != pWindow) {
                    strOpened = pModal->windowTitle().toStdString();
                    QTest::keyClick(pModal, Qt::Key_Escape);
                }
            });
            // A repeating timer, because the box runs an event loop of its own when it opens; the
            // timer goes on firing inside it and can close it.
            watch.start(10);
            // A control with a focus proxy hands the focus on, so the key goes to the proxy where
            // there is one and to the control itself otherwise.
            QTest::keyClick(pFrom->focusProxy() != nullptr ? pFrom->focusProxy() : pFrom, key,
                            key == Qt::Key_F1 ? Qt::NoModifier : Qt::ControlModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !strOpened.empty(); }, 5000));
            EXPECT_EQ(strOpened, pszTitle);
            EXPECT_TRUE(pWindow->isVisible());
        }
    });
    for (const Qt::Key key : {Qt::Key_W, Qt::Key_Q, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // Removes the file of the previous close, so that the one found below can only come from
        // this round.
        std::filesystem::remove(IniPath());
        CTestDrawDlg closing;
        const int nResult = RunModal(closing, [&](QWidget* pWindow) {
            QApplication::setActiveWindow(pWindow);
            QTest::keyClick(ControlOf(closing, IDC_FOLDER), key,
                            key == Qt::Key_Escape ? Qt::NoModifier : Qt::ControlModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !pWindow->isVisible(); }, 5000));
        });
        EXPECT_EQ(nResult, IDCANCEL);
        // The close kept the settings, as every close does.
        EXPECT_NE(ReadIni().find("[WindowData]"), std::string::npos);
    }
}

TEST_F(DrawDlgTest, the_minimised_window_paints_its_icon_centred) {
    CTestDrawDlg dlg;
    RunModal(dlg, [&](QWidget* pWindow) {
        EXPECT_EQ(reinterpret_cast<HCURSOR>(dlg.SendMessageA(WM_QUERYDRAGICON)), dlg.m_hIcon);
        // Both pictures are brought to the same format without alpha, so that comparing them
        // compares colours only.
        const QImage icon = dlg.m_hIcon->large.toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(icon.size(), QSize(32, 32));
        // A window 4 pixels larger than the icon each way puts the centred icon at (36 - 32) / 2 =
        // 2. It covers 2 to 33, so the pixels at (1, 1) and (34, 34) lie just outside it and must
        // show the background.
        pWindow->setFixedSize(36, 36);
        for (bool bMinimised : {true, false}) {
            SCOPED_TRACE(bMinimised ? "minimised" : "normal");
            pWindow->setWindowState(bMinimised ? Qt::WindowMinimized : Qt::WindowNoState);
            ASSERT_EQ(dlg.IsIconic(), bMinimised ? TRUE : FALSE);
            // The window's own painting, without the controls on it.
            QImage shot(pWindow->size(), QImage::Format_RGB32);
            // Black first, so that a place the window does not paint is not taken for its
            // background colour.
            shot.fill(Qt::black);
            pWindow->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            const QRgb ground = pWindow->palette().window().color().rgb();
            // Checks both ways: the icon must be there when minimised and must be absent in the
            // normal state.
            EXPECT_EQ(shot.copy(2, 2, 32, 32) == icon, bMinimised);
            EXPECT_EQ(shot.pixel(1, 1), ground);
            EXPECT_EQ(shot.pixel(34, 34), ground);
        }
    });
}

// Holds the walk as it opens one folder until the close has raised the stop
// flag, and a while after, as a walk that finishes the entry in hand: a close
// that did not wait would write the settings meanwhile. Notes whether they
// were there when it let the walk go.
class CHeldUntilStop final : public CListingObserver {
  public:
    // Keeps a reference to the dialog's job, so the dialog must outlive this object; the test
    // declares the dialog first.
    CHeldUntilStop(const std::string& strFolder, const SearchJob& job, std::string strIniPath)
        : m_strFolder(strFolder), m_job(job), m_strIniPath(std::move(strIniPath)) {}

    void OnOpenListing(const char* pszFolder) override {
        if (m_strFolder != pszFolder)
            return;
        // Raised before the wait starts: the test's thread watches it to know that the walk is
        // inside the folder and the close may begin.
        m_bHeld = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Gives up after 10 seconds, so that a close that never raises the flag ends in a failed
        // check and not in a walk held for good.
        while (m_job.bStop == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_bIniAtRelease = std::filesystem::exists(m_strIniPath);
    }
    void OnCloseListing() override { m_bClosed = true; }

    // The three flags are atomic because the walk sets them on its worker thread while the test's
    // thread reads them.
    std::atomic<bool> m_bHeld{false};
    std::atomic<bool> m_bClosed{false};
    // Starts as true, the failing value, so that a walk that was never held cannot pass the check
    // for false.
    std::atomic<bool> m_bIniAtRelease{true};

  private:
    std::string m_strFolder;
    const SearchJob& m_job;
    std::string m_strIniPath;
};

TEST_F(DrawDlgTest, a_close_during_a_search_stops_and_waits_for_it_and_never_shows_its_completion) {
    CTempTree searched;
    searched.Files({"a.txt", "held/b.txt"});
    for (bool bHeld : {true, false}) {
        SCOPED_TRACE(bHeld ? "search running" : "search ended, notice still queued");
        std::filesystem::remove(IniPath());
        CTestDrawDlg dlg;
        // Made after the dialog and before the search starts, and destroyed first, so it is there
        // for the whole walk and never outlives the job it refers to.
        CHeldUntilStop walk(searched.Path("held"), dlg.m_draw.Job(), IniPath());
        RunModal(dlg, [&](QWidget*) {
            dlg.GetDlgItem(IDC_FOLDER)->SetWindowTextA(searched.Root().c_str());
            // Below the root only where the walk is to be held.
            dlg.GetDlgItem(IDC_SUBFOLDERS)->SendMessageA(BM_SETCHECK, bHeld ? 1 : 0);
            QTest::mouseClick(ControlOf(dlg, IDC_DRAW), Qt::LeftButton);
            // Holds in the unheld round too, where the worker may already be through: no event has
            // been handled since the click, so the notice that ends the draw has not been taken.
            ASSERT_TRUE(dlg.m_draw.IsRunning());
            // Without spinning the event loop, so that the notice stays queued.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // The held round waits until the walk stands in "held"; the other one searches the
            // root alone, so the first listing closed is the end of its reading. Returning from
            // here lets the close begin in exactly that state.
            while (!(bHeld ? walk.m_bHeld : walk.m_bClosed) &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
        });
        EXPECT_FALSE(dlg.SearchLeftRunning());
        EXPECT_FALSE(dlg.m_draw.IsRunning()) << "the close must wait for the worker";
        // The flag is raised in both rounds, also where the walk had nothing left to stop.
        EXPECT_EQ(dlg.m_draw.Job().bStop, 1);
        if (bHeld) {
            EXPECT_FALSE(walk.m_bIniAtRelease) << "settings are written only after the wait";
        }
        EXPECT_TRUE(std::filesystem::exists(IniPath()));
        // Gives a notice that is still queued its chance to arrive; without this turn of the event
        // loop a count of 0 would prove nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.m_nSearchDoneSeen, 0);
    }
}

} // namespace
