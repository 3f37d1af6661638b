#pragma once
// The options dialog: no-repeat draws with the button that clears the current
// search's history, hidden names, other file systems and excluded folders.

#include "platform/window/Dialog.h"
#include "ui/DrawOptions.h"

struct SearchJob;

class COptionsDlg : public CDialog {
  public:
    // rOptions: shown when the dialog opens; OK replaces them with what it
    // shows and stores them, the cancel command leaves them alone. current:
    // the search whose history the clear button forgets; it must outlive the
    // dialog's run.
    COptionsDlg(DrawOptions& rOptions, const SearchJob& current);

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClearHistory();

    DECLARE_MESSAGE_MAP()

  private:
    DrawOptions& m_rOptions;
    const SearchJob& m_current;
};
