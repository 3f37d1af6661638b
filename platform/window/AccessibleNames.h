#pragma once
// Names that a screen reader speaks for the fields of a dialog made from a
// template, found as Windows' dialog manager finds them: buttons,
// check boxes, static texts and group boxes carry their own texts, and a field
// (an edit field or a combo box) is named by what labels it. Internal to the
// window layer.

#include "platform/system/resources/Resources.h"

#include <span>

class QLabel;
class QString;
class QWidget;

// widgets[i] is the control made from items[i]. A field takes the text of the
// static text right before it in the template (which may be hidden: a name for
// a field that shows no label), else of the nearest static text on its row to
// its left, else the caption of the innermost group box around it, whose access key
// then moves the focus to the field (the first one it names). A label that
// names a field is also its buddy, as the desktop's accessibility bus reports
// a combo box's label, and it is greyed while its field is disabled.
// A combo box is named so too, whatever it shows: its value is its value
// alone, not its name as Qt's own combo boxes have it on this desktop.
void NameFields(std::span<const DialogItem> items, std::span<QWidget* const> widgets);

// A label that is not shown cannot take its access key, as Qt's labels do for
// the fields they name: the key is the dialog's, and it moves the focus to
// the field. Once the labels show their texts with the access keys' marks.
void GiveHiddenLabelsTheirKeys(std::span<QWidget* const> widgets);

// Makes Qt take the combo boxes' and the status lines' accessible interfaces
// from this layer; before a dialog's first control is made, since Qt keeps an
// interface once it has made one.
void InstallFieldAccessibility();

// A static text that the template leaves empty is one that the program fills
// as it goes (the status line): a screen reader finds it as a status line,
// named by the text it shows, and reads each new text out.
void MarkStatusLine(QLabel* pLabel);

// Shows a label's new text. A status line tells it to a screen reader, once
// per change, with first (when not empty) on a line before it.
void ShowLabelText(QLabel* pLabel, const QString& shown, const QString& first);
