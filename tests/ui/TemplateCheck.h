#pragma once
// Checks a dialog made from a template against a table of what each control
// must be: its kind, text (in the language of the texts shown), enabled
// state, place and size in the dialog units of the dialog's font (the face of
// that language), and its style word; and that the Tab key walks the
// enabled tab stops in template order.

#include "platform/system/resources/Resources.h"
#include "platform/system/text/Translation.h"
#include "support/DialogDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <span>

enum class Kind {
    Edit,
    ReadOnlyEdit,
    Push,
    DefaultPush,
    Check,
    EditableList,
    List,
    ListBox,
    Label,
    Frame
};

inline Kind KindOf(QWidget* pWidget) {
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        return pEdit->isReadOnly() ? Kind::ReadOnlyEdit : Kind::Edit;
    if (auto* pButton = qobject_cast<QPushButton*>(pWidget))
        return pButton->isDefault() ? Kind::DefaultPush : Kind::Push;
    if (qobject_cast<QCheckBox*>(pWidget))
        return Kind::Check;
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
        return pCombo->isEditable() ? Kind::EditableList : Kind::List;
    if (qobject_cast<QGroupBox*>(pWidget))
        return Kind::Frame;
    if (qobject_cast<QListWidget*>(pWidget))
        return Kind::ListBox;
    return Kind::Label;
}

inline QString ShownText(QWidget* pWidget) {
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        return pEdit->text();
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
        return pButton->text();
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
        return pCombo->currentText();
    if (auto* pBox = qobject_cast<QGroupBox*>(pWidget))
        return pBox->title();
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        return pLabel->text();
    return QString();
}

struct ControlRow {
    int nId;
    const char* pszText; // for the controls without an id, also what finds them
    Kind kind;
    bool bEnabled;
    int x, y, cx, cy; // dialog units
    DWORD dwStyle;
};

// The dialog's window is pWindow, cx by cy dialog units, with the template's
// controls as the rows say, in that order; the focus is on the first enabled
// tab stop.
inline void ExpectControlsOfTemplate(const CWnd& dlg, QWidget* pWindow,
                                     const DialogTemplate& dialog, int cx, int cy,
                                     std::span<const ControlRow> rows) {
    ASSERT_EQ(dialog.items.size(), rows.size());
    // The Japanese texts in the template's face; a translation in the
    // desktop's own, which is no Japanese face.
    const QString desktopFamily =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    EXPECT_NE(desktopFamily, "IPAPGothic");
    EXPECT_EQ(QFontInfo(pWindow->font()).family(),
              SourceTextsShown() ? QStringLiteral("IPAPGothic") : desktopFamily);
    // Dialog units of the window's font, as the template measures.
    const QFontMetrics metrics(pWindow->font());
    const int nBaseX =
        (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 +
         1) /
        2;
    const int nBaseY = metrics.height();
    auto px = [](int nUnits, int nBase, int nDiv) { return (nUnits * nBase + nDiv / 2) / nDiv; };
    EXPECT_EQ(pWindow->size(), QSize(px(cx, nBaseX, 4), px(cy, nBaseY, 8)));

    QList<QWidget*> tabStops;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlRow& row = rows[i];
        SCOPED_TRACE(row.pszText);
        // Template order is creation order: the i-th child control.
        const DialogItem& item = dialog.items[i];
        EXPECT_EQ(item.nId, row.nId);
        EXPECT_EQ(item.dwStyle, row.dwStyle);
        // The rows give the source texts; the window shows them in its language.
        const QString text = QString::fromUtf8(TranslateText(dialog.pszContext, row.pszText));
        QWidget* pWidget = row.nId != -1 ? ControlOf(dlg, row.nId) : nullptr;
        for (QWidget* pChild : pWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (pWidget == nullptr && ShownText(pChild) == text)
                pWidget = pChild;
        }
        ASSERT_NE(pWidget, nullptr);
        EXPECT_EQ(KindOf(pWidget), row.kind);
        // A push button too narrow for its text shows an ellipsis, and the
        // text in its tooltip.
        if (!pWidget->toolTip().isEmpty()) {
            EXPECT_EQ(ShownText(pWidget), QStringLiteral("…"));
            EXPECT_EQ(pWidget->toolTip(), QString(text).remove(QLatin1Char('&')));
        } else {
            EXPECT_EQ(ShownText(pWidget), text);
        }
        EXPECT_EQ(pWidget->isEnabled(), row.bEnabled);
        // WS_VISIBLE: a hidden control of the template stays hidden.
        EXPECT_EQ(pWidget->isVisible(), (row.dwStyle & 0x10000000) != 0);
        EXPECT_EQ(pWidget->x(), px(row.x, nBaseX, 4));
        EXPECT_EQ(pWidget->y(), px(row.y, nBaseY, 8));
        EXPECT_EQ(pWidget->width(), px(row.cx, nBaseX, 4));
        // A list's height includes its drop-down part.
        if (row.kind != Kind::EditableList && row.kind != Kind::List) {
            EXPECT_EQ(pWidget->height(), px(row.cy, nBaseY, 8));
        }
        if ((row.dwStyle & 0x00010000) != 0)
            tabStops << pWidget;
    }

    // The Tab key walks the enabled tab stops in template order, from the
    // first one, which has the focus.
    QList<QWidget*> enabledStops;
    for (QWidget* pStop : tabStops) {
        if (pStop->isEnabled())
            enabledStops << pStop;
    }
    QList<QWidget*> walked;
    for (int i = 0; i < enabledStops.size(); ++i) {
        QWidget* pFocus = pWindow->focusWidget();
        QWidget* pControl = pFocus;
        while (pControl != nullptr && pControl->parentWidget() != pWindow)
            pControl = pControl->parentWidget();
        walked << pControl;
        QTest::keyClick(pFocus, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, enabledStops);
}
