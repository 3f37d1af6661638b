#include "platform/system/messages/WindowMessages.h"
#include "platform/system/resources/WindowStyles.h"
#include "platform/system/text/Translation.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "res/Version.h"

#include <string_view>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The version line, written out for the catalogue, whose English puts a blank
// before the number; a new version stops the build here until the line and
// its English in res/velbrina_en.ts say it.
constexpr char kVersionLine[] = TRANSLATABLE("AboutDialog", "Velbrina Version1.1");
static_assert(std::string_view(kVersionLine) == "Velbrina Version" VELBRINA_VERSION,
              "the version line names another version than VELBRINA_VERSION");

const DialogItem kItems[] = {
    {IDC_STATIC, ControlClass::Static, nullptr, IDR_MAINFRAME, 7, 7, 20, 20, kChild | SS_ICON},
    {IDC_STATIC, ControlClass::Static, kVersionLine, 0, 40, 10, 119, 8,
     kChild | SS_NOPREFIX | WS_GROUP},
    {IDC_STATIC, ControlClass::Static, "Copyright (C) 2026 Velbrina", 0, 40, 25, 119, 8,
     kChild | WS_GROUP},
    {IDOK, ControlClass::Button, "OK", 0, 150, 7, 50, 14,
     kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

} // namespace

// Centred over the main window when it opens.
const DialogTemplate g_aboutDialog = {IDD_ABOUTBOX,
                                      TRANSLATABLE("AboutDialog", "ﾊﾞｰｼﾞｮﾝ情報"),
                                      "ＭＳ Ｐゴシック",
                                      9,
                                      0,
                                      0,
                                      207,
                                      41,
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                          DS_SETFONT,
                                      0,
                                      kItems,
                                      "AboutDialog"};
