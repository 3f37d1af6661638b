/*
 * Ties a CWnd to its Qt widget, so that posted messages, sent messages and timer ticks all end in
 * the CWnd's WindowProc. The constructor gives the CWnd its handle and the destructor clears it,
 * so the CWnd must outlive this object. Text passes through CNarrowText, which keeps the original
 * bytes beside the form shown for them.
 */
#include "platform/window/NativeWindow.h"

#include "platform/system/messages/WindowMessages.h"
#include "platform/window/DisplayText.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>

QString CNarrowText::Assign(const std::string& bytes) {
    m_bytes = bytes;
    m_shown = DisplayText(bytes);
    return m_shown;
}

// Compares by content, so a text the user changes and then restores gives the original bytes
// again.
std::string CNarrowText::BytesFor(const QString& shown) const {
    return shown == m_shown ? m_bytes : BytesFromDisplay(shown);
}

CNativeWindow::CNativeWindow(CWnd* pWnd, QWidget* pWidget)
    : m_pWnd(pWnd), m_pWidget(pWidget), m_handle(
                                            pWidget,
                                            [pWnd](UINT message, WPARAM wParam, LPARAM lParam) {
                                                pWnd->WindowProc(message, wParam, lParam);
                                            },
                                            [pWnd](UINT message, WPARAM wParam, LPARAM lParam) {
                                                return pWnd->WindowProc(message, wParam, lParam);
                                            }) {
    pWnd->m_hWnd = m_handle.Handle();
}

CNativeWindow::~CNativeWindow() {
    m_pWnd->m_hWnd = nullptr;
}

void CNativeWindow::CTimerDeleter::operator()(QTimer* pTimer) const {
    pTimer->stop();
    pTimer->deleteLater();
}

void CNativeWindow::StartTimer(UINT_PTR nId, UINT nElapse) {
    // A new id gets an empty slot here; a known id keeps its timer and connection, and start()
    // below restarts it with the new interval.
    auto& pTimer = m_timers[nId];
    if (!pTimer) {
        pTimer.reset(new QTimer);
        QObject::connect(pTimer.get(), &QTimer::timeout, pTimer.get(),
                         [this, nId] { Deliver(WM_TIMER, nId, 0); });
    }
    // QTimer takes an int: 0xFFFFFFFF would turn negative, so it is capped at INT_MAX.
    pTimer->start(static_cast<int>(std::min<UINT>(nElapse, INT_MAX)));
}

bool CNativeWindow::StopTimer(UINT_PTR nId) {
    // Erasing runs CTimerDeleter; false means no timer had this id.
    return m_timers.erase(nId) != 0;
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
