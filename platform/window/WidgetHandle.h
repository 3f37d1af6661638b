#pragma once
// Gives a Qt widget a window handle (WindowHandle.h). Messages posted to the
// handle from any thread arrive in posting order on the widget's thread, each
// after the handler in progress has returned; once this object is gone, messages
// still queued for it are dropped. Messages sent to the handle go to the
// procedure at once; without one they are answered with 0.

#include "platform/system/messages/WindowHandle.h"

#include <QObject>
#include <functional>
#include <memory>

class QWidget;

class CWidgetHandle final : public CMessageTarget {
  public:
    using Dispatch = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
    using Procedure = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

    CWidgetHandle(QWidget* widget, Dispatch dispatch, Procedure procedure = nullptr);
    ~CWidgetHandle() override;
    CWidgetHandle(const CWidgetHandle&) = delete;
    CWidgetHandle& operator=(const CWidgetHandle&) = delete;

    HWND Handle() const { return m_hWnd; }
    QWidget* Widget() const { return m_widget; }

    void QueueMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    class CReceiver;
    QWidget* m_widget;
    Procedure m_procedure;
    std::unique_ptr<CReceiver> m_receiver;
    HWND m_hWnd;
};

// The widget behind a handle, or null when the handle names no widget.
// For the user-interface thread only.
QWidget* WidgetFromHandle(HWND hWnd);
