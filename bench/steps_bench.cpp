// What steps back and forward through the window's draws keep, on Qt's
// offscreen platform: the real window draws three files, then takes ROUNDS
// rounds of a thousand steps (two back, two forward, and again), each through
// the window's own commands, as its keys and its menu give them. After each
// round it prints the process's resident memory and the heap in use; a step
// that kept anything would make them climb round after round.
//
// Usage: steps_bench [ROUNDS]
#include "platform/system/files/Profile.h"
#include "platform/system/messages/WindowHandle.h"
#include "platform/window/WidgetHandle.h"
#include "platform/window/WinApp.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "ui/DrawDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

CWinApp g_app;

QWidget* Control(const CWnd& dlg, int nId) {
    return WidgetFromHandle(dlg.GetDlgItem(nId)->GetSafeHwnd());
}

// The resident memory of the process, in KiB, from /proc.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine)) {
        if (strLine.rfind("VmRSS:", 0) == 0)
            return std::atol(strLine.c_str() + 6);
    }
    return -1;
}

// Lets the window handle what is queued: the posted commands, the repaints.
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    const int nRounds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (nRounds < 1) {
        std::fprintf(stderr, "usage: steps_bench [ROUNDS]\n");
        return 2;
    }
    QTemporaryDir work;
    setenv("XDG_RUNTIME_DIR", qPrintable(work.path()), 1);
    setenv("XDG_STATE_HOME", qPrintable(work.path() + "/state"), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    AfxSetResourceHandle(ProgramResources());

    const std::string strTree = work.path().toStdString();
    for (const char* pszFolder : {"one", "two", "three"}) {
        QDir().mkpath(QString::fromStdString(strTree + "/" + pszFolder));
        std::ofstream(strTree + "/" + pszFolder + "/a.txt") << pszFolder << "\n";
    }
    const std::string strProfile = strTree + "/velbrina.ini";
    g_app.m_pszProfileName = strdup(strProfile.c_str());
    WritePrivateProfileStringA("WindowData", "WildCard", "*.txt", strProfile.c_str());

    int nFailed = 0;
    CDrawDlg dlg;
    g_app.m_pMainWnd = &dlg;
    QTimer::singleShot(0, [&] {
        auto* pDraw = qobject_cast<QAbstractButton*>(Control(dlg, IDC_DRAW));
        auto* pResult = qobject_cast<QLineEdit*>(Control(dlg, IDC_RESULT));
        for (const char* pszFolder : {"one", "two", "three"}) {
            const std::string strFolder = strTree + "/" + pszFolder;
            dlg.GetDlgItem(IDC_FOLDER)->SetWindowTextA(strFolder.c_str());
            pDraw->click();
            const QString drawn = QString::fromStdString(strFolder + "/a.txt");
            for (int i = 0; i < 10000 && pResult->text() != drawn; ++i)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            nFailed += pResult->text() != drawn;
        }
        const UINT kSteps[] = {ID_DRAW_PREVIOUS, ID_DRAW_PREVIOUS, ID_DRAW_NEXT, ID_DRAW_NEXT};
        // Round 0 is not counted: the first texts, the caches.
        for (int nRound = 0; nRound <= nRounds; ++nRound) {
            for (int i = 0; i < 1000; ++i) {
                PostMessageA(dlg.GetSafeHwnd(), WM_COMMAND,
                             MAKEWPARAM(static_cast<WORD>(kSteps[i % 4]), ACCELERATOR_COMMAND), 0);
                if (i % 4 == 3)
                    Settle();
            }
            Settle();
            if (nRound > 0)
                std::printf("after %5d steps: resident %6ld KiB, heap in use %8zu bytes\n",
                            nRound * 1000, ResidentKiB(), mallinfo2().uordblks);
        }
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    g_app.m_pMainWnd = nullptr;
    if (nFailed != 0) {
        std::fprintf(stderr, "steps_bench: %d draws never came\n", nFailed);
        return 1;
    }
    return 0;
}
