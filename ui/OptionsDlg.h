#pragma once
// The options dialog: no-repeat draws with the button that clears the history
// of the search that the dialog shows, hidden names, other file systems and
// excluded folders, and the window's preview of the drawn file.

#include "platform/window/Dialog.h"
#include "ui/DrawOptions.h"

#include <string>
#include <vector>

struct SearchJob;

class COptionsDlg : public CDialog {
  public:
    // rOptions: shown when the dialog opens; OK replaces them with what it
    // shows and stores them, the cancel command leaves them alone. search:
    // the main window's search (folder, subfolders, wildcards); the clear
    // button gives it the options that the dialog shows at the click, forgets
    // its history and says so until the user changes one of them. It must
    // outlive the dialog's run.
    COptionsDlg(DrawOptions& rOptions, SearchJob& search);

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClearHistory();
    void OnSearchChanged();
    void OnAddFolder();
    void OnRemoveFolder();

    DECLARE_MESSAGE_MAP()

  private:
    // The options that the dialog shows, the walk's other fields from walk.
    DrawOptions ShownOptions(const WalkOptions& walk) const;

    DrawOptions& m_rOptions;
    // The further folders as the list shows them, bytes as chosen.
    std::vector<std::string> m_folders;
    SearchJob& m_search;
};
