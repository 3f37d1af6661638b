#include "platform/system/text/Translation.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"

// The system menu's entry of the about box; A is its access key.
const StringResource g_aboutMenuString = {IDS_ABOUTBOX,
                                          TRANSLATABLE("StringTable", "ﾊﾞｰｼﾞｮﾝ情報(&A)...")};

const StringResource g_noSuchFolderString = {
    IDS_NO_SUCH_FOLDER, TRANSLATABLE("StringTable", "フォルダが見つかりません。")};

const StringResource g_settingsNotSavedString = {
    IDS_SETTINGS_NOT_SAVED, TRANSLATABLE("StringTable", "設定を保存できませんでした。")};

// The system menu's entry of the options dialog; O is its access key.
const StringResource g_optionsMenuString = {IDS_OPTIONS,
                                            TRANSLATABLE("StringTable", "オプション(&O)...")};

const StringResource g_folderNotListedString = {
    IDS_FOLDER_NOT_LISTED, TRANSLATABLE("StringTable", "このフォルダの中を読めません。")};

const StringResource g_historyNotClearedString = {
    IDS_HISTORY_NOT_CLEARED, TRANSLATABLE("StringTable", "履歴を消去できませんでした。")};
