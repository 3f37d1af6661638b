// The main window in Japanese and in English: what a screen reader names each
// control, and every text shown whole in its control (a translation that is
// too long for the template's sizes must get a shorter wording, never a cut).

#include "DrawWindow.h"
#include "engine/StatusLine.h"
#include "platform/system/resources/WindowStyles.h"
#include "platform/system/text/Translation.h"
#include "support/Language.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <optional>
#include <set>
#include <span>

namespace {

class WindowLanguagesTest : public DrawWindowTest {
  protected:
    void TearDown() override {
        ShowTextsIn("ja");
        DrawWindowTest::TearDown();
    }
};

QString WithoutAccessKey(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

int Advance(const QWidget* pWidget, const QString& text) {
    return QFontMetrics(pWidget->font()).horizontalAdvance(text);
}

// Empty when the control shows its text whole, else what is cut.
std::string CutText(QWidget* pWidget) {
    QStyle* pStyle = pWidget->style();
    QString text;
    bool bFits = true;
    if (auto* pCheck = qobject_cast<QCheckBox*>(pWidget)) {
        text = WithoutAccessKey(pCheck->text());
        bFits = pStyle->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, pCheck) +
                    pStyle->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, pCheck) +
                    Advance(pCheck, text) <=
                pCheck->width();
    } else if (auto* pButton = qobject_cast<QPushButton*>(pWidget)) {
        text = WithoutAccessKey(pButton->text());
        bFits = Advance(pButton, text) +
                    2 * pStyle->pixelMetric(QStyle::PM_ButtonMargin, nullptr, pButton) <=
                pButton->width();
    } else if (auto* pBox = qobject_cast<QGroupBox*>(pWidget)) {
        text = pBox->title();
        bFits = Advance(pBox, text) < pBox->width();
    } else if (auto* pLabel = qobject_cast<QLabel*>(pWidget); pLabel && pLabel->isVisible()) {
        text = pLabel->text();
        bFits = pLabel->wordWrap() ? pLabel->heightForWidth(pLabel->width()) <= pLabel->height()
                                   : Advance(pLabel, text) <= pLabel->width();
    } else if (auto* pCombo = qobject_cast<QComboBox*>(pWidget); pCombo && !pCombo->isEditable()) {
        // The list's items, in the field that shows the chosen one.
        QStyleOptionComboBox option;
        option.initFrom(pCombo);
        option.frame = true;
        const int nField =
            pStyle
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pCombo)
                .width();
        for (int i = 0; i < pCombo->count() && bFits; ++i) {
            text = pCombo->itemText(i);
            bFits = Advance(pCombo, text) <= nField;
        }
    }
    return bFits ? std::string() : text.toStdString();
}

// What a screen reader says a control is: its name. A combo box is named by
// the label it is labelled by, and its value stays what it shows.
std::string SpokenName(QWidget* pWidget) {
    QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pWidget);
    const std::string strName = pInterface->text(QAccessible::Name).toStdString();
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget)) {
        const auto labels = pInterface->relations(QAccessible::Label);
        EXPECT_FALSE(labels.isEmpty()) << strName;
        if (!labels.isEmpty()) {
            EXPECT_EQ(labels.first().first->text(QAccessible::Name).toStdString(), strName);
        }
        EXPECT_EQ(pInterface->text(QAccessible::Value), pCombo->currentText());
    }
    return strName;
}

TEST_F(WindowLanguagesTest, every_control_is_named_and_shows_its_text_whole) {
    m_tree.File("music/1.mp3");
    const struct Language {
        const char* pszLanguage;
        const char* pszNames[10];
    } languages[] = {
        {"ja",
         {"対象フォルダ", "参照", "サブフォルダも対象にする", "ワイルドカード", "再検索を行わない",
          "ファイルを引く", "引いたファイル", "引いたときに自動実行", "引いたファイルに行う操作",
          "実行"}},
        {"en",
         {"Folder", "Browse…", "Include subfolders", "Wildcards:", "Reuse search", "Draw a File",
          "Drawn File", "Run after each draw", "Action on the drawn file", "Go"}},
    };
    const int ids[] = {IDC_FOLDER, IDC_BROWSE, IDC_SUBFOLDERS,   IDC_WILDCARD, IDC_NO_RESEARCH,
                       IDC_DRAW,   IDC_RESULT, IDC_AUTO_EXECUTE, IDC_ACTION,   IDC_EXECUTE};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.pszLanguage);
        ShowTextsIn(language.pszLanguage);
        CDrawDlgProbe dlg;
        Run(dlg, [&] {
            for (std::size_t i = 0; i < std::size(ids); ++i)
                EXPECT_EQ(SpokenName(ControlOf(dlg, ids[i])), language.pszNames[i]);
            auto expectWhole = [&](const char* pszWhen) {
                for (QWidget* pChild :
                     WindowOf(dlg)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    EXPECT_EQ(CutText(pChild), "") << pszWhen;
            };
            expectWhole("at the start");
            // The texts that the window shows later, in the controls that show them.
            Click(dlg, IDC_DRAW);
            expectWhole("without a folder");
            SetText(dlg, IDC_FOLDER, m_tree.Path("music"));
            Draw(dlg);
            expectWhole("after a draw");
            SetText(dlg, IDC_DRAW, TranslateText("検索を中止"));
            expectWhole("while a search runs");
        });
    }
}

// In English each control has an access key of its own (the OK and Cancel of
// a dialog have Enter and Esc), and Alt with it reaches the control from
// wherever the focus is: a field through the label or the group box that
// names it. The browse button shows a short face and says its whole text.
TEST_F(WindowLanguagesTest, every_english_control_has_an_access_key_of_its_own) {
    m_tree.File("music/1.mp3");
    Setting("ObjectPath", m_tree.Path("music"));
    // Go copies the path: nothing leaves the test.
    Setting("FileAction", "4");
    ShowTextsIn("en");
    struct Row {
        Qt::Key key;
        int nId;
    };
    // Draw comes before the keys that change what a draw does.
    const Row mainRows[] = {
        {Qt::Key_F, IDC_FOLDER},       {Qt::Key_B, IDC_BROWSE}, {Qt::Key_S, IDC_SUBFOLDERS},
        {Qt::Key_W, IDC_WILDCARD},     {Qt::Key_D, IDC_DRAW},   {Qt::Key_N, IDC_RESULT},
        {Qt::Key_A, IDC_AUTO_EXECUTE}, {Qt::Key_C, IDC_ACTION}, {Qt::Key_G, IDC_EXECUTE},
        {Qt::Key_R, IDC_NO_RESEARCH},
    };
    const Row optionRows[] = {
        {Qt::Key_D, IDC_NO_REPEAT},       {Qt::Key_L, IDC_CLEAR_HISTORY},
        {Qt::Key_I, IDC_SKIP_HIDDEN},     {Qt::Key_O, IDC_ONE_FILE_SYSTEM},
        {Qt::Key_X, IDC_EXCLUDE_FOLDERS}, {Qt::Key_P, IDC_SHOW_PREVIEW},
        {Qt::Key_G, IDC_BY_FOLDER},       {Qt::Key_T, IDC_NEWER_DAYS},
        {Qt::Key_M, IDC_OLDER_DAYS},      {Qt::Key_S, IDC_MIN_SIZE_KB},
        {Qt::Key_N, IDC_MAX_SIZE_MB},     {Qt::Key_F, IDC_MORE_FOLDERS},
        {Qt::Key_A, IDC_ADD_FOLDER},      {Qt::Key_R, IDC_REMOVE_FOLDER},
    };
    // The rows name every tab stop of the template but OK and Cancel, each
    // with a key of its own.
    auto expectEveryStop = [](UINT nTemplate, std::span<const Row> rows) {
        std::set<int> ids;
        std::set<int> keys;
        for (const Row& row : rows) {
            ids.insert(row.nId);
            keys.insert(row.key);
        }
        EXPECT_EQ(keys.size(), rows.size()) << "a key doubled";
        std::set<int> stops;
        for (const DialogItem& item : FindDialogTemplate(ProgramResources(), nTemplate)->items) {
            if ((item.dwStyle & WS_TABSTOP) != 0 && item.nId != IDOK && item.nId != IDCANCEL)
                stops.insert(item.nId);
        }
        EXPECT_EQ(ids, stops) << nTemplate;
    };
    expectEveryStop(IDD_MAIN, mainRows);
    expectEveryStop(IDD_OPTIONS, optionRows);
    // Alt and the key from another control: a push button is clicked, any
    // other control has the focus now.
    auto expectReached = [](const CWnd& dlg, std::span<const Row> rows, std::size_t i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.nId);
        // A box that was open has given the window back.
        QApplication::setActiveWindow(WindowOf(dlg));
        QWidget* pFrom = ControlOf(dlg, rows[(i + 1) % rows.size()].nId);
        pFrom->setFocus();
        QWidget* pControl = ControlOf(dlg, row.nId);
        auto* pPush = qobject_cast<QPushButton*>(pControl);
        std::optional<QSignalSpy> clicks;
        if (pPush != nullptr)
            clicks.emplace(pPush, &QAbstractButton::clicked);
        QTest::keyClick(pFrom, row.key, Qt::AltModifier);
        if (pPush != nullptr) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicks->size() == 1; }, 5000));
        } else {
            EXPECT_TRUE(pControl->hasFocus() ||
                        pControl->isAncestorOf(QApplication::focusWidget()));
        }
    };

    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        auto* pBrowse = qobject_cast<QPushButton*>(ControlOf(dlg, IDC_BROWSE));
        ASSERT_NE(pBrowse, nullptr);
        EXPECT_EQ(pBrowse->text(), QStringLiteral("…"));
        EXPECT_EQ(pBrowse->toolTip(), QStringLiteral("Browse…"));
        // Go and the lock are enabled by a draw.
        Draw(dlg);
        for (std::size_t i = 0; i < std::size(mainRows); ++i) {
            // The chooser opens once the key's click has shown: cancelled
            // as soon as it is up.
            QTimer chooserWatch;
            bool bChooser = false;
            QObject::connect(&chooserWatch, &QTimer::timeout, [&] {
                if (auto* pChooser = qobject_cast<QDialog*>(OpenModalWindow())) {
                    bChooser = true;
                    pChooser->reject();
                }
            });
            if (mainRows[i].nId == IDC_BROWSE)
                chooserWatch.start(10);
            expectReached(dlg, mainRows, i);
            if (mainRows[i].nId == IDC_BROWSE) {
                EXPECT_TRUE(bChooser);
            }
            if (mainRows[i].nId == IDC_DRAW) {
                EXPECT_TRUE(WaitForIdle(dlg));
            }
        }
        // Go has run the chosen action.
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), m_tree.Path("music/1.mp3"));
    });
    CDialog options(IDD_OPTIONS);
    RunModal(options, [&](QWidget*) {
        for (std::size_t i = 0; i < std::size(optionRows); ++i)
            expectReached(options, optionRows, i);
    });
}

// The longest status lines, in both languages: seven-digit counts, with the
// sentences that a no-repeat draw adds (a new round, the files left, the
// history not saved), are shown whole, clear of the window's bottom edge, once
// a no-repeat draw has shown its status line; the window keeps every other
// control where it was.
TEST_F(WindowLanguagesTest, the_longest_status_lines_show_whole_above_the_bottom_edge) {
    m_tree.File("music/1.mp3");
    Option("NoRepeat", "1");
    SearchJob longest;
    longest.bNoRepeat = 1;
    longest.dwFound = 9999999;
    longest.dwRemaining = 9999999;
    longest.bNewRound = 1;
    longest.bHistorySaved = 0;
    for (const char* pszLanguage : {"ja", "en"}) {
        ShowTextsIn(pszLanguage);
        CDrawDlgProbe dlg;
        Run(dlg, [&] {
            QWidget* pWindow = WindowOf(dlg);
            auto* pStatus = qobject_cast<QLabel*>(ControlOf(dlg, IDC_STATUS));
            ASSERT_NE(pStatus, nullptr);
            const QRect draw = ControlOf(dlg, IDC_DRAW)->geometry();
            SetText(dlg, IDC_FOLDER, m_tree.Path("music"));
            Draw(dlg);
            EXPECT_EQ(ControlOf(dlg, IDC_DRAW)->geometry(), draw);
            const int nHalfLine = QFontMetrics(pStatus->font()).height() / 2;
            for (bool bComplete : {true, false}) {
                CString strStatus = BuildStatusLine(9999999, 0, 9999999, bComplete);
                AppendNoRepeatStatus(strStatus, longest);
                SCOPED_TRACE(std::string(pszLanguage) + ": " + strStatus.Str());
                dlg.GetDlgItem(IDC_STATUS)->SetWindowTextA(strStatus);
                EXPECT_LE(pStatus->heightForWidth(pStatus->width()), pStatus->height());
                EXPECT_LE(pStatus->y() + pStatus->height() + nHalfLine, pWindow->height())
                    << "the status line touches the bottom edge";
                EXPECT_LE(pStatus->x() + pStatus->width(), pWindow->width());
            }
        });
    }
}

// The other dialogs' texts, in both languages, each whole in its control.
TEST_F(WindowLanguagesTest, the_other_dialogs_show_their_texts_whole) {
    for (const char* pszLanguage : {"ja", "en"}) {
        ShowTextsIn(pszLanguage);
        for (UINT nTemplate : {IDD_ABOUTBOX, IDD_OPTIONS}) {
            SCOPED_TRACE(std::string(pszLanguage) + " " + std::to_string(nTemplate));
            CDialog dlg(nTemplate);
            RunModal(dlg, [&](QWidget* pWindow) {
                ASSERT_NE(pWindow, nullptr);
                for (QWidget* pChild : pWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    EXPECT_EQ(CutText(pChild), "");
            });
        }
    }
}

} // namespace
