// Run in the sandbox of tests/e2e/actions_desktop_shell.sh: the actions reach
// the real xdg-open (with a recording handler) and, when the test starts one, a
// stand-in file manager on the private session bus, from a window on a real X
// server, which a real click reaches.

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
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <set>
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

// A recorder's call: its working folder, then its arguments. The environment
// that told the opened program about its window goes to pstrEnvironment.
std::vector<std::string> TakeOpenRecord(std::string* pstrEnvironment = nullptr) {
    std::vector<std::string> fields;
    const std::string strName = [] {
        std::string strFound;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !(strFound = FindRecord("open-")).empty(); }, 10000))
            << "no open- record";
        return strFound;
    }();
    if (strName.empty())
        return fields;
    std::string strContent = TakeRecord(strName);
    std::string strEnvironment = TakeRecord("env-" + strName.substr(std::strlen("open-")));
    if (pstrEnvironment)
        *pstrEnvironment = strEnvironment;
    std::size_t nStart = 0;
    for (std::size_t nZero; (nZero = strContent.find('\0', nStart)) != std::string::npos;
         nStart = nZero + 1)
        fields.push_back(strContent.substr(nStart, nZero - nStart));
    return fields;
}

// A stand-in's record: the URIs, one a line, and the startup id apart.
struct FileManagerCall {
    std::string strUris;
    std::string strStartupId;
};
FileManagerCall TakeFileManagerCall(const std::string& strMethod) {
    const std::string strContent = TakeRecord(strMethod + "-");
    const std::size_t nStartup = strContent.rfind("startup:");
    if (nStartup == std::string::npos || strContent.back() != '\n')
        return {strContent, "(none)"};
    return {strContent.substr(0, nStartup),
            strContent.substr(nStartup + 8, strContent.size() - nStartup - 9)};
}

bool FileManagerOnBus() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kFileManager);
}

// The stand-in file manager, for as long as this lives.
class CStandInFileManager {
  public:
    // pszMode: "--silent" (answers nothing) or "--no-show-items" (refuses ShowItems).
    explicit CStandInFileManager(const char* pszMode = nullptr) {
        QStringList args{QString::fromLocal8Bit(std::getenv("VELBRINA_STANDIN")),
                         QString::fromStdString(RecordsFolder())};
        if (pszMode)
            args << QString::fromLatin1(pszMode);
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

// The window system's time of the release of a button that a widget got,
// which a click ends with.
class CReleaseTime : public QObject {
  public:
    std::optional<quint64> m_time;

  protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::MouseButtonRelease)
            m_time = static_cast<QMouseEvent*>(pEvent)->timestamp();
        return false;
    }
};

class desktop_shell_test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(RecordsFolder().empty()) << "run me from actions_desktop_shell.sh";
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String(Platform()));
        // What this process was started with belongs to its own window: a
        // program it starts must never be given it.
        setenv("DESKTOP_STARTUP_ID", "launcher-1-host-1_TIME1", 1);
        setenv("XDG_ACTIVATION_TOKEN", "token-of-our-own-window", 1);
    }
    void TearDown() override {
        unsetenv("DESKTOP_STARTUP_ID");
        unsetenv("XDG_ACTIVATION_TOKEN");
    }
    // The Qt platform that the script runs the test on.
    virtual const char* Platform() const { return "xcb"; }

    // Clicks the window as a user does, through the X server (xdotool), and
    // returns the X server's time of that click, which each startup id must
    // end in until the next input.
    std::string ClickWindow() {
        m_window.resize(200, 100);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        CReleaseTime release;
        m_window.installEventFilter(&release);
        const int nStatus =
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("--window"),
                               QString::number(m_window.winId()), QStringLiteral("20"),
                               QStringLiteral("20"), QStringLiteral("click"), QStringLiteral("1")});
        EXPECT_EQ(nStatus, 0) << "xdotool failed";
        EXPECT_TRUE(QTest::qWaitFor([&] { return release.m_time.has_value(); }, 10000))
            << "the click did not reach the window";
        m_window.removeEventFilter(&release);
        return "_TIME" + std::to_string(release.m_time.value_or(0));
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

bool EndsWith(const std::string& strText, const std::string& strEnd) {
    return strText.size() >= strEnd.size() &&
           strText.compare(strText.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}

// A startup id that lets the window a request opens come in front: its own
// for each request, ending in the time of the user's last click, and no
// "_TIME" before that, since the protocol's parsers take the first.
void ExpectStartupIdAfter(const std::string& strId, const std::string& strTime) {
    EXPECT_TRUE(EndsWith(strId, strTime)) << strId << " does not end in " << strTime;
    EXPECT_EQ(strId.find("_TIME"), strId.size() - strTime.size()) << strId;
}

TEST_F(desktop_shell_test, file_manager_shows_the_file_selected_and_its_properties) {
    CStandInFileManager fileManager;
    m_tree.File("music/a b/c\xFF.txt");
    const std::string strPath = m_tree.Path("music/a b/c\xFF.txt");
    const std::string strTime = ClickWindow();
    Run(strPath, ACTION_EXPLORE_FOLDER);
    const FileManagerCall items = TakeFileManagerCall("ShowItems");
    EXPECT_EQ(items.strUris, FileUriFromPath(strPath) + "\n");
    Run(strPath, ACTION_PROPERTIES);
    const FileManagerCall properties = TakeFileManagerCall("ShowItemProperties");
    EXPECT_EQ(properties.strUris, FileUriFromPath(strPath) + "\n");
    ExpectStartupIdAfter(items.strStartupId, strTime);
    ExpectStartupIdAfter(properties.strStartupId, strTime);
    EXPECT_NE(items.strStartupId, properties.strStartupId) << "one id for two requests";
    EXPECT_EQ(FindRecord("ShowFolders-"), "") << "the folder was asked for besides the file";

    // A folder itself is shown as a folder.
    const std::string strFolder = m_tree.Path("music/a b");
    EXPECT_TRUE(ShellExecuteA(m_handle.Handle(), "explore", strFolder.c_str(), nullptr, nullptr,
                              SW_SHOWNORMAL));
    const FileManagerCall folders = TakeFileManagerCall("ShowFolders");
    EXPECT_EQ(folders.strUris, FileUriFromPath(strFolder) + "\n");
    ExpectStartupIdAfter(folders.strStartupId, strTime);
}

TEST_F(desktop_shell_test, a_file_manager_that_cannot_select_the_file_shows_its_folder) {
    CStandInFileManager fileManager("--no-show-items");
    m_tree.File("music/a b/c.txt");
    const std::string strTime = ClickWindow();
    Run(m_tree.Path("music/a b/c.txt"), ACTION_EXPLORE_FOLDER);
    const FileManagerCall items = TakeFileManagerCall("ShowItems");
    EXPECT_EQ(items.strUris, FileUriFromPath(m_tree.Path("music/a b/c.txt")) + "\n");
    const FileManagerCall folders = TakeFileManagerCall("ShowFolders");
    EXPECT_EQ(folders.strUris, FileUriFromPath(m_tree.Path("music/a b/")) + "\n");
    // One request, which the user made once.
    EXPECT_EQ(folders.strStartupId, items.strStartupId);
    ExpectStartupIdAfter(folders.strStartupId, strTime);
}

// Every program started at a request learns its startup id, and none the
// startup id or activation token that this process was started with.
TEST_F(desktop_shell_test, started_programs_get_a_startup_id_and_never_ours) {
    ASSERT_FALSE(FileManagerOnBus());
    m_tree.File("music/c.txt", "some text\n");
    m_tree.File("bin/run.sh",
                "#!/bin/sh\nprintf 'DESKTOP_STARTUP_ID=%s\\nXDG_ACTIVATION_TOKEN=%s\\n' "
                "\"${DESKTOP_STARTUP_ID-(unset)}\" \"${XDG_ACTIVATION_TOKEN-(unset)}\" "
                "> \"$VELBRINA_RECORDS/ran.tmp\"\nmv \"$VELBRINA_RECORDS/ran.tmp\" "
                "\"$VELBRINA_RECORDS/ran\"\n");
    ASSERT_EQ(chmod(m_tree.Path("bin/run.sh").c_str(), 0755), 0);
    const std::string strTime = ClickWindow();
    std::set<std::string> ids;
    const auto expectStartup = [&](const char* pszWhat, const std::string& strEnvironment) {
        SCOPED_TRACE(pszWhat);
        const std::string strLine = "DESKTOP_STARTUP_ID=";
        ASSERT_EQ(strEnvironment.rfind(strLine, 0), 0u) << strEnvironment;
        const std::string strId =
            strEnvironment.substr(strLine.size(), strEnvironment.find('\n') - strLine.size());
        ExpectStartupIdAfter(strId, strTime);
        EXPECT_TRUE(ids.insert(strId).second) << "an id given twice: " << strId;
        EXPECT_NE(strEnvironment.find("\nXDG_ACTIVATION_TOKEN=(unset)\n"), std::string::npos)
            << strEnvironment;
    };
    std::string strEnvironment;
    Run(m_tree.Path("music/c.txt"), ACTION_OPEN_FILE);
    EXPECT_EQ(TakeOpenRecord(&strEnvironment).size(), 2u);
    expectStartup("xdg-open of the file", strEnvironment);
    // No file manager on the bus: xdg-open opens the folder.
    Run(m_tree.Path("music/c.txt"), ACTION_EXPLORE_FOLDER);
    EXPECT_EQ(TakeOpenRecord(&strEnvironment).size(), 2u);
    expectStartup("xdg-open of the folder", strEnvironment);
    Run(m_tree.Path("bin/run.sh"), ACTION_OPEN_FILE, true);
    expectStartup("the program confirmed", TakeRecord("ran"));
}

// Run by the script on a Wayland compositor of its own.
class desktop_shell_wayland_test : public desktop_shell_test {
  protected:
    const char* Platform() const override { return "wayland"; }
};

// Qt 6.4 asks activation tokens for its own windows only, so under Wayland a
// request has no id to carry: the file manager's call gets the empty one, a
// started program neither variable, and never one this process was started with.
TEST_F(desktop_shell_wayland_test, requests_carry_no_startup_id_and_never_ours) {
    m_tree.File("music/c.txt", "some text\n");
    const std::string strPath = m_tree.Path("music/c.txt");
    {
        CStandInFileManager fileManager;
        Run(strPath, ACTION_EXPLORE_FOLDER);
        EXPECT_EQ(TakeFileManagerCall("ShowItems").strStartupId, "");
        Run(strPath, ACTION_PROPERTIES);
        EXPECT_EQ(TakeFileManagerCall("ShowItemProperties").strStartupId, "");
    }
    std::string strEnvironment;
    Run(strPath, ACTION_OPEN_FILE);
    EXPECT_EQ(TakeOpenRecord(&strEnvironment).size(), 2u);
    EXPECT_EQ(strEnvironment, "DESKTOP_STARTUP_ID=(unset)\nXDG_ACTIVATION_TOKEN=(unset)\n");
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
    CStandInFileManager fileManager("--silent");
    m_tree.File("music/c.txt");
    Run(m_tree.Path("music/c.txt"), ACTION_EXPLORE_FOLDER);
    EXPECT_FALSE(TakeRecord("ShowItems-").empty());
    std::vector<std::string> call = TakeOpenRecord();
    ASSERT_EQ(call.size(), 2u);
    EXPECT_EQ(call[1], m_tree.Path("music/"));
    // A file manager that hangs is not asked again.
    EXPECT_EQ(FindRecord("ShowFolders-"), "");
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
