#pragma once
// The application object and the start of the process. The program defines
// one object derived from CWinApp; AfxWinMain brings up the window system and
// runs its InitInstance.

#include "platform/system/base/WinTypes.h"
#include "platform/system/files/Profile.h"
#include "platform/system/text/CString.h"
#include "platform/window/Icon.h"

#include <vector>

class CWnd;

class CWinApp {
  public:
    // The first application object constructed is the one AfxGetApp gives.
    // pszAppName: the program's name, which captions its message boxes; null
    // for the executable's file name.
    explicit CWinApp(const char* pszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();

    // The settings file that the profile operations read and write: a text
    // allocated with malloc, owned and freed by this object; may be null.
    // AfxWinMain sets it to the executable's name with ".ini" before
    // InitInstance runs.
    char* m_pszProfileName = nullptr;

    // The program's name as given when constructed, or null.
    const char* const m_pszAppName;

    // The application's main window, or null. Cleared when that window's
    // object is destroyed.
    CWnd* m_pMainWnd = nullptr;
    CWnd* GetMainWnd() const { return m_pMainWnd; }

    // The stored text, or lpszDefault (null: the empty text) when the file or
    // the key is missing.
    CString GetProfileStringA(const char* lpszSection, const char* lpszEntry,
                              const char* lpszDefault = nullptr);
    // The stored signed decimal integer, or nDefault when the key is missing
    // or holds no number.
    int GetProfileIntA(const char* lpszSection, const char* lpszEntry, int nDefault);
    // Each stores one key; FALSE when the file could not be replaced. A missing
    // folder of the file is made first (a per-user settings folder does not
    // exist before the first close).
    BOOL WriteProfileStringA(const char* lpszSection, const char* lpszEntry, const char* lpszValue);
    BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue);
    // Between these two, the writes above only collect their keys (TRUE for
    // one that can be stored) and EndProfileWrites stores them all, in their
    // order, in one replacement of the file: the file then holds the whole of
    // one save or none of it, whoever else saves at the same moment. The file
    // holds what the writes one by one would have left. FALSE when the file
    // could not be replaced or a key could not be stored.
    void BeginProfileWrites();
    BOOL EndProfileWrites();

    // The application's id (a reverse domain name), set before AfxWinMain runs:
    // the desktop matches the window to its desktop entry of that name, and
    // the window system names the window's class after it.
    void SetAppID(const char* pszAppID) { m_strAppID = pszAppID; }
    const CString& GetAppID() const { return m_strAppID; }

    // The id of the program's icon in its resources, set before AfxWinMain
    // runs (0: none): every window that sets no icon of its own (message
    // boxes, the folder chooser, the properties window) shows it.
    void SetAppIcon(UINT nIDIcon) { m_nIDAppIcon = nIDIcon; }
    UINT GetAppIcon() const { return m_nIDAppIcon; }

    // The icon with that id from the program's resources.
    HICON LoadIcon(UINT nIDResource) const;

    // The start-up switches on embedded controls and three-dimensional dialog
    // controls; Qt's widgets need neither switch, so this and
    // AfxEnableControlContainer do nothing.
    BOOL Enable3dControls() { return TRUE; }

  private:
    BOOL WriteProfileEntries(const std::vector<ProfileEntry>& entries);

    CString m_strAppID;
    UINT m_nIDAppIcon = 0;
    bool m_bCollectingWrites = false;
    std::vector<ProfileEntry> m_collectedWrites;
};

CWinApp* AfxGetApp();
// The program's name: the application object's, else the executable's file
// name without its extension.
CString AfxGetAppName();
// The object of the user-interface thread, the only thread with windows.
CWinApp* AfxGetThread();
inline void AfxEnableControlContainer() {}

// Brings up the window system (reading no arguments), gives the application
// object its default profile name, runs its InitInstance and returns the exit
// status: 0, as InitInstance ends the application in every case. Every window
// that is no dialog of a template (message boxes, menus, the folder chooser)
// takes the font of the resources' dialogs.
int AfxWinMain(int argc, char** argv);
