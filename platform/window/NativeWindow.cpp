#include "platform/window/NativeWindow.h"

#include "platform/window/DisplayText.h"

#include <QWidget>

QString CNarrowText::Assign(const std::string& bytes) {
    m_bytes = bytes;
    m_shown = DisplayText(bytes);
    return m_shown;
}

std::string CNarrowText::BytesFor(const QString& shown) const {
    return shown == m_shown ? m_bytes : BytesFromDisplay(shown);
}

CNativeWindow::CNativeWindow(CWnd* pWnd, QWidget* pWidget)
    : m_pWnd(pWnd), m_pWidget(pWidget),
      m_handle(pWidget, [pWnd](UINT message, WPARAM wParam, LPARAM lParam) {
          pWnd->WindowProc(message, wParam, lParam);
      }) {
    pWnd->m_hWnd = m_handle.Handle();
}

CNativeWindow::~CNativeWindow() {
    m_pWnd->m_hWnd = nullptr;
}

LRESULT CNativeWindow::DefaultProcessing(UINT, WPARAM, LPARAM) {
    return 0;
}

std::string CNativeWindow::Text() const {
    return m_text.BytesFor(ShownText());
}

void CNativeWindow::SetText(const std::string& bytes) {
    Show(m_text.Assign(bytes));
}

CWnd* CNativeWindow::Child(int) const {
    return nullptr;
}

CMenu* CNativeWindow::SystemMenu() {
    return nullptr;
}

void CNativeWindow::AcceptFiles(bool) {}

QPaintEvent* CNativeWindow::CurrentPaintEvent() const {
    return nullptr;
}

LRESULT CNativeWindow::Deliver(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_pWnd->WindowProc(message, wParam, lParam);
}
