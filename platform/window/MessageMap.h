#pragma once
// Message maps: each window class binds messages, and the clicks of its
// controls, to member handlers in a table of its own, which falls back to its
// base class's table. A message that no table binds, or that a handler hands
// on with CWnd::Default, gets the window's default processing.
//
// In the class (in its protected part):      DECLARE_MESSAGE_MAP()
// In its source file, one line per binding:
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_MESSAGE(WM_SEARCH_DONE, &CMyDlg::OnNotice)  // LRESULT OnNotice(WPARAM, LPARAM)
//       ON_BN_CLICKED(IDC_GO, &CMyDlg::OnGo)       // void OnGo(); click of a button or check box
//       ON_EN_CHANGE(IDC_NAME, &CMyDlg::OnName)    // void OnName(); an edit field's text changed
//       ON_COMMAND(IDOK, &CMyDlg::OnOK)            // void OnOK(); a command id, from a
//                                                  // menu or an accelerator's key
//       ON_COMMAND_RANGE(ID_A, ID_Z, &CMyDlg::OnAZ) // void OnAZ(UINT nID); ids ID_A to ID_Z
//       ON_WM_SYSCOMMAND()                         // void OnSysCommand(UINT nID, LPARAM lParam)
//       ON_WM_PAINT()                              // void OnPaint()
//       ON_WM_QUERYDRAGICON()                      // HCURSOR OnQueryDragIcon()
//       ON_WM_DROPFILES()                          // void OnDropFiles(HDROP hDropInfo)
//       ON_WM_TIMER()                              // void OnTimer(UINT_PTR nIDEvent)
//       ON_WM_CONTEXTMENU()                        // void OnContextMenu(HWND hWnd, POINT pos)
//   END_MESSAGE_MAP()
//
// A handler's signature is checked when the map is compiled. Handlers may be
// protected or private. The first entry that matches wins.

#include "platform/system/base/WinTypes.h"
#include "platform/system/messages/WindowMessages.h"
#include "platform/window/Drop.h"
#include "platform/window/Icon.h"
#include "platform/window/Rect.h"

#include <type_traits>

class CWnd;

// Calls the bound handler on the window and gives the message's result.
using MessageThunk = LRESULT (*)(CWnd* pWnd, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT nMessage;
    UINT nCode;            // WM_COMMAND only: the notification code
    int nId;               // WM_COMMAND only: the control or command id
    int nLastId;           // WM_COMMAND only: the last id of a range, else nId
    MessageThunk pfnThunk; // null ends the table
};

struct MessageMap {
    const MessageMap* (*pfnGetBaseMap)(); // null for the root class
    const MessageMapEntry* pEntries;
};

// The entry of the map, or of one of its bases, that binds the message; null
// when none does.
const MessageMapEntry* FindMessageEntry(const MessageMap* pMap, UINT nMessage, WPARAM wParam,
                                        LPARAM lParam);

#define DECLARE_MESSAGE_MAP()                                                                      \
  protected:                                                                                       \
    static const MessageMap* GetThisMessageMap();                                                  \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MessageMap* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const MessageMap* theClass::GetThisMessageMap() {                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>);                                 \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, nullptr }                                                                        \
    }                                                                                              \
    ;                                                                                              \
    static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};                     \
    return &map;                                                                                   \
    }

#define ON_MESSAGE(message, memberFxn)                                                             \
    {message, 0, 0, 0, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {                   \
         LRESULT (ThisClass::*pfn)(WPARAM, LPARAM) = memberFxn;                                    \
         return (static_cast<ThisClass*>(pWnd)->*pfn)(wParam, lParam);                             \
     }},

#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, 0, id, id, [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT {                            \
         void (ThisClass::*pfn)() = memberFxn;                                                     \
         (static_cast<ThisClass*>(pWnd)->*pfn)();                                                  \
         return 0;                                                                                 \
     }},

#define ON_BN_CLICKED(id, memberFxn)                                                               \
    {WM_COMMAND, BN_CLICKED, id, id, [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT {                   \
         void (ThisClass::*pfn)() = memberFxn;                                                     \
         (static_cast<ThisClass*>(pWnd)->*pfn)();                                                  \
         return 0;                                                                                 \
     }},

#define ON_EN_CHANGE(id, memberFxn)                                                                \
    {WM_COMMAND, EN_CHANGE, id, id, [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT {                    \
         void (ThisClass::*pfn)() = memberFxn;                                                     \
         (static_cast<ThisClass*>(pWnd)->*pfn)();                                                  \
         return 0;                                                                                 \
     }},

#define ON_WM_SYSCOMMAND()                                                                         \
    {WM_SYSCOMMAND, 0, 0, 0, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {             \
         static_cast<ThisClass*>(pWnd)->OnSysCommand(static_cast<UINT>(wParam), lParam);           \
         return 0;                                                                                 \
     }},

#define ON_WM_PAINT()                                                                              \
    {WM_PAINT, 0, 0, 0, [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT {                                \
         static_cast<ThisClass*>(pWnd)->OnPaint();                                                 \
         return 0;                                                                                 \
     }},

#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, 0, [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT {                        \
         HCURSOR hCursor = static_cast<ThisClass*>(pWnd)->OnQueryDragIcon();                       \
         return reinterpret_cast<LRESULT>(hCursor);                                                \
     }},

#define ON_WM_DROPFILES()                                                                          \
    {WM_DROPFILES, 0, 0, 0, [](CWnd* pWnd, WPARAM wParam, LPARAM) -> LRESULT {                     \
         static_cast<ThisClass*>(pWnd)->OnDropFiles(reinterpret_cast<HDROP>(wParam));              \
         return 0;                                                                                 \
     }},

#define ON_WM_TIMER()                                                                              \
    {WM_TIMER, 0, 0, 0, [](CWnd* pWnd, WPARAM wParam, LPARAM) -> LRESULT {                         \
         static_cast<ThisClass*>(pWnd)->OnTimer(static_cast<UINT_PTR>(wParam));                    \
         return 0;                                                                                 \
     }},

#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                               \
    {WM_COMMAND, 0, idFirst, idLast, [](CWnd* pWnd, WPARAM wParam, LPARAM) -> LRESULT {            \
         void (ThisClass::*pfn)(UINT) = memberFxn;                                                 \
         (static_cast<ThisClass*>(pWnd)->*pfn)(LOWORD(wParam));                                    \
         return 0;                                                                                 \
     }},

#define ON_WM_CONTEXTMENU()                                                                        \
    {WM_CONTEXTMENU, 0, 0, 0, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {            \
         static_cast<ThisClass*>(pWnd)->OnContextMenu(                                             \
             reinterpret_cast<HWND>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});   \
         return 0;                                                                                 \
     }},
