#pragma once
// The ids of the standard answers: the command ids of a dialog's OK and Cancel
// buttons, which end it with that id, and the button a message box returns as
// the one pressed. The dialogs and the message boxes both stand on these.

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
