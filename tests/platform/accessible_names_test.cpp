// What a screen reader finds in a dialog made from a template: each field
// named by the label before it, the label on its row or the group box around
// it; buttons by their texts without the access key's '&'.

#include "platform/system/WindowStyles.h"
#include "platform/window/Dialog.h"
#include "support/DialogDriver.h"

#include <QAccessible>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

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

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const DialogItem kItems[] = {
    {IDC_GROUPED, ControlClass::Edit, "", 0, 10, 14, 70, 12, kChild | WS_BORDER | WS_TABSTOP},
    {IDC_INNER, ControlClass::Edit, "", 0, 10, 44, 70, 12, kChild | WS_BORDER | WS_TABSTOP},
    // A label that comes after its field in the template, on the field's row.
    {IDC_LEFT, ControlClass::Edit, "", 0, 150, 14, 40, 12, kChild | WS_BORDER | WS_TABSTOP},
    {-1, ControlClass::Static, "Lef&t", 0, 100, 16, 45, 8, kChild | SS_LEFT},
    // A label that is not shown, right before its field.
    {-1, ControlClass::Static, "Hidden name", 0, 100, 44, 0, 0, WS_CHILD | SS_LEFT},
    {IDC_HIDDEN, ControlClass::ComboBox, "", 0, 100, 44, 90, 60,
     kChild | WS_TABSTOP | CBS_DROPDOWNLIST},
    {IDC_CHECK, ControlClass::Button, "&Check", 0, 10, 80, 60, 10,
     kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_PUSH, ControlClass::Button, "Pu&sh", 0, 80, 78, 50, 14, kChild | WS_TABSTOP},
    {IDC_LIVE, ControlClass::Static, "", 0, 10, 100, 180, 8, kChild | SS_LEFT},
    {IDC_ALONE, ControlClass::Edit, "", 0, 140, 100, 50, 12, kChild | WS_BORDER | WS_TABSTOP},
    {-1, ControlClass::Button, "Outer", 0, 5, 5, 90, 65, kChild | BS_GROUPBOX},
    {-1, ControlClass::Button, "Inner", 0, 7, 34, 80, 30, kChild | BS_GROUPBOX},
};
const DialogTemplate kDialogs[] = {{IDD_NAMES, "Names", "ＭＳ Ｐゴシック", 9, 0, 0, 200, 120,
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, kItems, nullptr}};
const ResourceModule kModule = {kDialogs, {}, {}, {}};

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

} // namespace
