#pragma once
// The about box: the program's icon, name and version, and an OK button.

#include "platform/window/Dialog.h"

class CAboutDlg : public CDialog {
  public:
    CAboutDlg();
};
