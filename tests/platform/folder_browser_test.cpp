#include "platform/desktop/FolderBrowser.h"
#include "platform/window/WidgetHandle.h"
#include "support/Language.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

// What the callback saw, and the folder text it asks the chooser to select.
struct CallbackLog {
    int nInitialized = 0;
    int nOther = 0;
    HWND hWndBrowser = nullptr;
    std::string strSelect;
    std::function<void()> onInitialized;
};

int RecordingCallback(HWND hWnd, UINT uMsg, LPARAM, LPARAM lpData) {
    auto* log = reinterpret_cast<CallbackLog*>(lpData);
    if (uMsg != BFFM_INITIALIZED) {
        ++log->nOther;
        return 0;
    }
    ++log->nInitialized;
    log->hWndBrowser = hWnd;
    SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(log->strSelect.c_str()));
    if (log->onInitialized)
        log->onInitialized();
    return 0;
}

// Answers the chooser once it runs modally: `answer` gets the open chooser.
void AnswerChooser(std::function<void(QFileDialog&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no modal folder chooser is open";
        answer(*dialog);
    });
}

struct Owner {
    QWidget widget;
    CWidgetHandle handle{&widget, [](UINT, WPARAM, LPARAM) {}};
};

BROWSEINFOA Record(HWND hwndOwner, CallbackLog& log, std::string* pstrName = nullptr) {
    return BROWSEINFOA{hwndOwner,
                       nullptr,
                       pstrName,
                       "フォルダの選択",
                       BIF_RETURNONLYFSDIRS,
                       RecordingCallback,
                       reinterpret_cast<LPARAM>(&log),
                       -1};
}

TEST(folder_browser_test, cancel_returns_nothing_from_a_folders_only_chooser_owned_by_the_window) {
    TestApplication();
    Owner owner;
    CallbackLog log;
    BROWSEINFOA bi = Record(owner.handle.Handle(), log);
    bool bChecked = false;
    AnswerChooser([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("フォルダの選択"));
        EXPECT_EQ(dialog.parentWidget(), &owner.widget);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(WidgetFromHandle(log.hWndBrowser), &dialog) << "callback got another handle";
        bChecked = true;
        dialog.reject();
    });
    LPITEMIDLIST pidl = SHBrowseForFolderA(&bi);
    EXPECT_EQ(pidl, nullptr);
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(log.nInitialized, 1);
    EXPECT_EQ(log.nOther, 0);
    EXPECT_EQ(WidgetFromHandle(log.hWndBrowser), nullptr) << "handle outlived the chooser";

    std::string strPath = "unchanged";
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, &strPath));
    EXPECT_EQ(strPath, "unchanged");
    CoTaskMemFree(nullptr);
}

// Leaves every column of the chooser and its side bar at one width. Qt saves
// them when the chooser closes (in its QtProject.conf, which every Qt program
// of the user shares) and restores them when a chooser opens.
void SizeColumnsAndSideBar(QFileDialog& dialog, int nWidth) {
    QHeaderView* header = dialog.findChild<QTreeView*>()->header();
    for (int nColumn = 0; nColumn < header->count(); ++nColumn) {
        header->setSectionResizeMode(nColumn, QHeaderView::Interactive);
        header->resizeSection(nColumn, nWidth);
    }
    auto* splitter = dialog.findChild<QSplitter*>();
    splitter->setSizes({nWidth, splitter->sizes().value(1)});
}

// The chooser speaks the language of the program's texts: its labels, buttons
// and column titles are Qt's, the folder type and the type list ours. At its
// first size every column shows its title and a folder's texts whole, with no
// scrolling, in either language, with no saved state and with whatever state
// an earlier chooser left.
TEST(folder_browser_test, texts_follow_the_language_and_no_column_is_cut) {
    TestApplication();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    std::filesystem::create_directories(QFile::encodeName(tmp.path() + "/sub").toStdString());
    struct Language {
        const char* pszLanguage;
        const char* pszLabels[5]; // look in, file name, file type, accept, reject
        const char* pszFilter;
        const char* pszTitles[4];
        const char* pszFolderType;
    } languages[] = {
        {"ja",
         {"アドレス:", "ディレクトリ:", "ファイルの種類:", "選択(&C)", "キャンセル"},
         "フォルダ",
         {"名前", "サイズ", "タイプ", "更新日"},
         "フォルダ"},
        {"en",
         {"Look in:", "Directory:", "Files of type:", "&Choose", "Cancel"},
         "Folders",
         {"Name", "Size", "Type", "Date Modified"},
         "Folder"},
    };
    // What each chooser leaves for the next, as a user's resizing does.
    const struct Leaving {
        const char* pszName;
        int nWidth; // of every column and the side bar; 0 leaves them as they are
    } leavings[] = {{"as it opened", 0},
                    {"every column and the side bar 1 pixel wide", 1},
                    {"every column and the side bar 2000 pixels wide", 2000}};
    std::string strLeft = "nothing saved";
    for (const Leaving& leaving : leavings) {
        for (const Language& language : languages) {
            SCOPED_TRACE(std::string(language.pszLanguage) + ", after a chooser left " + strLeft);
            ShowTextsIn(language.pszLanguage);
            Owner owner;
            CallbackLog log;
            log.strSelect = QFile::encodeName(tmp.path() + "/sub").toStdString();
            BROWSEINFOA bi = Record(owner.handle.Handle(), log);
            bool bChecked = false;
            AnswerChooser([&](QFileDialog& dialog) {
                const QFileDialog::DialogLabel labels[] = {
                    QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                    QFileDialog::Accept, QFileDialog::Reject};
                for (std::size_t i = 0; i < std::size(labels); ++i)
                    EXPECT_EQ(dialog.labelText(labels[i]).toStdString(), language.pszLabels[i]);
                QStringList shown;
                for (QComboBox* combo : dialog.findChildren<QComboBox*>())
                    shown << combo->currentText();
                EXPECT_TRUE(shown.contains(QString::fromUtf8(language.pszFilter)))
                    << shown.join('|').toStdString();

                auto* view = dialog.findChild<QTreeView*>();
                ASSERT_NE(view, nullptr);
                QAbstractItemModel* model = view->model();
                // The folder's entries are read on a thread of the model's own.
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) > 0; }, 5000));
                const QModelIndex first = model->index(0, 0, view->rootIndex());
                const std::string strFolderType = std::string("^") + language.pszFolderType + "$";
                // The time's form is the locale's (below).
                const char* pszPatterns[] = {"^sub$", "^$", strFolderType.c_str(), "\\d"};
                QHeaderView* header = view->header();
                ASSERT_EQ(header->count(), static_cast<int>(std::size(pszPatterns)));
                // Each column is wider than its title and its text as the
                // header's and the view's own fonts measure them, and no
                // narrower than the header's and the view's own size hints.
                const QFontMetrics titleMetrics(header->font());
                const QFontMetrics textMetrics(view->font());
                int nTotal = 0;
                for (int nColumn = 0; nColumn < header->count(); ++nColumn) {
                    SCOPED_TRACE(language.pszTitles[nColumn]);
                    const QString title = model->headerData(nColumn, Qt::Horizontal).toString();
                    EXPECT_EQ(title.toStdString(), language.pszTitles[nColumn]);
                    const QModelIndex index = first.siblingAtColumn(nColumn);
                    const QString text = index.data().toString();
                    EXPECT_TRUE(QRegularExpression(QString::fromUtf8(pszPatterns[nColumn]))
                                    .match(text)
                                    .hasMatch())
                        << text.toStdString();
                    const int nSize = header->sectionSize(nColumn);
                    EXPECT_LT(titleMetrics.horizontalAdvance(title), nSize) << "title cut";
                    EXPECT_LT(textMetrics.horizontalAdvance(text), nSize) << "text cut";
                    EXPECT_LE(header->sectionSizeHint(nColumn), nSize) << "title cut";
                    QStyleOptionViewItem option;
                    option.initFrom(view);
                    EXPECT_LE(view->itemDelegate()->sizeHint(option, index).width(), nSize)
                        << "text cut";
                    nTotal += nSize;
                }
                EXPECT_LE(nTotal, view->viewport()->width()) << "the columns do not fit the view";
                EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the view scrolls";
                // Every place of the side bar shows whole.
                auto* sideBar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
                ASSERT_NE(sideBar, nullptr);
                QAbstractItemModel* places = sideBar->model();
                EXPECT_GT(places->rowCount(), 0);
                for (int nRow = 0; nRow < places->rowCount(); ++nRow) {
                    const QModelIndex place = places->index(nRow, 0);
                    QStyleOptionViewItem option;
                    option.initFrom(sideBar);
                    EXPECT_LE(sideBar->itemDelegate()->sizeHint(option, place).width(),
                              sideBar->viewport()->width())
                        << place.data().toString().toStdString() << " is cut";
                }
                if (leaving.nWidth > 0)
                    SizeColumnsAndSideBar(dialog, leaving.nWidth);
                bChecked = true;
                dialog.reject();
            });
            EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
            EXPECT_TRUE(bChecked);
            strLeft = leaving.pszName;
        }
    }
    ShowTextsIn("ja");
}

// A folder's time of change is written as the user's locale for times writes
// it (LC_TIME, which need not be the language of the texts), and shows whole.
// The test runs again with LC_TIME set (tests/platform/CMakeLists.txt).
TEST(folder_browser_test, times_take_the_form_of_the_locale) {
    TestApplication();
    const std::pair<std::string, const char*> forms[] = {{"", "5 Jan 2027 14:03:00"},
                                                         {"de_DE.UTF-8", "05.01.27 14:03"},
                                                         {"en_US.UTF-8", "1/5/27 2:03 PM"}};
    const char* pszTimeLocale = std::getenv("LC_TIME");
    const std::string strTimeLocale = pszTimeLocale != nullptr ? pszTimeLocale : "";
    const auto form = std::find_if(std::begin(forms), std::end(forms),
                                   [&](const auto& row) { return row.first == strTimeLocale; });
    ASSERT_NE(form, std::end(forms)) << "no form known for LC_TIME=" << strTimeLocale;
    SCOPED_TRACE("LC_TIME=" + strTimeLocale);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string strSub = QFile::encodeName(tmp.path() + "/sub").toStdString();
    std::filesystem::create_directories(strSub);
    std::tm changed{};
    changed.tm_year = 2027 - 1900;
    changed.tm_mon = 0;
    changed.tm_mday = 5;
    changed.tm_hour = 14;
    changed.tm_min = 3;
    changed.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&changed), 0}, {std::mktime(&changed), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, strSub.c_str(), times, 0), 0);

    Owner owner;
    CallbackLog log;
    log.strSelect = strSub;
    BROWSEINFOA bi = Record(owner.handle.Handle(), log);
    bool bChecked = false;
    AnswerChooser([&](QFileDialog& dialog) {
        auto* view = dialog.findChild<QTreeView*>();
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) > 0; }, 5000));
        const QModelIndex time = model->index(0, 3, view->rootIndex());
        EXPECT_EQ(model->index(0, 0, view->rootIndex()).data().toString(), "sub");
        EXPECT_EQ(time.data().toString().toStdString(), form->second);
        EXPECT_LT(QFontMetrics(view->font()).horizontalAdvance(time.data().toString()),
                  view->header()->sectionSize(3))
            << "time cut";
        bChecked = true;
        dialog.reject();
    });
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    EXPECT_TRUE(bChecked);
}

// Runs the chooser with a callback that asks it to select `strSelect`, confirms
// it at once and gives back the folder it returned.
std::string BrowseAndConfirm(const std::string& strSelect) {
    Owner owner;
    CallbackLog log;
    log.strSelect = strSelect;
    std::string strName = "unset";
    BROWSEINFOA bi = Record(owner.handle.Handle(), log, &strName);
    // As the Choose button does: QFileDialog checks what is selected first, and
    // stays open when that is no folder.
    AnswerChooser([](QFileDialog& dialog) {
        static_cast<QDialog&>(dialog).accept();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the chooser refused to confirm its selection";
            dialog.reject();
        }
    });
    LPITEMIDLIST pidl = SHBrowseForFolderA(&bi);
    EXPECT_NE(pidl, nullptr);
    std::string strPath = "none";
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, &strPath));
    EXPECT_NE(strName, "unset");
    EXPECT_EQ(bi.iImage, 0);
    CoTaskMemFree(pidl);
    return strPath;
}

// What the chooser gives back when confirmed at once, for each folder text that
// the callback asks it to select. A text that names no folder opens it in the
// nearest folder above that is there; an empty text leaves the chooser at its
// own default: the folder that it last showed, which is the parent of the one
// last confirmed (`start` here, confirmed just before).
TEST(folder_browser_test, confirming_at_once_gives_the_selected_folder_or_the_default) {
    TestApplication();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string root = QFile::encodeName(tmp.path()).toStdString();
    std::filesystem::create_directories(root + "/music/日本語");
    std::filesystem::create_directories(root + "/start");
    std::ofstream(root + "/music/song.mid") << "x";
    const std::string strLastConfirmed = root + "/start";
    const std::string strDefault = root;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root + "/start");

    struct Row {
        const char* name;
        std::string strSelect;
        std::string strExpected;
    } rows[] = {
        {"existing folder", root + "/music", root + "/music"},
        {"folder with trailing slash", root + "/music/", root + "/music"},
        {"folder with a Japanese name", root + "/music/日本語", root + "/music/日本語"},
        {"relative folder", "../music", root + "/music"},
        {"root folder", "/", "/"},
        {"a file, not a folder", root + "/music/song.mid", root + "/music"},
        {"missing folder", root + "/music/gone", root + "/music"},
        {"missing folders below a folder", root + "/music/日本語/gone/deeper",
         root + "/music/日本語"},
        {"relative missing folder", "../music/gone", root + "/music"},
        {"empty text", "", strDefault},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.strExpected == strDefault) {
            ASSERT_EQ(BrowseAndConfirm(strLastConfirmed), strLastConfirmed);
        }
        EXPECT_EQ(BrowseAndConfirm(row.strSelect), row.strExpected);
    }
    std::filesystem::current_path(previous);
}

// The chooser's loop must go on dispatching the window's posted messages: here
// the only thing that closes it is a message posted to the owner while it opens.
TEST(folder_browser_test, posted_messages_reach_the_owner_while_the_chooser_is_open) {
    TestApplication();
    QWidget ownerWidget;
    QFileDialog* openChooser = nullptr;
    int delivered = 0;
    CWidgetHandle owner(&ownerWidget, [&](UINT msg, WPARAM, LPARAM) {
        EXPECT_EQ(msg, 0x8001u);
        ++delivered;
        ASSERT_NE(openChooser, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), openChooser);
        openChooser->reject();
    });
    CallbackLog log;
    log.onInitialized = [&] {
        openChooser = qobject_cast<QFileDialog*>(WidgetFromHandle(log.hWndBrowser));
        EXPECT_TRUE(PostMessageA(owner.Handle(), 0x8001, 0, 0));
    };
    // A chooser that the message never reached would stay open: close it late
    // so that the failure shows as one.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (openChooser != nullptr)
            openChooser->reject();
    });
    guard.start(5000);
    BROWSEINFOA bi = Record(owner.Handle(), log);
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    EXPECT_EQ(delivered, 1);
}

} // namespace
