// The options dialog, opened from the main window's system menu: its template,
// what OK stores and the cancel command leaves alone, the stored options shown
// again and handed to the next search, and the clear button of the history.

#include "DrawWindow.h"
#include "TemplateCheck.h"
#include "engine/DrawHistory.h"
#include "engine/SearchKey.h"
#include "support/Eventually.h"
#include "support/Language.h"
#include "support/SeenMessageBox.h"
#include "ui/OptionsDlg.h"

#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

std::string FileText(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OptionsDlgTest : public DrawWindowTest {
  protected:
    void WriteSettings(const std::string& strText) const {
        std::ofstream(m_strProfile, std::ios::binary) << strText;
    }

    // Opens the options dialog as the system menu's entry does, runs the steps
    // on it, and returns once it has closed.
    static void WithOptions(CDrawDlgProbe& dlg, UINT nCommand,
                            const std::function<void(QDialog*)>& steps) {
        bool bOpened = false;
        QObject guard;
        AnswerModal(&guard, [&](QDialog* pOptions) {
            bOpened = pOptions != nullptr;
            if (pOptions != nullptr)
                steps(pOptions);
        });
        dlg.SendMessageA(WM_SYSCOMMAND, nCommand, 0);
        EXPECT_TRUE(bOpened) << "no options dialog opened";
    }
};

// A control of a dialog that is open, found by what it shows.
QAbstractButton* ButtonOf(QDialog* pDialog, const char* pszText) {
    for (auto* pButton : pDialog->findChildren<QAbstractButton*>()) {
        if (pButton->text() == QString::fromUtf8(pszText))
            return pButton;
    }
    ADD_FAILURE() << "no button " << pszText;
    return nullptr;
}

const char kNoRepeat[] = "一度引いたファイルは、すべて引くまで引かない";
const char kSkipHidden[] = "隠しファイルと隠しフォルダを対象にしない";
const char kOneFileSystem[] = "別のファイルシステムのフォルダには入らない";

TEST_F(OptionsDlgTest, the_dialog_shows_its_template_over_the_main_window_in_its_font) {
    const ControlRow rows[] = {
        {IDC_NO_REPEAT, "一度引いたファイルは、すべて引くまで引かない", Kind::Check, true, 7, 9,
         188, 10, 0x50010003},
        {IDC_CLEAR_HISTORY, "履歴を消去", Kind::Push, true, 200, 7, 53, 14, 0x50010000},
        {IDC_HISTORY_CLEARED, "", Kind::Label, true, 200, 24, 53, 10, 0x50000000},
        {IDC_SKIP_HIDDEN, "隠しファイルと隠しフォルダを対象にしない", Kind::Check, true, 7, 27, 188,
         10, 0x50010003},
        {IDC_ONE_FILE_SYSTEM, "別のファイルシステムのフォルダには入らない", Kind::Check, true, 7,
         42, 188, 10, 0x50010003},
        {IDC_STATIC, "除外するフォルダ", Kind::Label, true, 7, 60, 60, 10, 0x50020000},
        {IDC_EXCLUDE_FOLDERS, "", Kind::Edit, true, 70, 58, 183, 12, 0x50810080},
        {IDC_SHOW_PREVIEW, "引いたファイルのプレビューを表示する", Kind::Check, true, 7, 78, 188,
         10, 0x50010003},
        {IDC_BY_FOLDER, "どのフォルダも同じ確率で引く", Kind::Check, true, 7, 93, 246, 10,
         0x50010003},
        {IDC_STATIC, "この日数以内に変更したファイルだけ", Kind::Label, true, 7, 112, 170, 10,
         0x50020000},
        {IDC_NEWER_DAYS, "", Kind::Edit, true, 180, 110, 36, 12, 0x50810080},
        {IDC_STATIC, "日", Kind::Label, true, 220, 112, 33, 10, 0x50000000},
        {IDC_STATIC, "この日数より前に変更したファイルだけ", Kind::Label, true, 7, 128, 170, 10,
         0x50020000},
        {IDC_OLDER_DAYS, "", Kind::Edit, true, 180, 126, 36, 12, 0x50810080},
        {IDC_STATIC, "日前", Kind::Label, true, 220, 128, 33, 10, 0x50000000},
        {IDC_STATIC, "この大きさ以上のファイルだけ", Kind::Label, true, 7, 144, 170, 10,
         0x50020000},
        {IDC_MIN_SIZE_KB, "", Kind::Edit, true, 180, 142, 36, 12, 0x50810080},
        {IDC_STATIC, "KB", Kind::Label, true, 220, 144, 33, 10, 0x50000000},
        {IDC_STATIC, "この大きさ以下のファイルだけ", Kind::Label, true, 7, 160, 170, 10,
         0x50020000},
        {IDC_MAX_SIZE_MB, "", Kind::Edit, true, 180, 158, 36, 12, 0x50810080},
        {IDC_STATIC, "MB", Kind::Label, true, 220, 160, 33, 10, 0x50000000},
        {IDC_STATIC, "ほかにも引くフォルダ", Kind::Label, true, 7, 178, 170, 10, 0x50020000},
        {IDC_MORE_FOLDERS, "", Kind::ListBox, true, 7, 190, 192, 44, 0x50a10000},
        {IDC_ADD_FOLDER, "追加...", Kind::Push, true, 203, 190, 50, 14, 0x50010000},
        {IDC_REMOVE_FOLDER, "削除", Kind::Push, true, 203, 208, 50, 14, 0x50010000},
        {IDOK, "OK", Kind::DefaultPush, true, 149, 243, 50, 14, 0x50030001},
        {IDCANCEL, "キャンセル", Kind::Push, true, 203, 243, 50, 14, 0x50010000},
    };
    for (const auto& [pszLanguage, pszTitle] : {std::pair{"ja", "オプション"}, {"en", "Options"}}) {
        SCOPED_TRACE(pszLanguage);
        ShowTextsIn(pszLanguage);
        DrawOptions options;
        SearchJob current;
        COptionsDlg dlg(options, current);
        RunModal(dlg, [&](QWidget* pWindow) {
            EXPECT_EQ(pWindow->windowTitle(), QString::fromUtf8(pszTitle));
            EXPECT_EQ(pWindow->focusWidget(), ControlOf(dlg, IDC_NO_REPEAT));
            ExpectControlsOfTemplate(dlg, pWindow, g_optionsDialog, 260, 264, rows);
        });
    }
    ShowTextsIn("ja");
}

// The entry after the about box's, and every system command 0x20 to 0x2F,
// open the dialog over the main window, centred on it, in its font.
TEST_F(OptionsDlgTest, the_system_menu_entry_opens_the_dialog_over_the_main_window) {
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        QWidget* pMain = WindowOf(dlg);
        QList<QAction*> actions = pMain->findChild<QMenu*>()->actions();
        ASSERT_GE(actions.size(), 2);
        EXPECT_EQ(actions[actions.size() - 2]->text(), QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
        EXPECT_EQ(actions.back()->text(), QString::fromUtf8("オプション(&O)..."));
        for (UINT nCommand : {0x20u, 0x2Fu, 0x10020u}) {
            SCOPED_TRACE(nCommand);
            WithOptions(dlg, nCommand, [&](QDialog* pOptions) {
                EXPECT_EQ(pOptions->windowTitle(), QString::fromUtf8("オプション"));
                EXPECT_EQ(pOptions->parentWidget(), pMain);
                EXPECT_EQ(pOptions->font(), pMain->font());
                EXPECT_LE(
                    (pOptions->geometry().center() - pMain->geometry().center()).manhattanLength(),
                    8);
                QTest::keyClick(pOptions, Qt::Key_Escape);
            });
            EXPECT_EQ(OpenModalWindow(), nullptr);
        }
        // The menu's own entry: its command is posted and opens the dialog
        // when it arrives.
        bool bOpened = false;
        QObject guard;
        actions.back()->trigger();
        AnswerModal(&guard, [&](QDialog* pOptions) { bOpened = pOptions != nullptr; });
        EXPECT_EVENTUALLY(bOpened);
        EXPECT_TRUE(pMain->isVisible());
    });
}

void ExpectOptions(const DrawOptions& options, const DrawOptions& expected) {
    EXPECT_EQ(options.bNoRepeat, expected.bNoRepeat);
    EXPECT_EQ(options.walk.bSkipHidden, expected.walk.bSkipHidden);
    EXPECT_EQ(options.walk.bOneFileSystem, expected.walk.bOneFileSystem);
    EXPECT_EQ(options.walk.szExcludeFolders, expected.walk.szExcludeFolders);
    EXPECT_EQ(options.bShowPreview, expected.bShowPreview);
}

void ClickCheck(QWidget* pCheck) {
    QTest::mouseClick(pCheck, Qt::LeftButton, {}, QPoint(4, pCheck->height() / 2));
}

enum class End { OkButton, Enter, CancelButton, Escape, CloseBox };

// OK hands back what the dialog shows and stores it in the settings file's
// section of its own; every way of cancelling leaves both as they were.
TEST_F(OptionsDlgTest, ok_stores_what_the_dialog_shows_and_cancel_changes_nothing) {
    const std::string strWindow = "[WindowData]\nObjectPath=/data\n";
    const std::string strStored = strWindow + "[Options]\nNoRepeat=1\nSkipHidden=0\n"
                                              "OneFileSystem=0\nExcludeFolders=.git\n";
    struct Row {
        const char* pszCase;
        std::string strBefore;
        std::vector<int> clicks; // check boxes
        const char* pszExclude;  // typed in place of the field's text; null: untouched
        End end;
        // What the dialog hands back: no-repeat, skip hidden, one file
        // system, the preview, the exclude list.
        int nNoRepeat, nSkipHidden, nOneFileSystem, nShowPreview;
        const char* pszExcluded;
        std::string strAfter;
    };
    const Row rows[] = {
        {"OK on a first run stores every key after the window's",
         strWindow,
         {IDC_NO_REPEAT},
         ".git; node_modules",
         End::OkButton,
         1,
         0,
         0,
         0,
         ".git; node_modules",
         strWindow + "\n[Options]\nNoRepeat=1\nSkipHidden=0\nOneFileSystem=0\n"
                     "ExcludeFolders=.git; "
                     "node_modules\nShowPreview=0\nByFolder=0\nAlsoFolders=0\nNewerThanDays="
                     "\nOlderThanDays="
                     "\nMinSizeKB=\nMaxSizeMB=\n"},
        {"Enter in the field is OK; a value with a blank at its end reads back whole",
         strStored,
         {IDC_NO_REPEAT, IDC_SKIP_HIDDEN, IDC_ONE_FILE_SYSTEM, IDC_SHOW_PREVIEW},
         "Trash ",
         End::Enter,
         0,
         1,
         1,
         1,
         "Trash ",
         strWindow + "[Options]\nNoRepeat=0\nSkipHidden=1\nOneFileSystem=1\n"
                     "ExcludeFolders=\"Trash "
                     "\"\nShowPreview=1\nByFolder=0\nAlsoFolders=0\nNewerThanDays=\nOlderThanDays="
                     "\nMinSizeKB="
                     "\nMaxSizeMB=\n"},
        {"hand-edited values: any number turns an option on, anything else off",
         "[Options]\nNoRepeat=7\nSkipHidden=x\nOneFileSystem=-1\nShowPreview=2\n",
         {},
         nullptr,
         End::OkButton,
         1,
         0,
         1,
         1,
         "",
         "[Options]\nNoRepeat=1\nSkipHidden=0\nOneFileSystem=1\nShowPreview=1\n"
         "ExcludeFolders=\nByFolder=0\nAlsoFolders=0\nNewerThanDays=\nOlderThanDays=\nMinSizeKB="
         "\nMaxSizeMB=\n"},
        {"the cancel button",
         strStored,
         {IDC_NO_REPEAT, IDC_SKIP_HIDDEN, IDC_SHOW_PREVIEW},
         "x",
         End::CancelButton,
         1,
         0,
         0,
         0,
         ".git",
         strStored},
        {"Esc", strStored, {IDC_ONE_FILE_SYSTEM}, "", End::Escape, 1, 0, 0, 0, ".git", strStored},
        {"the close box",
         strStored,
         {IDC_NO_REPEAT},
         "y",
         End::CloseBox,
         1,
         0,
         0,
         0,
         ".git",
         strStored},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        WriteSettings(row.strBefore);
        DrawOptions options = ReadDrawOptions();
        SearchJob current;
        COptionsDlg dlg(options, current);
        const int nResult = RunModal(dlg, [&](QWidget* pWindow) {
            for (int nId : row.clicks)
                ClickCheck(ControlOf(dlg, nId));
            auto* pExclude = qobject_cast<QLineEdit*>(ControlOf(dlg, IDC_EXCLUDE_FOLDERS));
            if (row.pszExclude != nullptr) {
                pExclude->selectAll();
                QTest::keyClick(pExclude, Qt::Key_Delete);
                QTest::keyClicks(pExclude, row.pszExclude);
            }
            switch (row.end) {
            case End::OkButton:
                QTest::mouseClick(ControlOf(dlg, IDOK), Qt::LeftButton);
                break;
            case End::Enter:
                QTest::keyClick(pExclude, Qt::Key_Return);
                break;
            case End::CancelButton:
                QTest::mouseClick(ControlOf(dlg, IDCANCEL), Qt::LeftButton);
                break;
            case End::Escape:
                QTest::keyClick(pWindow->focusWidget(), Qt::Key_Escape);
                break;
            case End::CloseBox:
                pWindow->close();
                break;
            }
            // The close box's cancel command is queued.
            EXPECT_EVENTUALLY(!pWindow->isVisible());
        });
        const bool bOk = row.end == End::OkButton || row.end == End::Enter;
        EXPECT_EQ(nResult, bOk ? IDOK : IDCANCEL);
        DrawOptions expected;
        expected.bNoRepeat = static_cast<std::uint8_t>(row.nNoRepeat);
        expected.walk.bSkipHidden = static_cast<std::uint8_t>(row.nSkipHidden);
        expected.walk.bOneFileSystem = static_cast<std::uint8_t>(row.nOneFileSystem);
        expected.walk.szExcludeFolders = row.pszExcluded;
        expected.bShowPreview = static_cast<std::uint8_t>(row.nShowPreview);
        ExpectOptions(options, expected);
        EXPECT_EQ(FileText(m_strProfile), row.strAfter);
    }
}

// The stored options are read when the window opens, shown by the dialog,
// and what OK stores goes into the next search and the next run; the
// window's own keys are written at the close as ever.
TEST_F(OptionsDlgTest, stored_options_reach_the_dialog_the_next_search_and_the_next_run) {
    m_tree.Files({"a.txt"});
    Setting("ObjectPath", m_tree.Root());
    Option("SkipHidden", "1");
    // Folder names are bytes, whatever the locale makes of them.
    Option("ExcludeFolders", "\xff\xfe*; .git");
    {
        CDrawDlgProbe dlg;
        Run(dlg, [&] {
            Draw(dlg);
            EXPECT_EQ(dlg.m_draw.Job().walk.bSkipHidden, 1);
            EXPECT_EQ(dlg.m_draw.Job().walk.szExcludeFolders, "\xff\xfe*; .git");
            WithOptions(dlg, IDM_OPTIONS, [&](QDialog* pOptions) {
                EXPECT_FALSE(ButtonOf(pOptions, kNoRepeat)->isChecked());
                EXPECT_TRUE(ButtonOf(pOptions, kSkipHidden)->isChecked());
                ClickCheck(ButtonOf(pOptions, kOneFileSystem));
                QTest::mouseClick(ButtonOf(pOptions, "OK"), Qt::LeftButton);
            });
            // The options in force are those of the search that ran.
            EXPECT_EQ(dlg.m_draw.Job().walk.bOneFileSystem, 0);
            Draw(dlg);
            EXPECT_EQ(dlg.m_draw.Job().walk.bSkipHidden, 1);
            EXPECT_EQ(dlg.m_draw.Job().walk.bOneFileSystem, 1);
            EXPECT_EQ(dlg.m_draw.Job().walk.szExcludeFolders, "\xff\xfe*; .git");
            EXPECT_EQ(dlg.m_draw.Job().bNoRepeat, 0);
        });
    }
    EXPECT_EQ(Stored("ObjectPath"), m_tree.Root());
    EXPECT_EQ(Stored("FileAction"), "0");
    CDrawDlgProbe again;
    Run(again, [&] {
        WithOptions(again, IDM_OPTIONS, [&](QDialog* pOptions) {
            EXPECT_TRUE(ButtonOf(pOptions, kSkipHidden)->isChecked());
            EXPECT_TRUE(ButtonOf(pOptions, kOneFileSystem)->isChecked());
            EXPECT_FALSE(ButtonOf(pOptions, kNoRepeat)->isChecked());
        });
        EXPECT_EQ(ReadDrawOptions().walk.szExcludeFolders, "\xff\xfe*; .git");
    });
}

// The filters and the folders' equal chance: what is typed is stored in
// whole days, KB and MB, reaches the next search and shows again at the next
// run; an empty field, or one that holds no whole number, is no filter.
TEST_F(OptionsDlgTest, the_filters_and_the_folders_chance_reach_the_next_search) {
    m_tree.Files({"a.txt"});
    Setting("ObjectPath", m_tree.Root());
    Option("MinSizeKB", "x1");
    Option("MaxSizeMB", "3");
    DrawOptions options = ReadDrawOptions();
    EXPECT_EQ(options.walk.nLeastSize, 0u) << "x1 is no size";
    EXPECT_EQ(options.walk.nMostSize, 3u << 20);
    SearchJob current;
    COptionsDlg dlg(options, current);
    RunModal(dlg, [&](QWidget*) {
        EXPECT_EQ(qobject_cast<QLineEdit*>(ControlOf(dlg, IDC_MAX_SIZE_MB))->text(), "3");
        ClickCheck(ControlOf(dlg, IDC_BY_FOLDER));
        const std::pair<int, const char*> typed[] = {{IDC_NEWER_DAYS, "30"},
                                                     {IDC_OLDER_DAYS, "2"},
                                                     {IDC_MIN_SIZE_KB, "100"},
                                                     {IDC_MAX_SIZE_MB, "-5"}};
        for (const auto& [nId, pszText] : typed) {
            auto* pField = qobject_cast<QLineEdit*>(ControlOf(dlg, nId));
            pField->selectAll();
            QTest::keyClick(pField, Qt::Key_Delete);
            QTest::keyClicks(pField, pszText);
        }
        QTest::mouseClick(ControlOf(dlg, IDOK), Qt::LeftButton);
    });
    auto stored = [&](const char* pszKey) {
        return GetPrivateProfileStringA("Options", pszKey, "(none)", m_strProfile.c_str());
    };
    EXPECT_EQ(stored("ByFolder"), "1");
    EXPECT_EQ(stored("NewerThanDays"), "30");
    EXPECT_EQ(stored("OlderThanDays"), "2");
    EXPECT_EQ(stored("MinSizeKB"), "100");
    EXPECT_EQ(stored("MaxSizeMB"), "") << "-5 is no size";
    CDrawDlgProbe window;
    Run(window, [&] {
        Draw(window);
        const SearchJob& job = window.m_draw.Job();
        EXPECT_EQ(job.bByFolder, 1);
        EXPECT_EQ(job.walk.newerThan, (WalkMoment{true, true, 30 * 86400}));
        EXPECT_EQ(job.walk.olderThan, (WalkMoment{true, true, 2 * 86400}));
        EXPECT_EQ(job.walk.nLeastSize, 100u * 1024);
        EXPECT_EQ(job.walk.nMostSize, std::numeric_limits<std::uint64_t>::max());
    });
}

// The further folders: each path reads back from the settings file byte for
// byte (a ';', blanks at either end, bytes that are no UTF-8), shows in the
// list and reaches the next search after the window's folder; Remove takes
// the selected one out, Add appends the folder chosen, and one that cannot be
// listed is said and not added.
TEST_F(OptionsDlgTest, further_folders_round_trip_and_reach_the_next_search) {
    m_tree.Files({"music/a.txt", "new/b.txt"});
    m_tree.Folder("vanishing");
    Setting("ObjectPath", m_tree.Path("music"));
    DrawOptions written;
    written.walk.szMoreFolders = {" a;b ", m_tree.Path("\xff\xfe"), m_tree.Path("x") + " "};
    ASSERT_TRUE(WriteDrawOptions(written));
    DrawOptions options = ReadDrawOptions();
    EXPECT_EQ(options.walk.szMoreFolders, written.walk.szMoreFolders);
    // Edited by hand: a count far beyond the keys, and an empty key between
    // them, name only the folders that are there.
    Option("AlsoFolders", "2000000000");
    Option("AlsoFolder2", "");
    Option("AlsoFolder5", m_tree.Path("y"));
    const std::vector<std::string> edited = {" a;b ", m_tree.Path("x") + " ", m_tree.Path("y")};
    EXPECT_EQ(ReadDrawOptions().walk.szMoreFolders, edited);
    ASSERT_TRUE(WriteDrawOptions(written));
    // The stale key is emptied, and no key is made for the count edited by hand.
    EXPECT_EQ(GetPrivateProfileStringA("Options", "AlsoFolder5", "(none)", m_strProfile.c_str()),
              "");
    EXPECT_EQ(GetPrivateProfileStringA("Options", "AlsoFolder6", "(none)", m_strProfile.c_str()),
              "(none)");
    options = ReadDrawOptions();
    SearchJob current;
    current.walk.szFolder = m_tree.Path("music");
    COptionsDlg dlg(options, current);
    SeenBox seen;
    RunModal(dlg, [&](QWidget*) {
        auto* pList = qobject_cast<QListWidget*>(ControlOf(dlg, IDC_MORE_FOLDERS));
        ASSERT_NE(pList, nullptr);
        ASSERT_EQ(pList->count(), 3);
        EXPECT_EQ(pList->item(0)->text(), " a;b ");
        QTest::mouseClick(ControlOf(dlg, IDC_REMOVE_FOLDER), Qt::LeftButton);
        EXPECT_EQ(pList->count(), 3) << "nothing was selected";
        pList->setCurrentRow(1);
        QTest::mouseClick(ControlOf(dlg, IDC_REMOVE_FOLDER), Qt::LeftButton);
        ASSERT_EQ(pList->count(), 2);
        QObject guard;
        AnswerModal(&guard, [&](QDialog* pModal) {
            auto* pChooser = qobject_cast<QFileDialog*>(pModal);
            ASSERT_NE(pChooser, nullptr);
            pChooser->selectFile(QString::fromStdString(m_tree.Path("new")));
            static_cast<QDialog*>(pChooser)->accept();
        });
        QTest::mouseClick(ControlOf(dlg, IDC_ADD_FOLDER), Qt::LeftButton);
        ASSERT_EQ(pList->count(), 3);
        EXPECT_EQ(pList->item(2)->text().toStdString(), m_tree.Path("new"));
        AnswerModal(&guard, [&](QDialog* pModal) {
            auto* pChooser = qobject_cast<QFileDialog*>(pModal);
            ASSERT_NE(pChooser, nullptr);
            pChooser->selectFile(QString::fromStdString(m_tree.Path("vanishing")));
            // Gone once the chooser has taken it, before the dialog lists it.
            QObject::connect(pChooser, &QDialog::finished, pChooser,
                             [&] { std::filesystem::remove(m_tree.Path("vanishing")); });
            AnswerNextBox(seen, [](QMessageBox* pBox) { pBox->accept(); });
            static_cast<QDialog*>(pChooser)->accept();
        });
        QTest::mouseClick(ControlOf(dlg, IDC_ADD_FOLDER), Qt::LeftButton);
        EXPECT_EQ(pList->count(), 3);
        QTest::mouseClick(ControlOf(dlg, IDOK), Qt::LeftButton);
    });
    EXPECT_TRUE(seen.bShown);
    EXPECT_EQ(seen.strText.toStdString(),
              "このフォルダの中を読めません。\n" + m_tree.Path("vanishing"));
    const std::vector<std::string> kept = {" a;b ", m_tree.Path("x") + " ", m_tree.Path("new")};
    EXPECT_EQ(options.walk.szMoreFolders, kept);
    EXPECT_EQ(ReadDrawOptions().walk.szMoreFolders, kept);
    EXPECT_EQ(GetPrivateProfileStringA("Options", "AlsoFolder3", "(none)", m_strProfile.c_str()),
              m_tree.Path("new"));
    CDrawDlgProbe window;
    Run(window, [&] {
        Draw(window);
        EXPECT_EQ(window.m_draw.Job().walk.szFolder, m_tree.Path("music"));
        EXPECT_EQ(window.m_draw.Job().walk.szMoreFolders, kept);
        const std::string strDrawn = Text(window, IDC_RESULT);
        EXPECT_TRUE(strDrawn == m_tree.Path("music/a.txt") || strDrawn == m_tree.Path("new/b.txt"))
            << strDrawn;
    });
}

// The history file with one drawn path for each of the searches.
void WriteHistory(const std::vector<const SearchJob*>& searches) {
    CDrawHistory history(DefaultHistoryPath());
    ASSERT_EQ(history.Load(), HistoryLoad::Kept);
    for (const SearchJob* pSearch : searches)
        history.Add(SearchHistoryKey(pSearch->walk), 1);
    ASSERT_TRUE(history.Save());
}

std::size_t DrawnFor(const SearchJob& search) {
    CDrawHistory history(DefaultHistoryPath());
    EXPECT_EQ(history.Load(), HistoryLoad::Kept);
    return history.Drawn(SearchHistoryKey(search.walk)).size();
}

// The clear button forgets the round of the search that the window's inputs
// name now, with the options in force: searches that differ in their folder
// or in an option keep theirs.
TEST_F(OptionsDlgTest, the_clear_button_forgets_the_round_of_the_search_on_show_only) {
    Setting("ObjectPath", "/music");
    Setting("WildCard", "*.mp3");
    Setting("SearchSubFolder", "1");
    Option("SkipHidden", "1");
    SearchJob stored, typed, plain;
    for (SearchJob* pSearch : {&stored, &typed, &plain}) {
        pSearch->walk.szFolder = "/music";
        pSearch->walk.szWildCard = "*.mp3";
        pSearch->walk.bSubFolder = 1;
        pSearch->walk.bSkipHidden = 1;
    }
    typed.walk.szFolder = "/typed";
    plain.walk.bSkipHidden = 0;
    WriteHistory({&stored, &typed, &plain});

    const auto clear = [](QDialog* pOptions) {
        QTest::mouseClick(ButtonOf(pOptions, "履歴を消去"), Qt::LeftButton);
        EXPECT_TRUE(pOptions->isVisible()) << "the clear button ended the dialog";
    };
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        SetText(dlg, IDC_FOLDER, "/typed");
        WithOptions(dlg, IDM_OPTIONS, clear);
        EXPECT_EQ(DrawnFor(typed), 0u);
        EXPECT_EQ(DrawnFor(stored), 1u);
        EXPECT_EQ(DrawnFor(plain), 1u);

        SetText(dlg, IDC_FOLDER, "/music");
        WithOptions(dlg, IDM_OPTIONS, clear);
        EXPECT_EQ(DrawnFor(stored), 0u);
        EXPECT_EQ(DrawnFor(plain), 1u);
    });
}

// The clear button forgets the search as the dialog shows it at the click, not
// as the stored options name it, and says that it did until a tick or the
// excluded folders change the search shown; in either language.
TEST_F(OptionsDlgTest, the_clear_button_follows_the_ticks_shown_and_says_it_cleared) {
    Option("SkipHidden", "1");
    SearchJob withHidden, withoutHidden, excluding;
    for (SearchJob* pSearch : {&withHidden, &withoutHidden, &excluding}) {
        pSearch->walk.szFolder = "/music";
        pSearch->walk.szWildCard = "*";
        pSearch->walk.bSkipHidden = 1;
    }
    withoutHidden.walk.bSkipHidden = 0;
    excluding.walk.szExcludeFolders = "tmp";
    for (const auto& [pszLanguage, pszCleared] :
         {std::pair{"ja", "消去しました"}, {"en", "Cleared"}}) {
        SCOPED_TRACE(pszLanguage);
        ShowTextsIn(pszLanguage);
        WriteHistory({&withHidden, &withoutHidden, &excluding});
        DrawOptions options = ReadDrawOptions();
        SearchJob current;
        current.walk.szFolder = "/music";
        current.walk.szWildCard = "*";
        COptionsDlg dlg(options, current);
        RunModal(dlg, [&](QWidget*) {
            QWidget* pClear = ControlOf(dlg, IDC_CLEAR_HISTORY);
            const auto said = [&] { return Text(dlg, IDC_HISTORY_CLEARED); };
            EXPECT_TRUE(pClear->isEnabled());
            EXPECT_EQ(said(), "");

            ClickCheck(ControlOf(dlg, IDC_SKIP_HIDDEN));
            QTest::mouseClick(pClear, Qt::LeftButton);
            EXPECT_EQ(DrawnFor(withoutHidden), 0u);
            EXPECT_EQ(DrawnFor(withHidden), 1u);
            EXPECT_FALSE(pClear->isEnabled());
            EXPECT_EQ(said(), pszCleared);

            // Ticked again: another search, whose history is still there.
            ClickCheck(ControlOf(dlg, IDC_SKIP_HIDDEN));
            EXPECT_TRUE(pClear->isEnabled());
            EXPECT_EQ(said(), "");
            QTest::mouseClick(pClear, Qt::LeftButton);
            EXPECT_EQ(DrawnFor(withHidden), 0u);
            EXPECT_EQ(DrawnFor(excluding), 1u);
            EXPECT_EQ(said(), pszCleared);

            QTest::keyClicks(ControlOf(dlg, IDC_EXCLUDE_FOLDERS), "tmp");
            EXPECT_TRUE(pClear->isEnabled());
            EXPECT_EQ(said(), "");
            QTest::mouseClick(pClear, Qt::LeftButton);
            EXPECT_EQ(DrawnFor(excluding), 0u);
            // A tick that is no part of the search leaves the word standing.
            ClickCheck(ControlOf(dlg, IDC_NO_REPEAT));
            EXPECT_FALSE(pClear->isEnabled());
            EXPECT_EQ(said(), pszCleared);
        });
        // The clicks changed what the dialog shows, not the options.
        EXPECT_EQ(options.walk.bSkipHidden, 1);
        EXPECT_EQ(options.walk.szExcludeFolders, "");
    }
    ShowTextsIn("ja");
}

// A history that cannot be read is not cleared, and the user is told so,
// with the file's name.
TEST_F(OptionsDlgTest, a_history_that_cannot_be_cleared_is_said) {
    std::filesystem::create_directories(DefaultHistoryPath());
    DrawOptions options;
    SearchJob current;
    current.walk.szFolder = "/music";
    COptionsDlg dlg(options, current);
    SeenBox seen;
    RunModal(dlg, [&](QWidget*) {
        AnswerNextBox(seen, [](QMessageBox* pBox) { pBox->accept(); });
        QTest::mouseClick(ControlOf(dlg, IDC_CLEAR_HISTORY), Qt::LeftButton);
    });
    EXPECT_TRUE(seen.bShown);
    EXPECT_EQ(seen.strText.toStdString(), "履歴を消去できませんでした。\n" + DefaultHistoryPath());
    EXPECT_TRUE(std::filesystem::is_directory(DefaultHistoryPath()));
}

} // namespace
