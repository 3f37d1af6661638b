#pragma once
// The window system's side of a CWnd: the Qt widget that shows it, its handle
// for posted messages, and the default processing of its kind. Internal to the
// window layer.

#include "platform/window/WidgetHandle.h"
#include "platform/window/Wnd.h"

#include <QString>
#include <map>
#include <memory>
#include <string>

class QTimer;
class QWidget;

// A narrow text as the program handed it over, with the form shown for it. As
// long as the widget still shows that form, the original bytes are the text;
// once the user has changed it, the widget's text is.
class CNarrowText {
  public:
    QString Assign(const std::string& bytes);
    std::string BytesFor(const QString& shown) const;

  private:
    std::string m_bytes;
    QString m_shown;
};

class CNativeWindow {
  public:
    // Registers pWidget as pWnd's window and gives pWnd its handle.
    CNativeWindow(CWnd* pWnd, QWidget* pWidget);
    virtual ~CNativeWindow();
    CNativeWindow(const CNativeWindow&) = delete;
    CNativeWindow& operator=(const CNativeWindow&) = delete;

    QWidget* Widget() const { return m_pWidget; }
    HWND Handle() const { return m_handle.Handle(); }

    virtual LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam);
    virtual std::string Text() const;
    virtual void SetText(const std::string& bytes);
    virtual CWnd* Child(int nId) const;
    virtual CMenu* SystemMenu();
    virtual void AcceptFiles(bool bAccept);
    // The paint event in progress for this window, or null.
    virtual class QPaintEvent* CurrentPaintEvent() const;

    // The window's timers by id; each delivers WM_TIMER with its id.
    void StartTimer(UINT_PTR nId, UINT nElapse);
    bool StopTimer(UINT_PTR nId);

  protected:
    // What the widget shows for the text, and how a shown text is put on it.
    virtual QString ShownText() const = 0;
    virtual void Show(const QString& text) = 0;

    // Delivers a message to the window, as its notifications and events do.
    LRESULT Deliver(UINT message, WPARAM wParam, LPARAM lParam) const;

  private:
    CWnd* m_pWnd;
    QWidget* m_pWidget;
    CWidgetHandle m_handle;
    CNarrowText m_text;
    // A timer may be stopped by the handler of its own WM_TIMER, inside its
    // signal: it is stopped at once and deleted once that is over.
    struct CTimerDeleter {
        void operator()(QTimer* pTimer) const;
    };
    // Owned here rather than by the widget, so that they go with this object
    // whatever a derived window does with its widget.
    std::map<UINT_PTR, std::unique_ptr<QTimer, CTimerDeleter>> m_timers;
};

// The window of pWnd, or null while it has none.
CNativeWindow* NativeOf(const CWnd* pWnd);
// The widget that shows pWnd, or null.
QWidget* WidgetOf(const CWnd* pWnd);
// Makes pNative pWnd's window, until DestroyWindow.
void AttachNative(CWnd* pWnd, std::unique_ptr<CNativeWindow> pNative);
