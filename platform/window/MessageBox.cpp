#include "platform/window/MessageBox.h"

#include "platform/window/DisplayText.h"
#include "platform/window/WidgetHandle.h"
#include "platform/window/WinApp.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr UINT kButtonsMask = 0xF;
constexpr UINT kIconMask = 0xF0;
constexpr UINT kDefaultButtonMask = 0xF00;

} // namespace

int MessageBoxA(HWND hWnd, const char* lpText, const char* lpCaption, UINT uType) {
    const UINT uButtons = uType & kButtonsMask;
    if (uButtons != MB_OK && uButtons != MB_YESNO)
        return 0;

    QMessageBox box(WidgetFromHandle(hWnd));
    // A path in the text is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(lpText ? lpText : ""));
    box.setWindowTitle(DisplayText(lpCaption ? lpCaption : ""));
    if ((uType & kIconMask) == MB_ICONWARNING)
        box.setIcon(QMessageBox::Warning);

    QPushButton* first;
    QPushButton* second = nullptr;
    if (uButtons == MB_YESNO) {
        // Qt's own buttons, in the language of Qt's catalogue ("はい(&Y)" in
        // Japanese); the box takes a plain Y or N, as well as Alt with it, as a
        // press of the button whose access key it is.
        first = box.addButton(QMessageBox::Yes);
        second = box.addButton(QMessageBox::No);
        box.setEscapeButton(second);
    } else {
        first = box.addButton(QMessageBox::Ok);
    }
    box.setDefaultButton(((uType & kDefaultButtonMask) == MB_DEFBUTTON2 && second) ? second
                                                                                   : first);

    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == first)
        return uButtons == MB_YESNO ? IDYES : IDOK;
    if (clicked == second)
        return IDNO;
    return 0;
}

int AfxMessageBox(const char* lpszText, UINT nType, UINT) {
    if ((nType & kIconMask) == 0 && (nType & kButtonsMask) == MB_OK)
        nType |= MB_ICONWARNING;
    return MessageBoxA(nullptr, lpszText, AfxGetAppName(), nType);
}
