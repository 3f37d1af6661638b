#pragma once
// Dialogs made from the templates of the resources.

#include "platform/window/Wnd.h"

class CDialog : public CWnd {
  public:
    // pParentWnd null: owned by the application's main window, if it has one.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Creates the window from the template, centres it over its owner (over
    // the screen without one), calls OnInitDialog, shows it and runs until
    // EndDialog: the cancel command (Esc, the close box, Close on the system
    // menu) or a handler ends it. Queued messages of every window are still
    // dispatched meanwhile. Then calls DestroyWindow and returns the value that
    // EndDialog was given; -1 when the template is missing.
    virtual int DoModal();

    // Fills the controls from the template's initialisation data. Returning
    // TRUE puts the keyboard focus on the first control with a tab stop.
    virtual BOOL OnInitDialog();

    // Hides the window and ends the modal run with that result.
    void EndDialog(int nResult);

    // Turns a rectangle in the dialog's units into client pixels, by the
    // dialog font's metrics as its template was laid out.
    void MapDialogRect(RECT* lpRect) const;

  protected:
    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

  private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    int m_nModalResult = -1;
    bool m_bEnded = false;
    class CModalLoop* m_pLoop = nullptr;
};
