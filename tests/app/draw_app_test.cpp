// The application's start-up: the settings file beside the executable,
// whatever the current folder; the main window made the application's main
// window and run modally; FALSE once it has closed.

#include "app/DrawApp.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "support/DialogDriver.h"
#include "support/SeenMessageBox.h"
#include "support/TempTree.h"
#include "ui/DrawDlg.h"

#include <QProcess>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// Set in the environment of the copy that the test below starts.
constexpr char kCopySwitch[] = "VELBRINA_TEST_START_UP_COPY";

// The start-up in that copy, which lies in a folder of its own, so that the
// settings it writes land there.
class StartUpOfTheCopy : public ::testing::Test {
    void TestBody() override;
};

// Registered only in the copy: a run of this program's own tests never starts a window here.
const bool g_bInCopy =
    std::getenv(kCopySwitch) &&
    (::testing::RegisterTest("draw_app_test", "start_up_of_the_copy", nullptr, nullptr, __FILE__,
                             __LINE__, []() -> ::testing::Test* { return new StartUpOfTheCopy; }),
     true);

void StartUpOfTheCopy::TestBody() {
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kCopySwitch, "1");
    copy.setProcessEnvironment(environment);
    copy.setWorkingDirectory(QString::fromStdString(tree.Path("elsewhere")));
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QString::fromStdString(strCopy),
               {"--gtest_filter=draw_app_test.start_up_of_the_copy"});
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

// Without a settings file name the start-up keeps none, so these run in the
// test's own process and write nothing.
class DrawAppFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApplication();
        AfxSetResourceHandle(ProgramResources());
        ASSERT_EQ(g_app.m_pszProfileName, nullptr);
        m_strStartedIn = std::filesystem::current_path();
        std::filesystem::current_path(m_tree.Root());
    }
    void TearDown() override {
        std::filesystem::current_path(m_strStartedIn);
        g_app.m_bFolderArgument = false;
        g_app.m_strFolderArgument = CString();
        g_app.m_bDrawArgument = false;
    }

    // Runs the start-up with that FOLDER; the folder field's text once the
    // main window is up.
    std::string FieldAfterStartUp(const std::string& strFolder) {
        g_app.m_bFolderArgument = true;
        g_app.m_strFolderArgument = strFolder;
        EXPECT_EQ(g_app.InitInstance(), FALSE);
        return m_strField;
    }
    // Queued before the start-up, or from inside a box that it shows.
    void ReadFieldThenClose() {
        QTimer::singleShot(0, [this] {
            auto* pMain = dynamic_cast<CDrawDlg*>(AfxGetThread()->GetMainWnd());
            if (pMain == nullptr) {
                // A box before the window: closed, so that the start-up goes on
                // and the test ends with what the field then shows.
                ADD_FAILURE() << "a box opened before the main window";
                if (QWidget* pBox = QApplication::activeModalWidget())
                    pBox->close();
                ReadFieldThenClose();
                return;
            }
            CString strText;
            pMain->GetDlgItem(IDC_FOLDER)->GetWindowTextA(strText);
            m_strField = strText.Str();
            QTest::keyClick(WindowOf(*pMain), Qt::Key_Escape);
        });
    }

    CTempTree m_tree;
    std::filesystem::path m_strStartedIn;
    std::string m_strField = "(no window)";
};

TEST_F(DrawAppFolderTest, a_folder_argument_lands_in_the_field_as_an_absolute_path) {
    m_tree.File("music/live/a.mp3");
    m_tree.File("notes.txt");
    const std::string root = m_tree.Root();
    const struct {
        const char* pszGiven;
        std::string strShown;
    } rows[] = {
        {"music/live", root + "/music/live"},
        {"./music/./live/", root + "/music/live"},
        {".", root},
        {"music/live/..", root + "/music"},
        // A file stands for its folder, as a dropped one does.
        {"music/live/a.mp3", root + "/music/live"},
        {"notes.txt", root},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszGiven);
        ReadFieldThenClose();
        EXPECT_EQ(FieldAfterStartUp(row.pszGiven), row.strShown);
    }
    ReadFieldThenClose();
    EXPECT_EQ(FieldAfterStartUp(root + "/music"), root + "/music");
}

TEST_F(DrawAppFolderTest, a_folder_argument_that_names_nothing_is_said_then_the_window_opens) {
    for (const char* pszGiven : {"missing", "missing/a.mp3", ""}) {
        SCOPED_TRACE(pszGiven);
        SeenBox seen;
        AnswerNextBox(seen, [this](QMessageBox* box) {
            ReadFieldThenClose();
            box->accept();
        });
        EXPECT_EQ(FieldAfterStartUp(pszGiven), "");
        EXPECT_TRUE(seen.bShown);
        EXPECT_EQ(seen.strText.toStdString(),
                  std::string("フォルダが見つかりません。\n") + pszGiven);
        EXPECT_EQ(seen.parent, nullptr);
    }
}

// --draw draws once the window is open, from the FOLDER given or else the
// stored one; a FOLDER that names nothing is said and nothing is drawn, since
// the user asked for another folder than the one then shown.
TEST_F(DrawAppFolderTest, draw_argument_draws_once_the_window_is_open) {
    m_tree.File("music/song.txt");
    const struct {
        const char* pszGiven; // null: no FOLDER
        std::string strResult;
        bool bSaid;
    } rows[] = {
        {"music", m_tree.Path("music/song.txt"), false},
        // A file stands for its folder.
        {"music/song.txt", m_tree.Path("music/song.txt"), false},
        {"missing", "", true},
        // Without a settings file the stored folder is empty: the draw asks
        // for one, as a click does, and draws nothing.
        {nullptr, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszGiven ? row.pszGiven : "(none)");
        std::string strResult = "(no window)";
        std::string strStatus;
        const auto readThenClose = [&] {
            QTimer::singleShot(0, [&] {
                auto* pMain = dynamic_cast<CDrawDlg*>(AfxGetThread()->GetMainWnd());
                ASSERT_NE(pMain, nullptr);
                // The window is up: its draw, posted as it opened, runs now,
                // and a search's notice comes when the search ends.
                QCoreApplication::sendPostedEvents();
                CString strText;
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        pMain->GetDlgItem(IDC_STATUS)->GetWindowTextA(strText);
                        return strText.Str() != "検索中...";
                    },
                    10000));
                strStatus = strText.Str();
                pMain->GetDlgItem(IDC_RESULT)->GetWindowTextA(strText);
                strResult = strText.Str();
                QTest::keyClick(WindowOf(*pMain), Qt::Key_Escape);
            });
        };
        SeenBox seen;
        if (row.bSaid) {
            AnswerNextBox(seen, [&](QMessageBox* box) {
                readThenClose();
                box->accept();
            });
        } else {
            readThenClose();
        }
        g_app.m_bDrawArgument = true;
        g_app.m_bFolderArgument = row.pszGiven != nullptr;
        g_app.m_strFolderArgument = row.pszGiven ? row.pszGiven : "";
        EXPECT_EQ(g_app.InitInstance(), FALSE);
        EXPECT_EQ(seen.bShown, row.bSaid);
        EXPECT_EQ(strResult, row.strResult);
        if (row.strResult.empty()) {
            EXPECT_EQ(strStatus, row.bSaid ? "" : "対象フォルダを指定してください。");
        }
    }
}

} // namespace
