#pragma once
// Drives a dialog on Qt's offscreen platform. RunModal runs the test's steps
// inside the dialog's own DoModal, with the window up, exactly as the user
// would meet it; when the steps are done and the window is still open, Esc
// ends the run. Controls are reached through their handles, as the program
// reaches them.

#include "platform/Dialog.h"
#include "platform/WidgetHandle.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

// The widget that shows a window, or null when it has none.
inline QWidget* WindowOf(const CWnd& wnd) {
    return WidgetFromHandle(wnd.GetSafeHwnd());
}

inline QWidget* ControlOf(const CWnd& dialog, int nId) {
    CWnd* pControl = dialog.GetDlgItem(nId);
    return pControl != nullptr ? WidgetFromHandle(pControl->GetSafeHwnd()) : nullptr;
}

// dialog.DoModal() with the steps run inside it; DoModal's result.
inline int RunModal(CDialog& dialog, const std::function<void(QWidget* pWindow)>& steps) {
    TestApplication();
    QObject guard; // a run that never starts leaves no step behind
    QTimer::singleShot(0, &guard, [&] {
        QWidget* pWindow = WindowOf(dialog);
        steps(pWindow);
        if (pWindow != nullptr && WindowOf(dialog) == pWindow && pWindow->isVisible())
            QTest::keyClick(pWindow, Qt::Key_Escape);
    });
    return dialog.DoModal();
}

// The modal window that is open, or null.
inline QWidget* OpenModalWindow() {
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible() && pWidget->windowModality() != Qt::NonModal)
            return pWidget;
    }
    return nullptr;
}

// Runs the steps once the next modal window is open, from inside its run;
// the steps get that window (null when none opened).
inline void WhenModalOpens(QObject* pGuard, const std::function<void(QWidget* pModal)>& steps) {
    QTimer::singleShot(0, pGuard, [steps] { steps(OpenModalWindow()); });
}
