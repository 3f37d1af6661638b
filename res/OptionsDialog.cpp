/*
 * Describes the options dialog as constant data, with no code that runs. One table gives the child
 * controls with their ids, captions, rectangles and styles; the template after it gives the frame,
 * title and font and names that table as its content. ProgramResources() puts the template into
 * the program's module. The include of res/ProgramResources.h is needed for that: its extern
 * declaration gives the const template external linkage, and without it the name would stay
 * private here and the link would fail. Captions marked for translation carry the context
 * "OptionsDialog", the same text that ends the template, so a change to one concerns the other.
 */
#include "platform/system/messages/WindowMessages.h"
#include "platform/system/resources/WindowStyles.h"
#include "platform/system/text/Translation.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"

namespace {

// The styles each control starts from: a child of the dialog, shown together with it. A row adds
// its own, such as WS_TABSTOP where the tab key should stop; the labels go without it. The four
// numbers after the 0 in a row are left, top, width and height. They keep a margin of 7 inside the
// 260 by 264 frame: Cancel starts at 203 and is 50 wide, so it ends at 253, and 243 + 14 puts its
// lower edge at 257. A label's top is 2 below that of the field beside it, as 60 against 58.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// In creation order, which is the order of the tab key: the label comes just
// before the field it names.
const DialogItem kItems[] = {
    {IDC_NO_REPEAT, ControlClass::Button,
     TRANSLATABLE("OptionsDialog", "一度引いたファイルは、すべて引くまで引かない"), 0, 7, 9, 188,
     10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_CLEAR_HISTORY, ControlClass::Button, TRANSLATABLE("OptionsDialog", "履歴を消去"), 0, 200,
     7, 53, 14, kChild | WS_TABSTOP},
    // Says that the history was cleared, until the dialog names another search.
    {IDC_HISTORY_CLEARED, ControlClass::Static, "", 0, 200, 24, 53, 10, kChild | SS_LEFT},
    {IDC_SKIP_HIDDEN, ControlClass::Button,
     TRANSLATABLE("OptionsDialog", "隠しファイルと隠しフォルダを対象にしない"), 0, 7, 27, 188, 10,
     kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_ONE_FILE_SYSTEM, ControlClass::Button,
     TRANSLATABLE("OptionsDialog", "別のファイルシステムのフォルダには入らない"), 0, 7, 42, 188, 10,
     kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_STATIC, ControlClass::Static, TRANSLATABLE("OptionsDialog", "除外するフォルダ"), 0, 7, 60,
     60, 10, kChild | SS_LEFT | WS_GROUP},
    {IDC_EXCLUDE_FOLDERS, ControlClass::Edit, "", 0, 70, 58, 183, 12,
     kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_SHOW_PREVIEW, ControlClass::Button,
     TRANSLATABLE("OptionsDialog", "引いたファイルのプレビューを表示する"), 0, 7, 78, 188, 10,
     kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_BY_FOLDER, ControlClass::Button,
     TRANSLATABLE("OptionsDialog", "どのフォルダも同じ確率で引く"), 0, 7, 93, 246, 10,
     kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    // The file filters: an empty field is no filter.
    {IDC_STATIC, ControlClass::Static,
     TRANSLATABLE("OptionsDialog", "この日数以内に変更したファイルだけ"), 0, 7, 112, 170, 10,
     kChild | SS_LEFT | WS_GROUP},
    {IDC_NEWER_DAYS, ControlClass::Edit, "", 0, 180, 110, 36, 12,
     kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_STATIC, ControlClass::Static, TRANSLATABLE("OptionsDialog", "日"), 0, 220, 112, 33, 10,
     kChild | SS_LEFT},
    {IDC_STATIC, ControlClass::Static,
     TRANSLATABLE("OptionsDialog", "この日数より前に変更したファイルだけ"), 0, 7, 128, 170, 10,
     kChild | SS_LEFT | WS_GROUP},
    {IDC_OLDER_DAYS, ControlClass::Edit, "", 0, 180, 126, 36, 12,
     kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_STATIC, ControlClass::Static, TRANSLATABLE("OptionsDialog", "日前"), 0, 220, 128, 33, 10,
     kChild | SS_LEFT},
    {IDC_STATIC, ControlClass::Static,
     TRANSLATABLE("OptionsDialog", "この大きさ以上のファイルだけ"), 0, 7, 144, 170, 10,
     kChild | SS_LEFT | WS_GROUP},
    {IDC_MIN_SIZE_KB, ControlClass::Edit, "", 0, 180, 142, 36, 12,
     kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_STATIC, ControlClass::Static, "KB", 0, 220, 144, 33, 10, kChild | SS_LEFT},
    {IDC_STATIC, ControlClass::Static,
     TRANSLATABLE("OptionsDialog", "この大きさ以下のファイルだけ"), 0, 7, 160, 170, 10,
     kChild | SS_LEFT | WS_GROUP},
    {IDC_MAX_SIZE_MB, ControlClass::Edit, "", 0, 180, 158, 36, 12,
     kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_STATIC, ControlClass::Static, "MB", 0, 220, 160, 33, 10, kChild | SS_LEFT},
    // The walk's further roots; the main window's folder field is the first.
    {IDC_STATIC, ControlClass::Static, TRANSLATABLE("OptionsDialog", "ほかにも引くフォルダ"), 0, 7,
     178, 170, 10, kChild | SS_LEFT | WS_GROUP},
    {IDC_MORE_FOLDERS, ControlClass::ListBox, "", 0, 7, 190, 192, 44,
     kChild | WS_BORDER | WS_TABSTOP | WS_VSCROLL},
    {IDC_ADD_FOLDER, ControlClass::Button, TRANSLATABLE("OptionsDialog", "追加..."), 0, 203, 190,
     50, 14, kChild | WS_TABSTOP},
    {IDC_REMOVE_FOLDER, ControlClass::Button, TRANSLATABLE("OptionsDialog", "削除"), 0, 203, 208,
     50, 14, kChild | WS_TABSTOP},
    {IDOK, ControlClass::Button, "OK", 0, 149, 243, 50, 14,
     kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDCANCEL, ControlClass::Button, TRANSLATABLE("OptionsDialog", "キャンセル"), 0, 203, 243, 50,
     14, kChild | WS_TABSTOP},
};

} // namespace

// Centred over the main window when it opens.
const DialogTemplate g_optionsDialog = {IDD_OPTIONS,
                                        TRANSLATABLE("OptionsDialog", "オプション"),
                                        "ＭＳ Ｐゴシック",
                                        9,
                                        0,
                                        0,
                                        260,
                                        264,
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                            DS_SETFONT,
                                        0,
                                        kItems,
                                        "OptionsDialog"};
