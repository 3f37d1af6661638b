#pragma once
// What the real message box showed, noted from inside its own modal loop, and
// the answer given to it there.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>

struct SeenBox {
    bool bShown = false;
    QWidget* parent = nullptr;
    QString strText, strTitle;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    std::map<QMessageBox::StandardButton, QString> buttonTexts;
};

// Queued before the box opens: runs once its modal loop does, notes what the
// real box shows, then answers it. When no box opens, seen stays unshown; the
// caller lets the timer run (processEvents) before seen goes.
inline void AnswerNextBox(SeenBox& seen, std::function<void(QMessageBox*)> answer) {
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.bShown = true;
        seen.parent = box->parentWidget();
        seen.strText = box->text();
        seen.strTitle = box->windowTitle();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        for (QAbstractButton* button : box->buttons())
            seen.buttonTexts[box->standardButton(button)] = button->text();
        answer(box);
    });
}
