#pragma once
// Names that a screen reader speaks for the fields of a dialog made from a
// template, found as Windows' dialog manager finds them: buttons,
// check boxes, static texts and group boxes carry their own texts, and a field
// (an edit field or a combo box) is named by what labels it. Internal to the
// window layer.

#include "platform/system/Resources.h"

#include <span>

class QWidget;

// widgets[i] is the control made from items[i]. A field takes the text of the
// static text right before it in the template (which may be hidden: a name for
// a field that shows no label), else of the nearest static text on its row to
// its left, else the caption of the innermost group box around it. A label that
// names a field is also its buddy, as the desktop's accessibility bus reports
// a combo box's label.
void NameFields(std::span<const DialogItem> items, std::span<QWidget* const> widgets);
