#include "platform/window/AccessibleNames.h"

#include "platform/system/resources/WindowStyles.h"
#include "platform/window/DisplayText.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QWidget>

namespace {

// Marks a label as a status line for the accessibility factory below.
constexpr char kStatusLineProperty[] = "velbrinaStatusLine";

// Qt names a combo box by its value on this desktop (the value stays its
// Value too), so that a screen reader says "star, combo box"; this one is
// named by its label, as the other fields are, and by its value only when
// nothing labels it. Its children are Qt's: the list and the edit field.
class CNamedComboAccessible final : public QAccessibleWidget {
  public:
    explicit CNamedComboAccessible(QComboBox* pCombo)
        : QAccessibleWidget(pCombo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return Value();
        const QString text = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && text.isEmpty() ? Value() : text;
    }
    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int nIndex) const override {
        QWidget* pChild = nullptr;
        if (nIndex == 0)
            pChild = Combo()->view();
        else if (nIndex == 1 && Combo()->isEditable())
            pChild = Combo()->lineEdit();
        return pChild != nullptr ? QAccessible::queryAccessibleInterface(pChild) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (child(i) == pChild)
                return i;
        }
        return -1;
    }
    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction())
            Combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

  private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
    QString Value() const {
        return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
    }
};

// A status line: its name is what a screen reader hears of it, the text it
// shows with any news that came with that text; its role tells a screen
// reader that a change of that name is news to be read out. Its text, as
// any label's, is what it shows, and no more.
class CStatusLineAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit CStatusLineAccessible(QLabel* pLabel)
        : QAccessibleWidget(pLabel, QAccessible::StatusBar) {}

    void* interface_cast(QAccessible::InterfaceType kind) override {
        if (kind == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(kind);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString spoken = widget()->accessibleName();
        return spoken.isEmpty() ? Shown() : spoken;
    }

    // Read only, with no caret and no selection.
    QString text(int nStart, int nEnd) const override { return Shown().mid(nStart, nEnd - nStart); }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    void selection(int, int* pnStart, int* pnEnd) const override { *pnStart = *pnEnd = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* pnStart, int* pnEnd) const override {
        *pnStart = 0;
        *pnEnd = characterCount();
        return QString();
    }

  private:
    QString Shown() const { return static_cast<QLabel*>(widget())->text(); }
};

QAccessibleInterface* FieldAccessible(const QString& className, QObject* pObject) {
    if (className == QLatin1String("QComboBox"))
        return new CNamedComboAccessible(static_cast<QComboBox*>(pObject));
    if (className == QLatin1String("QLabel") && pObject->property(kStatusLineProperty).toBool())
        return new CStatusLineAccessible(static_cast<QLabel*>(pObject));
    return nullptr;
}

bool IsField(const DialogItem& item) {
    return item.nClass == ControlClass::Edit || item.nClass == ControlClass::ComboBox ||
           item.nClass == ControlClass::ListBox;
}

// A static text that can label a field: one that the template gives a text (an
// empty one is filled as the program goes, a status line).
bool IsStaticText(const DialogItem& item) {
    return item.nClass == ControlClass::Static && (item.dwStyle & SS_TYPEMASK) != SS_ICON &&
           item.pszText != nullptr && *item.pszText != '\0';
}

// A label is greyed while the field it names is disabled, as the desktop's
// toolkits show a form.
class CLabelFollowsField final : public QObject {
  public:
    CLabelFollowsField(QLabel* pLabel, QWidget* pField) : QObject(pLabel), m_pLabel(pLabel) {
        pLabel->setEnabled(pField->isEnabled());
        pField->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* pField, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::EnabledChange)
            m_pLabel->setEnabled(static_cast<QWidget*>(pField)->isEnabled());
        return false;
    }

  private:
    QLabel* m_pLabel;
};

// A group box that names a field gives it its access key. Qt's group box
// would hand its key to a child, and ours has none: the controls it frames
// are the dialog's.
class CGroupBoxKeyToField final : public QObject {
  public:
    CGroupBoxKeyToField(QGroupBox* pBox, QWidget* pField) : QObject(pBox), m_pField(pField) {
        pBox->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::Shortcut)
            return false;
        m_pField->setFocus(Qt::ShortcutFocusReason);
        return true;
    }

  private:
    QWidget* m_pField;
};

// The label names the field by its text and by the relation that the desktop's
// accessibility bus reports.
QString LabelledBy(QWidget* pLabelWidget, QWidget* pField) {
    auto* pLabel = qobject_cast<QLabel*>(pLabelWidget);
    if (pLabel == nullptr)
        return QString();
    pLabel->setBuddy(pField);
    new CLabelFollowsField(pLabel, pField);
    return pLabel->text();
}

QString FramedBy(QGroupBox* pBox, QWidget* pField) {
    if (pBox == nullptr)
        return QString();
    // The first field in the tab order that a box names takes its key.
    if (pBox->findChild<CGroupBoxKeyToField*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        new CGroupBoxKeyToField(pBox, pField);
    return WithoutAccessKeyMark(pBox->title());
}

QString NameOf(std::span<const DialogItem> items, std::span<QWidget* const> widgets,
               std::size_t nField) {
    if (nField > 0 && IsStaticText(items[nField - 1]))
        return LabelledBy(widgets[nField - 1], widgets[nField]);

    const QRect field = widgets[nField]->geometry();
    QWidget* pLeft = nullptr;
    QGroupBox* pGroup = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QRect other = widgets[i]->geometry();
        if (IsStaticText(items[i]) && (items[i].dwStyle & WS_VISIBLE) != 0 &&
            other.right() < field.left() && other.top() <= field.bottom() &&
            other.bottom() >= field.top() &&
            (pLeft == nullptr || other.right() > pLeft->geometry().right()))
            pLeft = widgets[i];
        auto* pBox = qobject_cast<QGroupBox*>(widgets[i]);
        if (pBox != nullptr && other.contains(field) &&
            (pGroup == nullptr || pGroup->geometry().contains(other)))
            pGroup = pBox;
    }
    if (pLeft != nullptr)
        return LabelledBy(pLeft, widgets[nField]);
    return FramedBy(pGroup, widgets[nField]);
}

} // namespace

void NameFields(std::span<const DialogItem> items, std::span<QWidget* const> widgets) {
    for (std::size_t i = 0; i < items.size() && i < widgets.size(); ++i) {
        if (IsField(items[i]))
            widgets[i]->setAccessibleName(NameOf(items, widgets, i));
    }
}

void GiveHiddenLabelsTheirKeys(std::span<QWidget* const> widgets) {
    for (QWidget* pWidget : widgets) {
        auto* pLabel = qobject_cast<QLabel*>(pWidget);
        if (pLabel == nullptr || pLabel->buddy() == nullptr || !pLabel->isHidden())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(pLabel->text());
        if (key.isEmpty())
            continue;
        QWidget* pField = pLabel->buddy();
        auto* pShortcut = new QShortcut(key, pLabel->parentWidget());
        QObject::connect(pShortcut, &QShortcut::activated, pField,
                         [pField] { pField->setFocus(Qt::ShortcutFocusReason); });
    }
}

void InstallFieldAccessibility() {
    // Installed after Qt's own widgets' factory, so asked before it.
    static const bool s_bInstalled = (QAccessible::installFactory(FieldAccessible), true);
    (void)s_bInstalled;
}

void MarkStatusLine(QLabel* pLabel) {
    pLabel->setProperty(kStatusLineProperty, true);
}

void ShowLabelText(QLabel* pLabel, const QString& shown, const QString& first) {
    if (!pLabel->property(kStatusLineProperty).toBool()) {
        pLabel->setText(shown);
        return;
    }
    // What a screen reader hears is the line's accessible name. Qt's label
    // tells a new text of its own only while it has no such name, so each
    // change is told once: by the name, set before the text when there is
    // one, and after it when the line empties.
    const QString spoken = first.isEmpty() ? shown : first + QLatin1Char('\n') + shown;
    if (!spoken.isEmpty() && pLabel->accessibleName() != spoken)
        pLabel->setAccessibleName(spoken);
    pLabel->setText(shown);
    if (spoken.isEmpty() && !pLabel->accessibleName().isEmpty())
        pLabel->setAccessibleName(spoken);
}
