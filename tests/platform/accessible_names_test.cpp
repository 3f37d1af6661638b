// What a screen reader finds in a dialog made from a template: each field
// named by the label before it, the label on its row or the group box around
// it; buttons by their texts without the access key's '&'; and the access keys
// of those labels and group boxes, which take the focus to the fields.

#include "platform/system/resources/WindowStyles.h"
#include "platform/window/Dialog.h"
#include "platform/window/StatusText.h"
#include "support/DialogDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT IDD_NAMES = 1;
constexpr int IDC_GROUPED = 10;
constexpr int IDC_INNER = 11;
constexpr int IDC_LEFT = 12;
constexpr int IDC_HIDDEN = 13;
constexpr int IDC_CHECK = 14;
constexpr int IDC_PUSH = 15;
constexpr int IDC_LIVE = 16;
constexpr int IDC_ALONE = 17;
constexpr int IDC_PATTERN = 18;
constexpr int IDC_NARROW = 19;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const DialogItem kItems[] = {
    {IDC_GROUPED, ControlClass::Edit, "", 0, 10, 14, 70, 12, kChild | WS_BORDER | WS_TABSTOP},
    {IDC_INNER, ControlClass::Edit, "", 0, 10, 44, 70, 12, kChild | WS_BORDER | WS_TABSTOP},
    // A label that comes after its field in the template, on the field's row.
    {IDC_LEFT, ControlClass::Edit, "", 0, 150, 14, 40, 12, kChild | WS_BORDER | WS_TABSTOP},
    {-1, ControlClass::Static, "Lef&t", 0, 100, 16, 45, 8, kChild | SS_LEFT},
    // A label that is not shown, right before its field.
    {-1, ControlClass::Static, "Hidden &name", 0, 100, 44, 0, 0, WS_CHILD | SS_LEFT},
    {IDC_HIDDEN, ControlClass::ComboBox, "", 0, 100, 44, 90, 60,
     kChild | WS_TABSTOP | CBS_DROPDOWNLIST},
    {IDC_CHECK, ControlClass::Button, "&Check", 0, 10, 80, 60, 10,
     kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_PUSH, ControlClass::Button, "Pu&sh", 0, 80, 78, 50, 14, kChild | WS_TABSTOP},
    {IDC_LIVE, ControlClass::Static, "", 0, 10, 100, 180, 8, kChild | SS_LEFT},
    {IDC_ALONE, ControlClass::Edit, "", 0, 140, 100, 50, 12, kChild | WS_BORDER | WS_TABSTOP},
    // A label with an access key, before an editable combo box.
    {-1, ControlClass::Static, "&Pattern", 0, 100, 62, 40, 8, kChild | SS_LEFT},
    {IDC_PATTERN, ControlClass::ComboBox, "", 0, 145, 60, 50, 60,
     kChild | WS_TABSTOP | CBS_DROPDOWN},
    // A push button too narrow for its text.
    {IDC_NARROW, ControlClass::Button, "&Browse the folders", 0, 140, 78, 20, 14,
     kChild | WS_TABSTOP},
    {-1, ControlClass::Button, "O&uter", 0, 5, 5, 90, 65, kChild | BS_GROUPBOX},
    {-1, ControlClass::Button, "Inner", 0, 7, 34, 80, 30, kChild | BS_GROUPBOX},
};
const DialogTemplate kDialogs[] = {{IDD_NAMES, "Names", "ＭＳ Ｐゴシック", 9, 0, 0, 200, 120,
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, kItems, nullptr}};
const ResourceModule kModule = {kDialogs, {}, {}, {}, {}};

class CNamesDlg : public CDialog {
  public:
    CNamesDlg() : CDialog(IDD_NAMES) {}
};

std::string AccessibleName(QWidget* pWidget) {
    QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pWidget);
    return pInterface != nullptr ? pInterface->text(QAccessible::Name).toStdString() : "?";
}

TEST(accessible_names_test, fields_are_named_by_their_labels_and_groups) {
    TestApplication();
    AfxSetResourceHandle(&kModule);
    CNamesDlg dlg;
    RunModal(dlg, [&](QWidget*) {
        const struct {
            int nId;
            const char* pszName;
        } rows[] = {
            {IDC_GROUPED, "Outer"}, {IDC_INNER, "Inner"},
            {IDC_LEFT, "Left"},     {IDC_HIDDEN, "Hidden name"},
            {IDC_CHECK, "Check"},   {IDC_PUSH, "Push"},
            {IDC_ALONE, ""},
        };
        for (const auto& row : rows)
            EXPECT_EQ(AccessibleName(ControlOf(dlg, row.nId)), row.pszName) << row.nId;
        // A status line is read as the text it shows now. (That it announces
        // each change needs an accessibility bridge, which the offscreen
        // platform has none of.)
        dlg.GetDlgItem(IDC_LIVE)->SetWindowTextA("12 files & more");
        EXPECT_EQ(AccessibleName(ControlOf(dlg, IDC_LIVE)), "12 files  more");
    });
}

// A combo box is named by its label, whatever it shows, and its value is what
// it shows: a screen reader says "Hidden name, combo box, star", not "star".
// A status line is one by its role, and named by the text it shows now.
TEST(accessible_names_test, combo_boxes_keep_their_names_and_status_lines_tell_their_news) {
    TestApplication();
    AfxSetResourceHandle(&kModule);
    CNamesDlg dlg;
    RunModal(dlg, [&](QWidget*) {
        CWnd* pList = dlg.GetDlgItem(IDC_HIDDEN);
        pList->SendMessageA(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("star"));
        pList->SendMessageA(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("moon"));
        dlg.GetDlgItem(IDC_PATTERN)->SetWindowTextA("*.mp3");
        const struct {
            int nId;
            int nSelected; // -1: the edit text as set
            const char* pszName;
            const char* pszValue;
        } rows[] = {
            {IDC_HIDDEN, 0, "Hidden name", "star"},
            {IDC_HIDDEN, 1, "Hidden name", "moon"},
            {IDC_PATTERN, -1, "Pattern", "*.mp3"},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.pszValue);
            if (row.nSelected >= 0)
                dlg.GetDlgItem(row.nId)->SendMessageA(CB_SETCURSEL, row.nSelected);
            QAccessibleInterface* pCombo =
                QAccessible::queryAccessibleInterface(ControlOf(dlg, row.nId));
            EXPECT_EQ(pCombo->role(), QAccessible::ComboBox);
            EXPECT_EQ(pCombo->text(QAccessible::Name).toStdString(), row.pszName);
            EXPECT_EQ(pCombo->text(QAccessible::Value).toStdString(), row.pszValue);
        }
        // The list drops down from the screen reader too.
        QAccessibleInterface* pList2 =
            QAccessible::queryAccessibleInterface(ControlOf(dlg, IDC_HIDDEN));
        ASSERT_NE(pList2->actionInterface(), nullptr);
        EXPECT_TRUE(pList2->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));

        QWidget* pLive = ControlOf(dlg, IDC_LIVE);
        QAccessibleInterface* pStatus = QAccessible::queryAccessibleInterface(pLive);
        EXPECT_EQ(pStatus->role(), QAccessible::StatusBar);
        // (The change's event needs an accessibility bridge, which the
        // offscreen platform has none of.)
        dlg.GetDlgItem(IDC_LIVE)->SetWindowTextA("3 files found.");
        EXPECT_EQ(pStatus->text(QAccessible::Name).toStdString(), "3 files found.");
        // A label that names no field is no status line.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(ControlOf(dlg, IDC_CHECK))->role(),
                  QAccessible::CheckBox);
    });
}

// The news that comes with a status line's text (what a draw gave) is part of
// what a screen reader hears, on a line before the text; the line shows the
// text alone, and its text is that alone; a later text without news is heard
// alone. (That each change
// is told once needs an accessibility bridge: the end-to-end test counts.)
TEST(accessible_names_test, a_status_line_is_heard_with_its_news) {
    TestApplication();
    AfxSetResourceHandle(&kModule);
    CNamesDlg dlg;
    RunModal(dlg, [&](QWidget*) {
        auto* pLive = qobject_cast<QLabel*>(ControlOf(dlg, IDC_LIVE));
        ASSERT_NE(pLive, nullptr);
        CWnd* pStatus = dlg.GetDlgItem(IDC_LIVE);
        const struct {
            const char* pszFirst;
            const char* pszText;
            const char* pszHeard;
        } rows[] = {
            {"", "Searching", "Searching"},
            {"song.mp3", "3 files found.", "song.mp3\n3 files found."},
            {"", "", ""},
            {"", "Choose a folder.", "Choose a folder."},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.pszText);
            SetStatusTextAfter(pStatus, row.pszFirst, row.pszText);
            EXPECT_EQ(AccessibleName(pLive), row.pszHeard);
            EXPECT_EQ(pLive->text().toStdString(), row.pszText);
            // Its text, as a screen reader reads what the line shows.
            QAccessibleTextInterface* pText =
                QAccessible::queryAccessibleInterface(pLive)->textInterface();
            ASSERT_NE(pText, nullptr);
            EXPECT_EQ(pText->text(0, pText->characterCount()).toStdString(), row.pszText);
        }
    });
}

// Each access key reaches its control, whatever has the focus: a label's and
// a group box's the field they name, a hidden label's too; a label shows its
// key underlined rather than as "&", and is greyed while its field is
// disabled.
TEST(accessible_names_test, every_access_key_reaches_its_control) {
    TestApplication();
    AfxSetResourceHandle(&kModule);
    CNamesDlg dlg;
    RunModal(dlg, [&](QWidget* pWindow) {
        QApplication::setActiveWindow(pWindow);
        const struct {
            Qt::Key key;
            int nId;
        } rows[] = {
            {Qt::Key_P, IDC_PATTERN}, // a label right before its field
            {Qt::Key_T, IDC_LEFT},    // a label on the field's row
            {Qt::Key_N, IDC_HIDDEN},  // a label that is not shown
            {Qt::Key_U, IDC_GROUPED}, // the group box around the field
            {Qt::Key_C, IDC_CHECK},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.nId);
            QWidget* pAlone = ControlOf(dlg, IDC_ALONE);
            pAlone->setFocus();
            QTest::keyClick(pAlone, row.key, Qt::AltModifier);
            QWidget* pControl = ControlOf(dlg, row.nId);
            EXPECT_TRUE(pControl->hasFocus() ||
                        pControl->isAncestorOf(QApplication::focusWidget()));
        }
        // A push button's key clicks it, a narrow one's too.
        for (const auto& [key, nId] : {std::pair(Qt::Key_S, IDC_PUSH), {Qt::Key_B, IDC_NARROW}}) {
            SCOPED_TRACE(nId);
            QSignalSpy clicks(qobject_cast<QPushButton*>(ControlOf(dlg, nId)),
                              &QAbstractButton::clicked);
            QTest::keyClick(ControlOf(dlg, IDC_ALONE), key, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 1; }, 5000));
        }

        QWidget* pPattern = ControlOf(dlg, IDC_PATTERN);
        QLabel* pLabel = nullptr;
        for (auto* pCandidate : pWindow->findChildren<QLabel*>())
            if (pCandidate->buddy() == pPattern)
                pLabel = pCandidate;
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(pLabel->text(), "&Pattern");
        dlg.GetDlgItem(IDC_PATTERN)->EnableWindow(FALSE);
        EXPECT_FALSE(pLabel->isEnabled());
        dlg.GetDlgItem(IDC_PATTERN)->EnableWindow(TRUE);
        EXPECT_TRUE(pLabel->isEnabled());
    });
}

// A push button too narrow for its text shows an ellipsis, and says its whole
// text to a screen reader and in its tooltip. One whose
// text fits shows it and has no tooltip.
TEST(accessible_names_test, a_button_too_narrow_for_its_text_shows_an_ellipsis) {
    TestApplication();
    AfxSetResourceHandle(&kModule);
    CNamesDlg dlg;
    RunModal(dlg, [&](QWidget* pWindow) {
        QApplication::setActiveWindow(pWindow);
        const struct {
            int nId;
            const char* pszFace;
            const char* pszName;
            const char* pszTip;
        } rows[] = {
            {IDC_NARROW, "…", "Browse the folders", "Browse the folders"},
            {IDC_PUSH, "Pu&sh", "Push", ""},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.pszName);
            auto* pButton = qobject_cast<QPushButton*>(ControlOf(dlg, row.nId));
            ASSERT_NE(pButton, nullptr);
            EXPECT_EQ(pButton->text().toStdString(), row.pszFace);
            EXPECT_EQ(AccessibleName(pButton), row.pszName);
            EXPECT_EQ(pButton->toolTip().toStdString(), row.pszTip);
        }
        // The program reads back the text it set.
        CString strText;
        dlg.GetDlgItem(IDC_NARROW)->GetWindowTextA(strText);
        EXPECT_EQ(strText.Str(), "&Browse the folders");
    });
}

} // namespace
