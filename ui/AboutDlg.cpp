#include "ui/AboutDlg.h"

#include "res/Resource.h"

// No handlers of its own: OK and the cancel command end it, as for every dialog.
CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
