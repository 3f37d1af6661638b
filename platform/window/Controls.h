#pragma once
// The controls of a dialog, made from its template's items. Internal to the
// window layer.

#include "platform/system/resources/Resources.h"
#include "platform/window/Wnd.h"

#include <memory>

class CDialogUnits;
class QWidget;

// The control of the item, as a child of pDialogWidget, placed in pixels,
// with its text in the catalogue's context pszContext (may be null).
// Its clicks reach pDialog as WM_COMMAND with BN_CLICKED; a check box's every
// change of state does, whatever made it but the program's BM_SETCHECK.
std::unique_ptr<CWnd> CreateControl(const DialogItem& item, const char* pszContext, CWnd* pDialog,
                                    QWidget* pDialogWidget, const CDialogUnits& units);
