#pragma once
// A dialog's window, made from its template. Internal to the window layer.

#include "platform/system/resources/Resources.h"
#include "platform/window/NativeWindow.h"

#include <memory>

class QWidget;

// The window of pWnd with all its controls, hidden, owned by pOwner (or by
// nobody when null). Fixed in size, in the template's font.
std::unique_ptr<CNativeWindow> CreateDialogWindow(CWnd* pWnd, const DialogTemplate& dialog,
                                                  QWidget* pOwner);
