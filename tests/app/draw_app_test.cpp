// The application's start-up: the settings file beside the executable,
// whatever the current folder; the main window made the application's main
// window and run modally; FALSE once it has closed.

#include "app/DrawApp.h"
#include "res/ProgramResources.h"
#include "support/DialogDriver.h"
#include "support/TempTree.h"
#include "ui/DrawDlg.h"

#include <QProcess>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// Runs only in the copy that the test below starts, which lies in a folder of
// its own, so that the settings it writes land there.
TEST(draw_app_test, DISABLED_start_up_of_the_copy) {
    TestApplication();
    AfxSetResourceHandle(ProgramResources());
    g_app.m_pszProfileName = strdup("default.ini");
    const std::string strExe = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string strExpected = strExe.substr(0, strExe.rfind('/') + 1) + "velbrina.ini";

    bool bSawWindow = false;
    QTimer::singleShot(0, [&] {
        auto* pMain = dynamic_cast<CDrawDlg*>(AfxGetThread()->GetMainWnd());
        ASSERT_NE(pMain, nullptr);
        ASSERT_NE(WindowOf(*pMain), nullptr);
        bSawWindow = WindowOf(*pMain)->isVisible();
        EXPECT_STREQ(AfxGetApp()->m_pszProfileName, strExpected.c_str());
        QTest::keyClick(WindowOf(*pMain), Qt::Key_Escape);
    });
    EXPECT_EQ(g_app.InitInstance(), FALSE);
    EXPECT_TRUE(bSawWindow);
    EXPECT_EQ(AfxGetThread()->GetMainWnd(), nullptr);
}

TEST(draw_app_test, the_settings_live_beside_the_executable_whatever_the_current_folder) {
    TestApplication();
    CTempTree tree;
    tree.Folder("bin");
    tree.Folder("elsewhere");
    const std::string strCopy = tree.Path("bin/draw_app_test");
    std::filesystem::copy_file("/proc/self/exe", strCopy);

    QProcess copy;
    copy.setWorkingDirectory(QString::fromStdString(tree.Path("elsewhere")));
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QString::fromStdString(strCopy),
               {"--gtest_also_run_disabled_tests", "--gtest_filter=draw_app_test.DISABLED_*"});
    ASSERT_TRUE(copy.waitForFinished(60000));
    EXPECT_EQ(copy.exitCode(), 0) << copy.readAll().toStdString();

    std::ifstream in(tree.Path("bin/velbrina.ini"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(
        text.str(),
        "[WindowData]\nObjectPath=\nSearchSubFolder=0\nWildCard=*\nFileAction=0\nAutoAction=0\n");
    EXPECT_FALSE(std::filesystem::exists(tree.Path("elsewhere/velbrina.ini")));
    EXPECT_FALSE(std::filesystem::exists(tree.Path("elsewhere/default.ini")));
}

} // namespace
