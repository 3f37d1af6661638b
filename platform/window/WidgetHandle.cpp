/*
 * Connects window handles to Qt's event queue. A posted message becomes an event for a receiver
 * object in the widget's thread, whose event() unpacks it for the dispatch function, while a sent
 * message calls the procedure directly and returns its result. WidgetFromHandle goes the other
 * way, from a handle to its widget.
 */
#include "platform/window/WidgetHandle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class CPostedMessageEvent final : public QEvent {
  public:
    CPostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(kPostedMessageEvent), m_message(message), m_wParam(wParam), m_lParam(lParam) {}
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

} // namespace

// Lives in the widget's thread; Qt discards the events still queued for it when
// it is destroyed, which is what drops messages for a window that is gone.
class CWidgetHandle::CReceiver final : public QObject {
  public:
    explicit CReceiver(Dispatch dispatch) : m_dispatch(std::move(dispatch)) {}

    bool event(QEvent* e) override {
        if (e->type() != kPostedMessageEvent)
            return QObject::event(e);
        auto* posted = static_cast<CPostedMessageEvent*>(e);
        m_dispatch(posted->m_message, posted->m_wParam, posted->m_lParam);
        return true;
    }

  private:
    Dispatch m_dispatch;
};

CWidgetHandle::CWidgetHandle(QWidget* widget, Dispatch dispatch, Procedure procedure)
    : m_widget(widget), m_procedure(std::move(procedure)),
      m_receiver(std::make_unique<CReceiver>(std::move(dispatch))),
      m_hWnd(RegisterWindowHandle(this)) {
    // Qt delivers events in the receiver's thread, which must be the widget's even when another
    // thread creates this object.
    m_receiver->moveToThread(widget->thread());
}

CWidgetHandle::~CWidgetHandle() {
    // Runs before the members are destroyed, so the handle is given up while m_receiver still
    // exists.
    ReleaseWindowHandle(m_hWnd);
}

void CWidgetHandle::QueueMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // postEvent takes ownership of the event and may be called from any thread.
    QCoreApplication::postEvent(m_receiver.get(), new CPostedMessageEvent(message, wParam, lParam));
}

LRESULT CWidgetHandle::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_procedure ? m_procedure(message, wParam, lParam) : 0;
}

QWidget* WidgetFromHandle(HWND hWnd) {
    auto* handle = dynamic_cast<CWidgetHandle*>(TargetFromHandle(hWnd));
    return handle ? handle->Widget() : nullptr;
}
