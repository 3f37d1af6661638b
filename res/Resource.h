#pragma once
// Ids of the program's resources, its main window's controls and its own
// system-menu command.

// Dialog templates.
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDD_MAIN = 102;
constexpr unsigned IDD_OPTIONS = 103;

// Strings.
constexpr unsigned IDS_ABOUTBOX = 101;
constexpr unsigned IDS_OPTIONS = 104;
// Said when the options dialog could not clear a search's history.
constexpr unsigned IDS_HISTORY_NOT_CLEARED = 105;
// Said before the window opens, above the folder given on the command line.
constexpr unsigned IDS_NO_SUCH_FOLDER = 110;
// Said at the close, above the settings file that could not be written.
constexpr unsigned IDS_SETTINGS_NOT_SAVED = 111;
// Said by the options dialog above a folder to draw from that cannot be listed.
constexpr unsigned IDS_FOLDER_NOT_LISTED = 112;

// Icons.
constexpr unsigned IDR_MAINFRAME = 128;

// The about box's entry on the system menu. System commands of the program's
// own lie below 0xF000 and only their upper twelve bits count.
constexpr unsigned IDM_ABOUTBOX = 0x0010;
// The options dialog's entry, after the about box's.
constexpr unsigned IDM_OPTIONS = 0x0020;

// Controls of the main window.
constexpr int IDC_FOLDER = 1000;
constexpr int IDC_BROWSE = 1001;
constexpr int IDC_SUBFOLDERS = 1002;
constexpr int IDC_DRAW = 1005;
constexpr int IDC_RESULT = 1006;
constexpr int IDC_EXECUTE = 1007;
constexpr int IDC_WILDCARD = 1010;
constexpr int IDC_STATUS = 1014;
constexpr int IDC_ACTION = 1015;
constexpr int IDC_NO_RESEARCH = 1016;
constexpr int IDC_AUTO_EXECUTE = 1017;

// Controls of the options dialog.
constexpr int IDC_NO_REPEAT = 1018;
constexpr int IDC_CLEAR_HISTORY = 1019;
constexpr int IDC_SKIP_HIDDEN = 1020;
constexpr int IDC_ONE_FILE_SYSTEM = 1021;
constexpr int IDC_EXCLUDE_FOLDERS = 1022;
constexpr int IDC_HISTORY_CLEARED = 1023;
constexpr int IDC_SHOW_PREVIEW = 1024;
constexpr int IDC_BY_FOLDER = 1025;
constexpr int IDC_NEWER_DAYS = 1026;
constexpr int IDC_OLDER_DAYS = 1027;
constexpr int IDC_MIN_SIZE_KB = 1028;
constexpr int IDC_MAX_SIZE_MB = 1029;
constexpr int IDC_MORE_FOLDERS = 1030;
constexpr int IDC_ADD_FOLDER = 1031;
constexpr int IDC_REMOVE_FOLDER = 1032;

// Commands of the main window's keys and of the drawn file's menu: the draw
// before the one shown, the one after it, and the ten newest draws, newest
// first.
constexpr int ID_DRAW_PREVIOUS = 32771;
constexpr int ID_DRAW_NEXT = 32772;
// The drawn file's menu: the path shown, as text on the clipboard.
constexpr int ID_DRAW_COPY_PATH = 32773;
constexpr int ID_DRAW_RECENT_FIRST = 32780;
constexpr int DRAWS_IN_MENU = 10;
constexpr int ID_DRAW_RECENT_LAST = ID_DRAW_RECENT_FIRST + DRAWS_IN_MENU - 1;

// Controls that nothing addresses.
constexpr int IDC_STATIC = -1;
