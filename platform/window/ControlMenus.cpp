#include "platform/window/ControlMenus.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

bool AsksForMenu(const QKeyEvent* pEvent) {
    return pEvent->key() == Qt::Key_F10 && pEvent->modifiers() == Qt::ShiftModifier;
}

void OpenMenuOf(QWidget* pFocus) {
    // Qt makes this event for the Menu key only; Shift+F10 reaches the window
    // as a plain key. The menu opens where Qt opens the Menu key's: at the
    // text cursor, or at the control's corner. A control that takes no menu
    // ignores the event, which then goes on to the window behind it.
    const QPoint pos = pFocus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, pFocus->mapToGlobal(pos));
    QCoreApplication::sendEvent(pFocus, &event);
}

bool PassComboBoxMenuOn(QObject* pWatched, QEvent* pEvent) {
    // A combo box without a text field takes the request and shows nothing.
    // An editable one hands it to its field, whose edit menu opens.
    auto* pCombo = qobject_cast<QComboBox*>(pWatched);
    if (pCombo == nullptr || pCombo->lineEdit() != nullptr || pEvent->type() != QEvent::ContextMenu)
        return false;
    pEvent->ignore();
    return true;
}
