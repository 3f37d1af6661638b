// The window layer: dialogs from templates, their controls, keys, menus,
// drops and the message map, on Qt's offscreen platform.

#include "platform/system/resources/WindowStyles.h"
#include "platform/window/Dialog.h"
#include "platform/window/Menu.h"
#include "support/DialogDriver.h"
#include "support/Eventually.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT IDD_TEST = 1;
constexpr int IDC_EDIT = 10;
constexpr int IDC_EDITABLE = 11;
constexpr int IDC_LIST = 12;
constexpr int IDC_CHECK = 13;
constexpr int IDC_PUSH = 14;
constexpr int IDC_DEFAULT = 15;
constexpr int IDC_PREFIXED = 16;
constexpr int IDC_NOPREFIX = 17;
constexpr UINT WM_NOTICE = 0x8002; // a message of the program's own
constexpr UINT IDM_EXTRA = 0x10;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The order counts: the edit field is the first item with WS_TABSTOP, and the focus test expects
// the focus there. The two statics have the same text and differ only in SS_NOPREFIX, so a
// difference in what they show comes from that style.
const DialogItem kItems[] = {
    {IDC_EDIT, ControlClass::Edit, "", 0, 7, 7, 100, 12,
     kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_EDITABLE, ControlClass::ComboBox, "", 0, 7, 25, 100, 60,
     kChild | WS_TABSTOP | CBS_DROPDOWN},
    {IDC_LIST, ControlClass::ComboBox, "", 0, 7, 43, 100, 60,
     kChild | WS_TABSTOP | CBS_DROPDOWNLIST},
    {IDC_CHECK, ControlClass::Button, "check", 0, 7, 61, 100, 10,
     kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDC_PUSH, ControlClass::Button, "push", 0, 120, 7, 50, 14, kChild | WS_TABSTOP},
    {IDC_DEFAULT, ControlClass::Button, "default", 0, 120, 25, 50, 14,
     kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDC_PREFIXED, ControlClass::Static, "A&&B&c", 0, 120, 43, 50, 8, kChild},
    {IDC_NOPREFIX, ControlClass::Static, "A&&B&c", 0, 120, 55, 50, 8, kChild | SS_NOPREFIX},
};
// The styles decide what the tests expect of the window: WS_MINIMIZEBOX without a maximise box
// gives the system menu its minimise entry but no maximise entry, and the window has one fixed
// size.
const DialogTemplate kDialogs[] = {{IDD_TEST, "Test", "ＭＳ Ｐゴシック", 9, 0, 0, 200, 80,
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, kItems,
                                    nullptr}};
// Two items for the fixed list, so 0 and 1 are its only valid indexes, and one for the editable
// list, whose text a test later types to see that it selects nothing.
const DialogInitEntry kInit[] = {
    {IDC_LIST, WIN16_CB_ADDSTRING, "one"},
    {IDC_LIST, WIN16_CB_ADDSTRING, "two"},
    {IDC_EDITABLE, WIN16_CB_ADDSTRING, "preset"},
};
const DialogInit kDialogInits[] = {{IDD_TEST, kInit}};
// Lives as long as the program, since AfxSetResourceHandle is given its address.
const ResourceModule kModule = {kDialogs, kDialogInits, {}, {}, {}};

// Records what reaches the dialog so that a test can compare it during or after the modal run.
// OnInitDialog writes the first entry of m_events, which is why the expected counts are one higher
// than the number of clicks or messages.
class CTestDlg : public CDialog {
  public:
    CTestDlg() : CDialog(IDD_TEST) {}

    std::vector<std::string> m_events;
    std::vector<std::string> m_drops;
    // Read once, in OnInitDialog, so a test must set it before the run starts.
    bool m_bAcceptFiles = true;
    int m_nDestroyed = 0;
    bool m_bVisibleAtDestroy = true;
    // Ticks seen per timer id; the timer m_nSelfKilled kills itself at its
    // third tick, from inside its own WM_TIMER.
    std::map<UINT_PTR, int> m_ticks;
    // Compared with the id of the ticking timer; 0 matches none of the timers that the tests
    // start.
    UINT_PTR m_nSelfKilled = 0;

    // Visibility is read before the base call, while the window is still there to ask. The tests
    // expect one call for each run, with the window already hidden.
    BOOL DestroyWindow() override {
        ++m_nDestroyed;
        m_bVisibleAtDestroy = WindowOf(*this)->isVisible();
        return CDialog::DestroyWindow();
    }

  protected:
    // The separator and the extra entry go after those the menu already has, an order the system
    // menu test relies on. Returning TRUE leaves the choice of the first focus to the dialog; a
    // handler that sets the focus itself would return FALSE.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_events.push_back(WindowOf(*this)->isVisible() ? "set-up shown" : "set-up hidden");
        GetSystemMenu(FALSE)->AppendMenuA(MF_SEPARATOR);
        GetSystemMenu(FALSE)->AppendMenuA(MF_STRING, IDM_EXTRA, "&Extra");
        DragAcceptFiles(m_bAcceptFiles);
        return TRUE;
    }
    void OnPush() { m_events.push_back("push"); }
    void OnDefault() { m_events.push_back("default"); }
    // The box has already toggled when its click arrives, so this records the new state: the first
    // click on an unchecked box gives "check on".
    void OnCheck() { m_events.push_back(IsDlgButtonChecked(IDC_CHECK) ? "check on" : "check off"); }
    LRESULT OnNotice(WPARAM wParam, LPARAM) {
        m_events.push_back("notice " + std::to_string(wParam));
        return 0;
    }
    // The command is recorded first and then handed on through Default. Closing and minimising
    // from the menu need that second step; recording alone would swallow the command.
    void OnSysCommand(UINT nID, LPARAM) {
        m_events.push_back("syscommand " + std::to_string(nID));
        Default();
    }
    void OnTimer(UINT_PTR nIDEvent) {
        // The count rises before the comparison, and for every timer, so the kill falls exactly on
        // the third tick. KillTimer must succeed even though the timer's own message is still
        // being handled.
        if (++m_ticks[nIDEvent] == 3 && nIDEvent == m_nSelfKilled) {
            EXPECT_EQ(KillTimer(nIDEvent), TRUE);
        }
    }
    void OnDropFiles(HDROP hDrop) {
        // With DRAGQUERY_COUNT in place of an index the call gives the number of files; valid
        // indexes are then 0 to nCount - 1.
        const UINT nCount = DragQueryFileA(hDrop, DRAGQUERY_COUNT, nullptr);
        for (UINT i = 0; i < nCount; ++i) {
            std::string strPath;
            // The length is in bytes and counts no terminator, hence equal to the string's size.
            const UINT nLength = DragQueryFileA(hDrop, i, &strPath);
            EXPECT_EQ(nLength, strPath.size());
            m_drops.push_back(strPath);
        }
        // nCount is the first index past the end, and asking for it must give length 0.
        EXPECT_EQ(DragQueryFileA(hDrop, nCount, nullptr), 0u);
        Default();
    }

    DECLARE_MESSAGE_MAP()
};

// Only buttons and messages with an entry here can reach the recording handlers. A new handler
// without its entry would compile and never run.
BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
ON_BN_CLICKED(IDC_PUSH, &CTestDlg::OnPush)
ON_BN_CLICKED(IDC_DEFAULT, &CTestDlg::OnDefault)
ON_BN_CLICKED(IDC_CHECK, &CTestDlg::OnCheck)
ON_MESSAGE(WM_NOTICE, &CTestDlg::OnNotice)
ON_WM_SYSCOMMAND()
ON_WM_DROPFILES()
ON_WM_TIMER()
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
  protected:
    // The application must exist before a widget is made, and the templates must be set before a
    // dialog runs. The fixture's m_dlg is constructed even earlier, before SetUp, so the
    // constructor of CTestDlg can depend on neither.
    void SetUp() override {
        TestApplication();
        AfxSetResourceHandle(&kModule);
    }
    // Runs while m_dlg still exists, because the fixture is destroyed only after TearDown.
    void TearDown() override { AfxSetResourceHandle(nullptr); }

    // New for each test. Tests that loop over rows make a dialog of their own for each row
    // instead, so that one row's events do not count in the next.
    CTestDlg m_dlg;
};

// Takes the first QMenu found below the window, at whatever depth. A further menu among the
// window's children could be returned in its place.
QMenu* SystemMenuOf(QWidget* pWindow) {
    return pWindow->findChild<QMenu*>();
}

// Compares the whole text, access key mark included, so "&Extra" matches and "Extra" does not.
// Gives null when no entry has the text.
QAction* MenuEntry(QWidget* pWindow, const char* pszText) {
    for (QAction* pAction : SystemMenuOf(pWindow)->actions()) {
        if (pAction->text() == QString::fromUtf8(pszText))
            return pAction;
    }
    return nullptr;
}

TEST_F(DialogTest, controls_keep_the_bytes_they_are_given_until_the_user_edits) {
    // The bytes ff and fe occur nowhere in valid UTF-8, so converting to Qt's text and back would
    // lose them. To return the same string the control has to keep the bytes apart from what it
    // displays.
    const std::string strNotUtf8 = "name-\xff\xfe-\x95\x5c";
    RunModal(m_dlg, [&](QWidget*) {
        for (int nId : {IDC_EDIT, IDC_EDITABLE}) {
            SCOPED_TRACE(nId);
            CWnd* pControl = m_dlg.GetDlgItem(nId);
            pControl->SetWindowTextA(strNotUtf8.c_str());
            CString strText;
            pControl->GetWindowTextA(strText);
            EXPECT_EQ(strText.Str(), strNotUtf8);

            QWidget* pWidget = ControlOf(m_dlg, nId);
            // The edit control is a line edit itself. For the combo box the cast gives null, and
            // the line edit inside it is taken.
            QLineEdit* pEdit = qobject_cast<QLineEdit*>(pWidget);
            if (pEdit == nullptr)
                pEdit = qobject_cast<QComboBox*>(pWidget)->lineEdit();
            pEdit->setFocus();
            // Moves the cursor to the end without selecting, so the typed x is appended and does
            // not replace a selection.
            pEdit->end(false);
            QTest::keyClicks(pEdit, "x");
            pControl->GetWindowTextA(strText);
            // Once the user has typed, the kept bytes are out of date: the text must now be what
            // the field shows, in UTF-8.
            EXPECT_EQ(strText.Str(), pEdit->text().toUtf8().toStdString());
            EXPECT_EQ(strText.Str().back(), 'x');
        }
    });
}

TEST_F(DialogTest, lists_start_without_a_selection_and_an_index_outside_selects_nothing) {
    RunModal(m_dlg, [&](QWidget*) {
        CWnd* pList = m_dlg.GetDlgItem(IDC_LIST);
        CWnd* pEditable = m_dlg.GetDlgItem(IDC_EDITABLE);
        CString strText;
        // Items from the initialisation data select nothing and leave the
        // edit text alone.
        EXPECT_EQ(pList->SendMessageA(CB_GETCURSEL), CB_ERR);
        // The one item of the editable list is there, yet neither selected nor copied into the
        // edit text.
        EXPECT_EQ(pEditable->SendMessageA(CB_GETCURSEL), CB_ERR);
        pEditable->GetWindowTextA(strText);
        EXPECT_EQ(strText.Str(), "");
        EXPECT_EQ(qobject_cast<QComboBox*>(ControlOf(m_dlg, IDC_LIST))->count(), 2);

        struct Row {
            WPARAM nIndex;
            LRESULT lResult;
            const char* pszText;
        };
        // Each kind of bad index comes after a valid selection: 2, the first past the end, follows
        // "two", and -1 follows "one". CB_ERR and an empty text then prove that the old selection
        // was cleared, not merely that nothing was selected. As WPARAM is unsigned, -1 arrives as
        // its largest value.
        const Row rows[] = {{1, 1, "two"},
                            {2, CB_ERR, ""},
                            {0, 0, "one"},
                            {static_cast<WPARAM>(-1), CB_ERR, ""},
                            {7, CB_ERR, ""}};
        for (const Row& row : rows) {
            // The reply to setting, the selection read back and the window text must agree. A list
            // that answered CB_ERR but kept its old item would fail on the second or third check.
            EXPECT_EQ(pList->SendMessageA(CB_SETCURSEL, row.nIndex), row.lResult) << row.nIndex;
            EXPECT_EQ(pList->SendMessageA(CB_GETCURSEL), row.lResult) << row.nIndex;
            pList->GetWindowTextA(strText);
            EXPECT_EQ(strText.Str(), row.pszText) << row.nIndex;
        }

        // An edit text equal to an item is still only text.
        pEditable->SetWindowTextA("preset");
        EXPECT_EQ(pEditable->SendMessageA(CB_GETCURSEL), CB_ERR);
    });
}

TEST_F(DialogTest, check_state_follows_bm_setcheck_and_any_non_zero_state_checks) {
    RunModal(m_dlg, [&](QWidget*) {
        CWnd* pCheck = m_dlg.GetDlgItem(IDC_CHECK);
        // The 7 comes right after the 0, so the box has to go from unchecked to checked for it. A
        // test of the lowest bit alone would also pass 7, but comparing the state with 1 would
        // not.
        for (const auto& [nState, nChecked] : {std::pair{1u, BST_CHECKED},
                                               {0u, BST_UNCHECKED},
                                               {7u, BST_CHECKED},
                                               {0xFFFFFFFFu, BST_CHECKED}}) {
            pCheck->SendMessageA(BM_SETCHECK, nState);
            EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_CHECK), nChecked) << nState;
        }
        // The one event is the entry from OnInitDialog; an "check on" or "check off" here would
        // mean that BM_SETCHECK had run the click handler.
        EXPECT_TRUE(m_dlg.m_events.size() == 1) << "setting the state is no click";
    });
}

TEST_F(DialogTest, the_message_map_takes_clicks_and_messages_posted_from_any_thread_in_order) {
    RunModal(m_dlg, [&](QWidget*) {
        QTest::mouseClick(ControlOf(m_dlg, IDC_PUSH), Qt::LeftButton);
        QWidget* pCheck = ControlOf(m_dlg, IDC_CHECK);
        // Aims near the left edge, at the box itself. A QCheckBox takes clicks only on its box and
        // label, so the middle of a wide control might hit neither.
        QTest::mouseClick(pCheck, Qt::LeftButton, {}, QPoint(4, pCheck->height() / 2));
        QTest::mouseClick(pCheck, Qt::LeftButton, {}, QPoint(4, pCheck->height() / 2));
        const HWND hWnd = m_dlg.GetSafeHwnd();
        // The thread is joined before events are processed again, so all three messages are
        // waiting in the queue when the dialog's thread goes on. Only that thread runs the
        // handlers, and m_events needs no lock.
        std::thread poster([hWnd] {
            for (WPARAM i = 0; i < 3; ++i)
                PostMessageA(hWnd, WM_NOTICE, i, 0);
        });
        poster.join();
        // Seven entries: one from the set-up, one push, two from the check box and three notices.
        // The clicks are handled at once, the posted messages only while this waits.
        EXPECT_EVENTUALLY_EQ(m_dlg.m_events.size(), 7u);
    });
    const std::vector<std::string> expected = {"set-up hidden", "push",     "check on", "check off",
                                               "notice 0",      "notice 1", "notice 2"};
    EXPECT_EQ(m_dlg.m_events, expected);
}

TEST_F(DialogTest, timers_tick_with_their_id_until_killed_even_by_their_own_handler) {
    // A CWnd with no window behind it has nothing to attach a timer to: 0 and FALSE are the
    // failure results.
    CWnd noWindow;
    EXPECT_EQ(noWindow.SetTimer(1, 1), 0u);
    EXPECT_EQ(noWindow.KillTimer(1), FALSE);
    RunModal(m_dlg, [&](QWidget*) {
        // Set before the timer starts, so that no tick can be counted without it.
        m_dlg.m_nSelfKilled = 7;
        EXPECT_EQ(m_dlg.SetTimer(7, 1), 7u);
        EXPECT_EQ(m_dlg.SetTimer(8, 1), 8u);
        // Each tick of one timer gives the others time to tick too.
        EXPECT_EVENTUALLY(m_dlg.m_ticks[8] >= 20);
        // Timer 8 has ticked 20 times since, so a timer 7 still running would have gone past 3.
        // Killing it again gives FALSE because its own handler already did.
        EXPECT_EQ(m_dlg.m_ticks[7], 3);
        EXPECT_EQ(m_dlg.KillTimer(7), FALSE);

        EXPECT_EQ(m_dlg.KillTimer(8), TRUE);
        EXPECT_EQ(m_dlg.KillTimer(8), FALSE);
        // Timer 9 serves as the clock from here. If timer 8 were still running, it would tick
        // during the 20 ticks of timer 9 and move on from this count.
        const int nKilledAt = m_dlg.m_ticks[8];
        EXPECT_EQ(m_dlg.SetTimer(9, 1), 9u);
        EXPECT_EVENTUALLY(m_dlg.m_ticks[9] >= 20);
        EXPECT_EQ(m_dlg.m_ticks[8], nKilledAt);
        EXPECT_EQ(m_dlg.KillTimer(9), TRUE);
    });
}

TEST_F(DialogTest, enter_clicks_the_default_button_unless_a_push_button_has_the_focus) {
    struct Row {
        int nFocus;
        const char* pszClicked;
    };
    // A check box is a button too, but not a push button, so Enter there goes to the default
    // button. Only the focused push button takes Enter for itself.
    const Row rows[] = {{IDC_EDIT, "default"}, {IDC_EDITABLE, "default"},
                        {IDC_LIST, "default"}, {IDC_CHECK, "default"},
                        {IDC_PUSH, "push"},    {IDC_DEFAULT, "default"}};
    for (const Row& row : rows) {
        CTestDlg dlg;
        RunModal(dlg, [&](QWidget*) {
            QWidget* pControl = ControlOf(dlg, row.nFocus);
            pControl->setFocus();
            // A widget with a focus proxy hands the focus on, so the key goes to where real typing
            // would go.
            QWidget* pFocus = pControl->focusProxy() ? pControl->focusProxy() : pControl;
            QTest::keyClick(pFocus, Qt::Key_Return);
        });
        // The set-up entry and one click. The assertion stops the test before m_events[1] could be
        // read from a shorter list, and a second click from the same key would fail it too.
        ASSERT_EQ(dlg.m_events.size(), 2u) << row.nFocus;
        EXPECT_EQ(dlg.m_events[1], row.pszClicked) << row.nFocus;
    }
}

TEST_F(DialogTest,
       set_up_runs_hidden_then_the_window_is_centred_with_the_focus_on_the_first_tab_stop) {
    RunModal(m_dlg, [&](QWidget* pWindow) {
        EXPECT_EQ(m_dlg.m_events.front(), "set-up hidden");
        EXPECT_TRUE(pWindow->isVisible());
        // manhattanLength below is |dx| + |dy|: a centre off by 5 and 3 pixels passes, one off by
        // 5 and 4 does not.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The frame around the window is not known before it shows.
        EXPECT_LE((pWindow->geometry().center() - screen.center()).manhattanLength(), 8);
        // The edit field is the first tab stop in kItems.
        EXPECT_EQ(pWindow->focusWidget(), ControlOf(m_dlg, IDC_EDIT));
        // A fixed size with a minimise box and no maximise box.
        EXPECT_EQ(pWindow->minimumSize(), pWindow->maximumSize());
        EXPECT_TRUE(pWindow->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(pWindow->windowFlags() & Qt::WindowMaximizeButtonHint);
    });
}

TEST_F(DialogTest, every_way_of_closing_ends_the_run_once_hidden_through_the_cancel_command) {
    struct Row {
        const char* pszWay;
        std::function<void(CTestDlg&, QWidget*)> close;
        bool bThroughSysCommand;
    };
    // The last column tells the two routes apart. Esc goes straight to the cancel command, while
    // the close box and the menu entry first pass through OnSysCommand as SC_CLOSE. All three must
    // end with the same result.
    const Row rows[] = {
        {"Esc in a field",
         [](CTestDlg& dlg, QWidget*) { QTest::keyClick(ControlOf(dlg, IDC_EDIT), Qt::Key_Escape); },
         false},
        {"close box", [](CTestDlg&, QWidget* pWindow) { pWindow->close(); }, true},
        {"Close on the system menu",
         [](CTestDlg&, QWidget* pWindow) { MenuEntry(pWindow, "閉じる(&C)")->trigger(); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszWay);
        CTestDlg dlg;
        const int nResult = RunModal(dlg, [&](QWidget* pWindow) {
            row.close(dlg, pWindow);
            // Checked inside the run: the window has to hide before RunModal returns, and
            // DestroyWindow later confirms that it was hidden by then.
            EXPECT_EVENTUALLY(!pWindow->isVisible());
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_EQ(dlg.m_nDestroyed, 1);
        EXPECT_FALSE(dlg.m_bVisibleAtDestroy);
        // The dialog object outlives its window, so its handle must be cleared and not left
        // pointing to a destroyed one.
        EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
        // Searches the whole list, since the place of the entry does not matter, only whether
        // SC_CLOSE passed through the handler.
        const bool bSawSysCommand =
            std::find(dlg.m_events.begin(), dlg.m_events.end(),
                      "syscommand " + std::to_string(SC_CLOSE)) != dlg.m_events.end();
        EXPECT_EQ(bSawSysCommand, row.bThroughSysCommand);
    }
}

TEST_F(DialogTest, the_system_menu_opens_from_alt_space_and_a_right_click_on_the_background) {
    struct Row {
        const char* pszWay;
        std::function<void(CTestDlg&, QWidget*)> open;
    };
    const Row rows[] = {
        {"Alt+Space in the edit field",
         [](CTestDlg& dlg, QWidget*) {
             QTest::keyClick(ControlOf(dlg, IDC_EDIT), Qt::Key_Space, Qt::AltModifier);
         }},
        {"Alt+Space in an editable list",
         [](CTestDlg& dlg, QWidget*) {
             QTest::keyClick(qobject_cast<QComboBox*>(ControlOf(dlg, IDC_EDITABLE))->lineEdit(),
                             Qt::Key_Space, Qt::AltModifier);
         }},
        {"right click on the background",
         [](CTestDlg&, QWidget* pWindow) {
             // Sent directly to the window, so the event arrives there whatever lies under the
             // point. The position is given twice, in the window's and in the screen's
             // coordinates, as the event requires.
             QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(190, 70),
                                     pWindow->mapToGlobal(QPoint(190, 70)));
             QApplication::sendEvent(pWindow, &event);
         }},
        {"right click on a label",
         [](CTestDlg& dlg, QWidget*) {
             // A label has no menu to show, so the event must travel on from it to the window.
             QWidget* pLabel = ControlOf(dlg, IDC_PREFIXED);
             QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1),
                                     pLabel->mapToGlobal(QPoint(1, 1)));
             QApplication::sendEvent(pLabel, &event);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszWay);
        CTestDlg dlg;
        RunModal(dlg, [&](QWidget* pWindow) {
            // Shows that the menu was closed before, so the check after the action proves that the
            // action opened it.
            EXPECT_FALSE(SystemMenuOf(pWindow)->isVisible());
            row.open(dlg, pWindow);
            EXPECT_TRUE(SystemMenuOf(pWindow)->isVisible());
            // Alt+Space must be taken as a command: a space typed into the field would show here.
            EXPECT_EQ(qobject_cast<QLineEdit*>(ControlOf(dlg, IDC_EDIT))->text(), "");
            // An open popup takes the input, so it is put away before the run ends.
            SystemMenuOf(pWindow)->hide();
        });
    }
}

// Window managers take Alt+Space for their own menu: the keyboard's other
// ways to a menu must reach the system menu from every control that has no
// menu of its own, and leave a text field its edit menu.
TEST_F(DialogTest, shift_f10_and_the_menu_key_open_the_system_menu_unless_a_text_field_has_one) {
    struct Row {
        const char* pszWay;
        int nFocus;       // 0: the window's background
        bool bMenuKey;    // else Shift+F10
        bool bSystemMenu; // else the field's edit menu
    };
    const Row rows[] = {
        {"Shift+F10 on the background", 0, false, true},
        {"Shift+F10 on a check box", IDC_CHECK, false, true},
        {"Shift+F10 on a push button", IDC_PUSH, false, true},
        {"Shift+F10 on a list", IDC_LIST, false, true},
        {"Shift+F10 in the edit field", IDC_EDIT, false, false},
        {"Shift+F10 in an editable list", IDC_EDITABLE, false, false},
        // Qt turns the Menu key into a keyboard menu event for the focus.
        {"the Menu key on a check box", IDC_CHECK, true, true},
        {"the Menu key on a list", IDC_LIST, true, true},
        {"the Menu key in the edit field", IDC_EDIT, true, false},
        {"the Menu key in an editable list", IDC_EDITABLE, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszWay);
        CTestDlg dlg;
        RunModal(dlg, [&](QWidget* pWindow) {
            // An editable list has the focus itself, not its text field.
            QWidget* pFocus = row.nFocus != 0 ? ControlOf(dlg, row.nFocus) : pWindow;
            if (row.bMenuKey) {
                QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                        pFocus->mapToGlobal(QPoint(0, 0)));
                QApplication::sendEvent(pFocus, &event);
            } else {
                // Unlike the Menu key above, this goes in as a plain key press, and the window
                // layer has to turn it into a menu itself.
                QTest::keyClick(pFocus, Qt::Key_F10, Qt::ShiftModifier);
            }
            QWidget* pPopup = QApplication::activePopupWidget();
            ASSERT_NE(pPopup, nullptr);
            // Some popup is open by now. For a text field it must be a different one from the
            // system menu, namely the field's own.
            EXPECT_EQ(pPopup == SystemMenuOf(pWindow), row.bSystemMenu);
            // Only the set-up entry may be there: a button that took the key as a click would have
            // added a second.
            EXPECT_EQ(dlg.m_events.size(), 1u) << "the key clicked the control";
            pPopup->close();
        });
    }
}

TEST_F(DialogTest, system_menu_entries_reach_the_sys_command_handler) {
    RunModal(m_dlg, [&](QWidget* pWindow) {
        QStringList texts;
        // Separators have no text, so they become "-" and one comparison covers the entries, their
        // order and their grouping.
        for (QAction* pAction : SystemMenuOf(pWindow)->actions())
            texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
        // The first three come with the window; the last separator and "&Extra" are what
        // OnInitDialog appended.
        EXPECT_EQ(texts, QStringList({QString::fromUtf8("最小化(&N)"), "-",
                                      QString::fromUtf8("閉じる(&C)"), "-", "&Extra"}));

        MenuEntry(pWindow, "&Extra")->trigger();
        // The entry's own id must arrive unchanged. Handing it on through Default must have no
        // effect on the window, which stays open.
        EXPECT_EVENTUALLY_EQ(m_dlg.m_events.back(), "syscommand " + std::to_string(IDM_EXTRA));
        EXPECT_TRUE(pWindow->isVisible());

        MenuEntry(pWindow, "最小化(&N)")->trigger();
        EXPECT_EVENTUALLY(m_dlg.IsIconic());
        // OnSysCommand records before it calls Default, so once the window is minimised this entry
        // is already in the list.
        EXPECT_EQ(m_dlg.m_events.back(), "syscommand " + std::to_string(SC_MINIMIZE));
    });
}

// A drag as a file manager makes it: the URLs, and the same as plain text.
void Drop(QWidget* pTarget, const QByteArray& uriList, bool* pbAccepted) {
    // Both copy and move are offered, so choosing copy is the window's own decision. An empty
    // result means that the drop was refused.
    const std::optional<Qt::DropAction> action =
        SendUriDrop(pTarget, uriList, Qt::CopyAction | Qt::MoveAction);
    *pbAccepted = action.has_value();
    if (!*pbAccepted)
        return;
    // After a move the source may delete its files, which a program that merely opens them must
    // not cause.
    EXPECT_EQ(*action, Qt::CopyAction) << "a drop must never be taken as a move";
}

TEST_F(DialogTest, files_dropped_anywhere_reach_the_handler_as_local_paths_in_bytes) {
    struct Row {
        const char* pszCase;
        int nTarget; // 0: the background
        QByteArray uriList;
        std::vector<std::string> expected;
    };
    // Percent codes become raw bytes, so %FF%FE%95%5C gives four bytes with no check for UTF-8. An
    // empty host, "localhost" and the short form "file:/three" all count as local, "otherhost"
    // does not. Lines that start with # are comments in a URI list. A decoded %00 would end the
    // path early, turning "/tmp/a%00b" into "/tmp/a", so that URL is dropped whole while its
    // neighbour is kept.
    const Row rows[] = {
        {"on the edit field", IDC_EDIT, "file:///tmp/a%20b.txt\r\n", {"/tmp/a b.txt"}},
        {"on an editable list", IDC_EDITABLE, "file:///tmp/x\r\n", {"/tmp/x"}},
        {"on the background, several",
         0,
         "file:///one\r\nfile://localhost/two/\r\n",
         {"/one", "/two/"}},
        {"a name that is not UTF-8",
         IDC_EDIT,
         "file:///m/%FF%FE%95%5C\r\n",
         {"/m/\xff\xfe\x95\x5c"}},
        {"comments and other URLs left out",
         IDC_PUSH,
         "# from a browser\r\nhttps://example.org/f\r\nfile://otherhost/x\r\nfile:/three\r\n",
         {"/three"}},
        {"a URL whose path holds a NUL left out",
         0,
         "file:///tmp/a%00b\r\nfile:///tmp/c\r\n",
         {"/tmp/c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        CTestDlg dlg;
        RunModal(dlg, [&](QWidget* pWindow) {
            // Starts as the opposite of what is expected, so the check passes only if Drop has set
            // it.
            bool bAccepted = false;
            Drop(row.nTarget != 0 ? ControlOf(dlg, row.nTarget) : pWindow, row.uriList, &bAccepted);
            EXPECT_TRUE(bAccepted);
            // The drag also carries the list as plain text, which a text field would insert by
            // itself. Both fields staying empty shows that the drop went to the handler instead.
            EXPECT_EQ(qobject_cast<QLineEdit*>(ControlOf(dlg, IDC_EDIT))->text(), "");
            EXPECT_EQ(qobject_cast<QComboBox*>(ControlOf(dlg, IDC_EDITABLE))->currentText(), "");
        });
        EXPECT_EQ(dlg.m_drops, row.expected);
    }
}

TEST_F(DialogTest, drops_are_refused_without_accepting_files_or_without_a_local_file) {
    struct Row {
        const char* pszCase;
        bool bAcceptFiles;
        QByteArray uriList;
    };
    // The first row has a usable file but a window that does not accept files. The other two
    // accept files but hold no usable one, and are refused outright, not accepted with an empty
    // list.
    const Row rows[] = {{"not accepting files", false, "file:///tmp/a\r\n"},
                        {"only a web address", true, "https://example.org/a\r\n"},
                        {"only a path with a NUL", true, "file:///tmp/x%00/y\r\n"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        CTestDlg dlg;
        // Has to come before RunModal, since OnInitDialog passes it to DragAcceptFiles.
        dlg.m_bAcceptFiles = row.bAcceptFiles;
        RunModal(dlg, [&](QWidget* pWindow) {
            bool bAccepted = true;
            Drop(pWindow, row.uriList, &bAccepted);
            EXPECT_FALSE(bAccepted);
        });
        EXPECT_TRUE(dlg.m_drops.empty());
    }
}

TEST_F(DialogTest, the_template_font_finds_a_japanese_face_and_statics_show_access_keys) {
    RunModal(m_dlg, [&](QWidget* pWindow) {
        // Without the stand-ins fontconfig would give a Latin face, and every
        // Japanese text would be boxes.
        EXPECT_EQ(QFontInfo(pWindow->font()).family(), "IPAPGothic");
        // QFontInfo describes the font actually in use, where QFont would only repeat what was
        // asked for. The size is the 9 of the template.
        EXPECT_EQ(QFontInfo(pWindow->font()).pointSize(), 9);
        // In "A&&B&c" the double && stands for one ampersand and the single & marks the access key
        // c, which leaves "A&Bc". With SS_NOPREFIX the text is shown as written.
        EXPECT_EQ(qobject_cast<QLabel*>(ControlOf(m_dlg, IDC_PREFIXED))->text(), "A&Bc");
        EXPECT_EQ(qobject_cast<QLabel*>(ControlOf(m_dlg, IDC_NOPREFIX))->text(), "A&&B&c");
        CString strText;
        // The window text stays as the template gave it, marks included, although the label shows
        // the shorter form.
        m_dlg.GetDlgItem(IDC_PREFIXED)->GetWindowTextA(strText);
        EXPECT_EQ(strText.Str(), "A&&B&c");
    });
}

} // namespace
