#include "platform/window/AccessibleNames.h"

#include "platform/system/WindowStyles.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace {

bool IsField(const DialogItem& item) {
    return item.nClass == ControlClass::Edit || item.nClass == ControlClass::ComboBox;
}

bool IsStaticText(const DialogItem& item) {
    return item.nClass == ControlClass::Static && (item.dwStyle & SS_TYPEMASK) != SS_ICON;
}

// The label names the field by its text and by the relation that the desktop's
// accessibility bus reports (a combo box's own name there is its value).
QString LabelledBy(QWidget* pLabelWidget, QWidget* pField) {
    auto* pLabel = qobject_cast<QLabel*>(pLabelWidget);
    if (pLabel == nullptr)
        return QString();
    pLabel->setBuddy(pField);
    return pLabel->text();
}

QString NameOf(std::span<const DialogItem> items, std::span<QWidget* const> widgets,
               std::size_t nField) {
    if (nField > 0 && IsStaticText(items[nField - 1]))
        return LabelledBy(widgets[nField - 1], widgets[nField]);

    const QRect field = widgets[nField]->geometry();
    QWidget* pLeft = nullptr;
    const QGroupBox* pGroup = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QRect other = widgets[i]->geometry();
        if (IsStaticText(items[i]) && (items[i].dwStyle & WS_VISIBLE) != 0 &&
            other.right() < field.left() && other.top() <= field.bottom() &&
            other.bottom() >= field.top() &&
            (pLeft == nullptr || other.right() > pLeft->geometry().right()))
            pLeft = widgets[i];
        const auto* pBox = qobject_cast<const QGroupBox*>(widgets[i]);
        if (pBox != nullptr && other.contains(field) &&
            (pGroup == nullptr || pGroup->geometry().contains(other)))
            pGroup = pBox;
    }
    if (pLeft != nullptr)
        return LabelledBy(pLeft, widgets[nField]);
    return pGroup != nullptr ? pGroup->title() : QString();
}

} // namespace

void NameFields(std::span<const DialogItem> items, std::span<QWidget* const> widgets) {
    for (std::size_t i = 0; i < items.size() && i < widgets.size(); ++i) {
        if (IsField(items[i]))
            widgets[i]->setAccessibleName(NameOf(items, widgets, i));
    }
}
