#pragma once
// The main window under test: the real CDrawDlg on the program's resources, its
// settings in a temporary file, run inside its own DoModal, and driven with
// real clicks and drops on its controls.

#include "engine/SearchJob.h"
#include "platform/system/files/Profile.h"
#include "platform/system/text/Translation.h"
#include "platform/window/WinApp.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "support/DialogDriver.h"
#include "support/TempTree.h"
#include "ui/DrawDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

inline constexpr char kDrawCaption[] = "ファイルを引く";
inline constexpr char kStopCaption[] = "検索を中止";
inline constexpr char kSearchingText[] = "検索中...";

// The window with its members in reach of the tests.
class CDrawDlgProbe : public CDrawDlg {
  public:
    using CDrawDlg::m_draw;
    using CDrawDlg::m_options;

    // When each timer tick reached the window, by the steady clock.
    std::vector<std::chrono::steady_clock::time_point> m_ticks;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER)
            m_ticks.push_back(std::chrono::steady_clock::now());
        return CDrawDlg::WindowProc(message, wParam, lParam);
    }
};

// The one application object of a test process; its settings file is the
// fixture's.
inline CWinApp& TestApp() {
    static CWinApp app;
    return app;
}

class DrawWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApplication();
        AfxSetResourceHandle(ProgramResources());
        m_strProfile = m_settings.Path("velbrina.ini");
        std::free(TestApp().m_pszProfileName);
        TestApp().m_pszProfileName = strdup(m_strProfile.c_str());
        // The history of no-repeat draws goes to a state folder of the test's.
        ASSERT_EQ(setenv("XDG_STATE_HOME", m_state.Root().c_str(), 1), 0);
    }
    void TearDown() override {
        unsetenv("XDG_STATE_HOME");
        TestApp().m_pMainWnd = nullptr;
        std::free(TestApp().m_pszProfileName);
        TestApp().m_pszProfileName = nullptr;
    }

    // One of the five settings that the window reads when it opens.
    void Setting(const char* key, const std::string& value) {
        WritePrivateProfileStringA("WindowData", key, value.c_str(), m_strProfile.c_str());
    }
    // One of the options, which the window reads when it opens too.
    void Option(const char* key, const std::string& value) {
        WritePrivateProfileStringA("Options", key, value.c_str(), m_strProfile.c_str());
    }
    std::string Stored(const char* key) {
        return GetPrivateProfileStringA("WindowData", key, "(none)", m_strProfile.c_str());
    }

    // Runs the window as the program does, as the application's main window,
    // with the steps inside its modal run. The steps may stop at a failed
    // ASSERT; the window closes all the same.
    void Run(CDrawDlgProbe& dlg, const std::function<void()>& steps) {
        TestApp().m_pMainWnd = &dlg;
        RunModal(dlg, [&](QWidget*) { steps(); });
        TestApp().m_pMainWnd = nullptr;
    }

    static std::string Text(const CWnd& dlg, int nId) {
        CString strText;
        dlg.GetDlgItem(nId)->GetWindowTextA(strText);
        return strText.Str();
    }
    static bool Enabled(const CWnd& dlg, int nId) { return ControlOf(dlg, nId)->isEnabled(); }
    static bool Checked(const CWnd& dlg, int nId) { return dlg.IsDlgButtonChecked(nId) != 0; }
    static void SetText(const CWnd& dlg, int nId, const std::string& strText) {
        dlg.GetDlgItem(nId)->SetWindowTextA(strText.c_str());
    }

    // A click of the mouse, as the user gives it: a disabled control takes none.
    static void Click(const CWnd& dlg, int nId) {
        QTest::mouseClick(ControlOf(dlg, nId), Qt::LeftButton);
    }

    // Lets the queued messages run until no search runs and the completion has
    // been shown.
    static bool WaitForIdle(CDrawDlgProbe& dlg) {
        return QTest::qWaitFor(
            [&] {
                return !dlg.m_draw.IsRunning() &&
                       Text(dlg, IDC_DRAW) == TranslateText(kDrawCaption);
            },
            10000);
    }

    // A draw by the draw button, waited for.
    static void Draw(CDrawDlgProbe& dlg) {
        Click(dlg, IDC_DRAW);
        EXPECT_TRUE(WaitForIdle(dlg)) << "the draw never completed";
    }

    // Runs the steps on the next modal window once it is open; whatever the
    // steps leave open is then cancelled, so a failed step cannot hang the run.
    static void AnswerModal(QObject* pGuard, const std::function<void(QDialog*)>& steps) {
        WhenModalOpens(pGuard, [steps](QWidget* pModal) {
            auto* pDialog = qobject_cast<QDialog*>(pModal);
            steps(pDialog);
            if (pDialog != nullptr && pDialog->isVisible())
                pDialog->reject();
        });
    }

    // Files dropped on a widget of the window as a file manager drops them: the
    // URIs as text/uri-list, and as plain text too. False when the drop was
    // refused.
    static bool Drop(QWidget* pTarget, const std::vector<std::string>& paths) {
        QByteArray uriList;
        for (const std::string& path : paths)
            uriList += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
        return SendUriDrop(pTarget, uriList, Qt::CopyAction).has_value();
    }

    CTempTree m_settings;
    CTempTree m_state;
    CTempTree m_tree;
    std::string m_strProfile;
};
