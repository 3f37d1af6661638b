#include "ui/DrawDlg.h"

#include "engine/RecentFolders.h"
#include "platform/system/messages/WindowHandle.h"
#include "platform/system/process/Clock.h"
#include "platform/window/FolderList.h"
#include "platform/window/Menu.h"
#include "platform/window/Paint.h"
#include "platform/window/WinApp.h"
#include "res/Resource.h"
#include "ui/AboutDlg.h"
#include "ui/SettingsNotSaved.h"

namespace {

// The settings file's one section.
constexpr char kSection[] = "WindowData";

// How long the close waits for a running search to stop, in milliseconds.
constexpr DWORD kStopWaitAtClose = 2000;

} // namespace

CDrawDlg::CDrawDlg(CWnd* pParent)
    : CDialog(IDD_MAIN, pParent), m_hIcon(nullptr), m_draw(timeGetTime()) {
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

// A running worker has been stopped and waited for by DestroyWindow, or left
// to the end of the program.
CDrawDlg::~CDrawDlg() = default;

BOOL CDrawDlg::OnInitDialog() {
    // Fills the two lists from the template's initialisation data.
    CDialog::OnInitDialog();
    // Every draw's notice comes to this window.
    m_draw.SetNotifyWindow(m_hWnd);

    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != nullptr) {
        CString strAboutMenu;
        strAboutMenu.LoadStringA(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenuA(MF_SEPARATOR);
            pSysMenu->AppendMenuA(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
        CString strOptionsMenu;
        strOptionsMenu.LoadStringA(IDS_OPTIONS);
        if (!strOptionsMenu.IsEmpty())
            pSysMenu->AppendMenuA(MF_STRING, IDM_OPTIONS, strOptionsMenu);
    }

    SendMessageA(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageA(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    DragAcceptFiles(TRUE);

    // Every setting is read before any control is filled.
    CWinApp* pApp = AfxGetApp();
    const CString strFolder = pApp->GetProfileStringA(kSection, "ObjectPath", "");
    const int nSubFolder = pApp->GetProfileIntA(kSection, "SearchSubFolder", 0);
    const CString strWildCard = pApp->GetProfileStringA(kSection, "WildCard", "*");
    const int nAction = pApp->GetProfileIntA(kSection, "FileAction", 0);
    const int nAutoAction = pApp->GetProfileIntA(kSection, "AutoAction", 0);
    m_options = ReadDrawOptions();

    GetDlgItem(IDC_FOLDER)
        ->SetWindowTextA(m_strStartFolder.IsEmpty() ? strFolder : m_strStartFolder);
    OfferRecentFolders();
    GetDlgItem(IDC_SUBFOLDERS)->SendMessageA(BM_SETCHECK, static_cast<WPARAM>(nSubFolder));
    // Shown in the edit part; it selects no item and is not added to the list.
    GetDlgItem(IDC_WILDCARD)->SetWindowTextA(strWildCard);
    // An index outside the list selects nothing.
    GetDlgItem(IDC_ACTION)->SendMessageA(CB_SETCURSEL, static_cast<WPARAM>(nAction));
    GetDlgItem(IDC_AUTO_EXECUTE)->SendMessageA(BM_SETCHECK, static_cast<WPARAM>(nAutoAction));
    ShowPreviewAsOptionsSay();

    // Posted, so that it comes once the window is up and shown, through the
    // same handler as the button's click.
    if (m_bDrawAtStart)
        PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_DRAW, BN_CLICKED), 0);

    // The focus goes to the first control with a tab stop, the folder field.
    return TRUE;
}

void CDrawDlg::OnSysCommand(UINT nID, LPARAM) {
    if ((nID & SC_COMMAND_BITS) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else if ((nID & SC_COMMAND_BITS) == IDM_OPTIONS) {
        OnOptions();
    } else {
        Default();
    }
}

void CDrawDlg::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessageA(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HCURSOR CDrawDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CDrawDlg::OfferRecentFolders() {
    // As they are kept, without a look at each: one on a mount that hangs
    // must not hold up the window.
    OfferFolders(GetDlgItem(IDC_FOLDER), ReadRecentFolders(DefaultRecentFoldersPath()));
}

BOOL CDrawDlg::DestroyWindow() {
    // A walk stops within the entry in hand, unless a listing hangs in the
    // kernel (a network mount that does not answer): the close then goes on
    // without it, so the settings are kept and the program ends.
    m_draw.StopAndWait(kStopWaitAtClose);
    m_preview.DestroyWindow();

    CString strFolder;
    GetDlgItem(IDC_FOLDER)->GetWindowTextA(strFolder);
    const UINT nSubFolder = IsDlgButtonChecked(IDC_SUBFOLDERS);
    CString strWildCard;
    GetDlgItem(IDC_WILDCARD)->GetWindowTextA(strWildCard);
    const int nAction = static_cast<int>(GetDlgItem(IDC_ACTION)->SendMessageA(CB_GETCURSEL));
    const UINT nAutoAction = IsDlgButtonChecked(IDC_AUTO_EXECUTE);

    // One write per key, in this order, all stored in one replacement of the
    // file: two windows closing at once, or a kill in the middle, never leave
    // one window's folder beside another's flags.
    CWinApp* pApp = AfxGetApp();
    pApp->BeginProfileWrites();
    BOOL bSaved = pApp->WriteProfileStringA(kSection, "ObjectPath", strFolder);
    bSaved &= pApp->WriteProfileInt(kSection, "SearchSubFolder", static_cast<int>(nSubFolder));
    bSaved &= pApp->WriteProfileStringA(kSection, "WildCard", strWildCard);
    bSaved &= pApp->WriteProfileInt(kSection, "FileAction", nAction);
    bSaved &= pApp->WriteProfileInt(kSection, "AutoAction", static_cast<int>(nAutoAction));
    bSaved &= pApp->EndProfileWrites();
    SayIfSettingsNotSaved(bSaved);

    return CDialog::DestroyWindow();
}

BEGIN_MESSAGE_MAP(CDrawDlg, CDialog)
ON_MESSAGE(WM_SEARCH_DONE, &CDrawDlg::OnSearchDone)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_DRAW, &CDrawDlg::OnDraw)
ON_BN_CLICKED(IDC_BROWSE, &CDrawDlg::OnBrowse)
ON_WM_DROPFILES()
ON_BN_CLICKED(IDC_EXECUTE, &CDrawDlg::OnExecute)
ON_BN_CLICKED(IDC_NO_RESEARCH, &CDrawDlg::OnNoResearch)
ON_WM_TIMER()
ON_COMMAND(ID_DRAW_PREVIOUS, &CDrawDlg::OnDrawPrevious)
ON_COMMAND(ID_DRAW_NEXT, &CDrawDlg::OnDrawNext)
ON_COMMAND(ID_DRAW_COPY_PATH, &CDrawDlg::OnCopyShownPath)
ON_COMMAND_RANGE(ID_DRAW_RECENT_FIRST, ID_DRAW_RECENT_LAST, &CDrawDlg::OnDrawRecent)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()
