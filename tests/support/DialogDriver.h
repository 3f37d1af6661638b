#pragma once
// Drives a dialog on Qt's offscreen platform. RunModal runs the test's steps
// inside the dialog's own DoModal, with the window up, exactly as the user
// would meet it; when the steps are done and the window is still open, Esc
// ends the run. Controls are reached through their handles, as the program
// reaches them.

#include "platform/window/Dialog.h"
#include "platform/window/WidgetHandle.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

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

// A drag over the widget and, when it takes the drag, the drop, as a file
// manager makes them: the URIs as text/uri-list and the same as plain text,
// offering the actions given. The action the widget chose for the drop; none
// when it refused the drag.
inline std::optional<Qt::DropAction> SendUriDrop(QWidget* pTarget, const QByteArray& uriList,
                                                 Qt::DropActions actions) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    data.setText(QString::fromUtf8(uriList));
    const QPoint at(2, 2);
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &enter);
    if (!enter.isAccepted())
        return std::nullopt;
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &drop);
    return drop.dropAction();
}
