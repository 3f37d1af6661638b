// Run in the sandbox of tests/e2e/actions_desktop_shell.sh: the actions reach
// the real xdg-open (with a recording handler) and, when the test starts one, a
// stand-in file manager on the private session bus.

#include "actions/ExecuteAction.h"
#include "platform/desktop/Shell.h"
#include "platform/system/text/FileUri.h"
#include "platform/window/WidgetHandle.h"
#include "support/DeepTree.h"
#include "support/TempTree.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kFileManager = QStringLiteral("org.freedesktop.FileManager1");

std::string RecordsFolder() {
    const char* pszRecords = std::getenv("VELBRINA_RECORDS");
    return pszRecords ? pszRecords : "";
}

// The name of a finished record whose name starts with strPrefix, or empty.
std::string FindRecord(const std::string& strPrefix) {
    std::string strFound;
    if (DIR* dir = opendir(RecordsFolder().c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string strName = entry->d_name;
            if (strName.rfind(strPrefix, 0) == 0 && strName.find(".tmp") == std::string::npos)
                strFound = strName;
        }
        closedir(dir);
    }
    return strFound;
}

// Waits (at most 10 s, the event loop running) for a record, takes it and
// returns its content.
std::string TakeRecord(const std::string& strPrefix) {
    std::string strName;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(strName = FindRecord(strPrefix)).empty(); }, 10000))
        << "no " << strPrefix << " record";
    if (strName.empty())
        return {};
    const std::string strPath = RecordsFolder() + "/" + strName;
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::remove(strPath.c_str());
    return content.str();
}

// A recorder's call: its working folder, then its arguments.
std::vector<std::string> TakeOpenRecord() {
    std::vector<std::string> fields;
    std::string strContent = TakeRecord("open-");
    std::size_t nStart = 0;
    for (std::size_t nZero; (nZero = strContent.find('\0', nStart)) != std::string::npos;
         nStart = nZero + 1)
        fields.push_back(strContent.substr(nStart, nZero - nStart));
    return fields;
}

bool FileManagerOnBus() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kFileManager);
}

// The stand-in file manager, for as long as this lives.
class CStandInFileManager {
  public:
    explicit CStandInFileManager(bool bSilent = false) {
        QStringList args{QString::fromLocal8Bit(std::getenv("VELBRINA_STANDIN")),
                         QString::fromStdString(RecordsFolder())};
        if (bSilent)
            args << QStringLiteral("--silent");
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        EXPECT_TRUE(QTest::qWaitFor(FileManagerOnBus, 10000)) << "the stand-in did not come up";
    }
    ~CStandInFileManager() {
        m_process.terminate();
        m_process.waitForFinished(10000);
        EXPECT_TRUE(QTest::qWaitFor([] { return !FileManagerOnBus(); }, 10000));
    }

  private:
    QProcess m_process;
};

class desktop_shell_test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(RecordsFolder().empty()) << "run me from actions_desktop_shell.sh";
    }

    // Answers the confirmation with Yes once it is up.
    void Run(const std::string& strPath, int nAction, bool bAnswerYes = false) {
        if (bAnswerYes)
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Yes)->click();
            });
        ExecuteAction(m_handle.Handle(), CString(strPath), nAction);
    }

    QApplication& m_app = TestApplication();
    QWidget m_window;
    CWidgetHandle m_handle{&m_window, [](UINT, WPARAM, LPARAM) {}};
    CTempTree m_tree;
};

// Whether xdg-open can tell the file's type here. The mimetype of
// libfile-mimeinfo-perl, which xdg-open asks where it is installed, stops on a
// name that is not text in the locale's code set, so such a file opens nothing
// on those desktops, whatever program asks for it.
bool DesktopKnowsTypeOf(const std::string& strPath) {
    // The path goes as bytes: a QString would not carry a name that is not UTF-8.
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        execlp("xdg-mime", "xdg-mime", "query", "filetype", strPath.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string strType;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        strType.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return strType.find('/') != std::string::npos;
}

TEST_F(desktop_shell_test, open_hands_exactly_the_path_to_the_types_program) {
    for (const char* pszName : {"plain.txt", "with  spaces.txt", "-leading dash.txt",
                                "quote'\"$(touch x);`y`.txt", "\xFF\xFE not utf-8.txt"}) {
        SCOPED_TRACE(pszName);
        m_tree.File(pszName, "some text\n");
        if (!DesktopKnowsTypeOf(m_tree.Path(pszName))) {
            std::cout << "xdg-open of this desktop cannot type \"" << pszName << "\"; not opened\n";
            continue;
        }
        Run(m_tree.Path(pszName), ACTION_OPEN_FILE);
        std::vector<std::string> call = TakeOpenRecord();
        ASSERT_EQ(call.size(), 2u) << "one argument, the path";
        EXPECT_EQ(call[1], m_tree.Path(pszName));
    }
    EXPECT_FALSE(std::ifstream(m_tree.Path("x")).good());
}

TEST_F(desktop_shell_test, open_folder_hands_the_folder_with_its_separator) {
    m_tree.File("music/a b/c.txt");
    Run(m_tree.Path("music/a b/c.txt"), ACTION_OPEN_FOLDER);
    std::vector<std::string> call = TakeOpenRecord();
    ASSERT_EQ(call.size(), 2u);
    EXPECT_EQ(call[1], m_tree.Path("music/a b/"));
}

TEST_F(desktop_shell_test, file_manager_is_asked_to_explore_and_show_properties) {
    CStandInFileManager fileManager;
    m_tree.File("music/a b/c\xFF.txt");
    Run(m_tree.Path("music/a b/c\xFF.txt"), ACTION_EXPLORE_FOLDER);
    EXPECT_EQ(TakeRecord("ShowFolders-"),
              FileUriFromPath(m_tree.Path("music/a b/")) + "\nstartup:\n");
    Run(m_tree.Path("music/a b/c\xFF.txt"), ACTION_PROPERTIES);
    EXPECT_EQ(TakeRecord("ShowItemProperties-"),
              FileUriFromPath(m_tree.Path("music/a b/c\xFF.txt")) + "\nstartup:\n");
}

TEST_F(desktop_shell_test, without_a_file_manager_the_fallbacks_show_the_item) {
    ASSERT_FALSE(FileManagerOnBus());
    m_tree.File("music/c.txt");
    Run(m_tree.Path("music/c.txt"), ACTION_EXPLORE_FOLDER);
    std::vector<std::string> call = TakeOpenRecord();
    ASSERT_EQ(call.size(), 2u);
    EXPECT_EQ(call[1], m_tree.Path("music/"));

    Run(m_tree.Path("music/c.txt"), ACTION_PROPERTIES);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window.findChild<QDialog*>() != nullptr; }, 10000))
        << "no properties window over the main window";
}

TEST_F(desktop_shell_test, a_file_manager_that_never_answers_gets_the_fallback_after_its_timeout) {
    CStandInFileManager fileManager(true);
    m_tree.File("music/c.txt");
    Run(m_tree.Path("music/c.txt"), ACTION_EXPLORE_FOLDER);
    EXPECT_FALSE(TakeRecord("ShowFolders-").empty());
    std::vector<std::string> call = TakeOpenRecord();
    ASSERT_EQ(call.size(), 2u);
    EXPECT_EQ(call[1], m_tree.Path("music/"));
}

TEST_F(desktop_shell_test, confirmed_executable_starts_in_its_own_folder) {
    // A program the system runs is started directly...
    m_tree.File("bin dir/run me.sh",
                "#!/bin/sh\nprintf '%s\\0' \"$PWD\" \"$0\" > \"$VELBRINA_RECORDS/ran.tmp\"\n"
                "mv \"$VELBRINA_RECORDS/ran.tmp\" \"$VELBRINA_RECORDS/ran\"\n");
    ASSERT_EQ(chmod(m_tree.Path("bin dir/run me.sh").c_str(), 0755), 0);
    Run(m_tree.Path("bin dir/run me.sh"), ACTION_OPEN_FILE, true);
    EXPECT_EQ(TakeRecord("ran"),
              m_tree.Path("bin dir") + '\0' + m_tree.Path("bin dir/run me.sh") + '\0');

    // ...any other executable goes to its type's program, in its folder.
    m_tree.File("tools/setup.exe", "not really a program\n");
    Run(m_tree.Path("tools/setup.exe"), ACTION_OPEN_FILE, true);
    EXPECT_EQ(TakeOpenRecord(),
              (std::vector<std::string>{m_tree.Path("tools"), m_tree.Path("tools/setup.exe")}));
}

TEST_F(desktop_shell_test, a_path_that_names_nothing_starts_nothing) {
    const std::string strGone = m_tree.Path("gone.txt");
    for (const char* pszVerb : {"open", "explore", "properties"})
        EXPECT_FALSE(ShellExecuteA(m_handle.Handle(), pszVerb, strGone.c_str(), nullptr, nullptr,
                                   SW_SHOWNORMAL))
            << pszVerb;
    m_tree.File("here.txt");
    const std::string strHere = m_tree.Path("here.txt");
    EXPECT_FALSE(ShellExecuteA(m_handle.Handle(), "print", strHere.c_str(), nullptr, nullptr,
                               SW_SHOWNORMAL));
    EXPECT_FALSE(
        ShellExecuteA(m_handle.Handle(), "open", strHere.c_str(), "--x", nullptr, SW_SHOWNORMAL));
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info - 1;
    info.lpVerb = "properties";
    info.lpFile = strHere.c_str();
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_TRUE(m_window.findChildren<QDialog*>().isEmpty());
}

// The walk reaches paths over PATH_MAX; the programs that open a file cannot
// take them, so such a request fails as one for a missing file does.
TEST_F(desktop_shell_test, a_path_longer_than_the_system_takes_starts_nothing) {
    CDeepTree deep(m_tree.Root(), 30, 200);
    const std::string strFile = deep.Path(30) + "/f.mp3";
    for (const char* pszVerb : {"open", "explore", "properties"})
        EXPECT_FALSE(ShellExecuteA(m_handle.Handle(), pszVerb, strFile.c_str(), nullptr, nullptr,
                                   SW_SHOWNORMAL))
            << pszVerb;
    EXPECT_TRUE(m_window.findChildren<QDialog*>().isEmpty());
}

} // namespace
