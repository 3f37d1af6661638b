/*
 * Describes the main window as constant data: its controls, the texts that fill its two combo
 * boxes, and the template that gives its caption, font, size and styles. The template and the list
 * contents are separate objects that share IDD_MAIN, and ProgramResources puts both into the
 * program's module. The header included here declares both objects extern; without that
 * declaration a const object at namespace scope would be visible in this file alone, and the
 * module could not refer to it.
 */
#include "platform/system/resources/WindowStyles.h"
#include "platform/system/text/Translation.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"

namespace {

// The style shared by the controls that show at once; the label for screen readers uses WS_CHILD
// alone and so stays hidden. The two controls with WS_DISABLED start greyed and need EnableWindow
// before they can be used. The four numbers before a style are left, top, width and height: the
// folder field at 14 with width 219 ends at 233, before its button at 237. The group boxes run
// from 7 to 268, which leaves a margin of 7 in the width of 275.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// In creation order, which is the order of the tab key.
const DialogItem kItems[] = {
    {IDC_FOLDER, ControlClass::Edit, "", 0, 14, 18, 219, 12,
     kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_BROWSE, ControlClass::Button, TRANSLATABLE("MainDialog", "参照"), 0, 237, 17, 25, 14,
     kChild | WS_TABSTOP},
    {IDC_SUBFOLDERS, ControlClass::Button, TRANSLATABLE("MainDialog", "サブフォルダも対象にする"),
     0, 15, 56, 92, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    // The height includes the drop-down list.
    {IDC_WILDCARD, ControlClass::ComboBox, "", 0, 160, 55, 102, 85,
     kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL},
    {IDC_NO_RESEARCH, ControlClass::Button, TRANSLATABLE("MainDialog", "再検索を行わない"), 0, 15,
     87, 70, 12, kChild | WS_DISABLED | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_DRAW, ControlClass::Button, TRANSLATABLE("MainDialog", "ファイルを引く"), 0, 100, 84, 75,
     19, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDC_RESULT, ControlClass::Edit, "", 0, 14, 118, 247, 12,
     kChild | WS_BORDER | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL},
    {IDC_AUTO_EXECUTE, ControlClass::Button, TRANSLATABLE("MainDialog", "引いたときに自動実行"), 0,
     14, 135, 86, 12, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    // Not shown: the name a screen reader gives the action list, as a label
    // right before a field names it.
    {IDC_STATIC, ControlClass::Static, TRANSLATABLE("MainDialog", "引いたファイルに行う操作"), 0,
     105, 134, 0, 0, WS_CHILD | SS_LEFT},
    {IDC_ACTION, ControlClass::ComboBox, "", 0, 105, 134, 125, 92,
     kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
    {IDC_EXECUTE, ControlClass::Button, TRANSLATABLE("MainDialog", "実行"), 0, 234, 134, 27, 14,
     kChild | WS_DISABLED | WS_TABSTOP},
    {IDC_STATIC, ControlClass::Static, TRANSLATABLE("MainDialog", "ワイルドカード"), 0, 114, 57, 45,
     10, kChild | SS_LEFT | WS_GROUP},
    {IDC_STATIC, ControlClass::Button, TRANSLATABLE("MainDialog", "対象フォルダ"), 0, 7, 7, 261, 29,
     kChild | BS_GROUPBOX},
    {IDC_STATIC, ControlClass::Button, TRANSLATABLE("MainDialog", "オプション"), 0, 7, 43, 261, 32,
     kChild | BS_GROUPBOX},
    {IDC_STATIC, ControlClass::Button, TRANSLATABLE("MainDialog", "引いたファイル"), 0, 7, 107, 261,
     45, kChild | BS_GROUPBOX},
    {IDC_STATUS, ControlClass::Static, "", 0, 7, 158, 261, 12, kChild | SS_LEFT | WS_GROUP},
};

// The items of the two lists, in order; neither list is sorted.
const DialogInitEntry kInit[] = {
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*"},
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*.gif; *.jpg; *.png"},
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*.mid; *.mp3; *.ogg"},
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*.avi; *.mov; *.mpg; *.mpeg; *.rm; *.wmv"},
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*.swf"},
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*.txt; *.htm; *.html"},
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*.doc; *.xls; *.pdf"},
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*.c; *.cpp; *.h"},
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*.lzh; *.zip"},
    {IDC_WILDCARD, WIN16_CB_ADDSTRING, "*.exe"},
    {IDC_ACTION, WIN16_CB_ADDSTRING, TRANSLATABLE("MainDialog", "ファイルを開く")},
    {IDC_ACTION, WIN16_CB_ADDSTRING, TRANSLATABLE("MainDialog", "フォルダを開く")},
    {IDC_ACTION, WIN16_CB_ADDSTRING, TRANSLATABLE("MainDialog", "エクスプローラでフォルダを開く")},
    {IDC_ACTION, WIN16_CB_ADDSTRING, TRANSLATABLE("MainDialog", "プロパティを表示")},
    {IDC_ACTION, WIN16_CB_ADDSTRING, TRANSLATABLE("MainDialog", "パスをクリップボードにコピー")},
    {IDC_ACTION, WIN16_CB_ADDSTRING,
     TRANSLATABLE("MainDialog", "ファイルをクリップボードにコピー")},
    {IDC_ACTION, WIN16_CB_ADDSTRING,
     TRANSLATABLE("MainDialog", "ファイルをクリップボードに切り取り")},
};

} // namespace

// At 0, 0 with no centring style: the window is centred when it opens.
const DialogTemplate g_mainDialog = {IDD_MAIN,
                                     "Velbrina",
                                     "ＭＳ Ｐゴシック",
                                     9,
                                     0,
                                     0,
                                     275,
                                     177,
                                     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                         WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
                                     WS_EX_APPWINDOW,
                                     kItems,
                                     "MainDialog"};

// Rows are added in their order, so a row's place among those of its control is its index in the
// list: the actions run from 0, opening the file, to 6, cutting it to the clipboard. A row put in
// between shifts the later indexes, which matters to code that goes by position. The wildcard box
// is editable, so its ten rows are only suggestions, while the action box accepts nothing but its
// rows.
const DialogInit g_mainDialogInit = {IDD_MAIN, kInit};
