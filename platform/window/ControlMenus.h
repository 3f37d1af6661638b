#pragma once
// Which menu a control's menu request opens, from the keyboard or from a
// right click. Internal to the window layer.

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// Shift+F10, which asks for the focused control's menu as the Menu key does.
bool AsksForMenu(const QKeyEvent* pEvent);

// Opens the menu of pFocus as the Menu key does: its own (a text field's edit
// menu), or, for a control without one, that of the window behind it.
void OpenMenuOf(QWidget* pFocus);

// A menu request to a combo box without a text field, seen by an event filter
// on it, goes on to the window behind it (an editable one opens its field's
// edit menu). True when the event was such a request.
bool PassComboBoxMenuOn(QObject* pWatched, QEvent* pEvent);
