// The actions with the real confirmation box, executable test and folder rule,
// and with shell requests and clipboard transfers recorded by the test.

#include "actions/ClipboardTransfers.h"
#include "actions/ExecuteAction.h"
#include "platform/desktop/Shell.h"
#include "platform/window/WidgetHandle.h"
#include "support/CodePage.h"
#include "support/SeenMessageBox.h"
#include "support/TempTree.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

// Stands in for the shell and the clipboard: the four functions below take the place of the real
// ones at link time, and each appends one Request to g_requests instead of acting. The fixture
// empties that list before each test, arms an answer for a confirmation box and calls
// ExecuteAction on its own window. The tests then compare the recorded calls, and what the box
// showed, with the expected values. Because the recorders report success, the tests see what an
// action asks for, not what the desktop makes of it.
struct Request {
    std::string strCall; // ShellExecuteA, ShellExecuteExA, CopyText, PutFiles
    HWND hwnd = nullptr;
    std::string strVerb, strFile;
    // Optional so that a null argument stays distinct from an empty string; the tests check for
    // null itself.
    std::optional<std::string> parameters, directory;
    int nShow = 0;
    // Mask and size are filled only by ShellExecuteExA and the effect only by PutFiles; in other
    // records they stay 0.
    DWORD dwMask = 0, dwSize = 0, dwEffect = 0;
    std::vector<std::string> files;
};

// Kept in call order, so a test can tell several actions apart by index. A test that loops over
// rows must clear it for each row, since SetUp runs once per test.
std::vector<Request> g_requests;

// Building a std::string from a null pointer is undefined, so null is turned into nullopt first.
std::optional<std::string> Optional(const char* psz) {
    return psz ? std::optional<std::string>(psz) : std::nullopt;
}

} // namespace

// Defined outside the unnamed namespace: it needs external linkage for the calls in the action
// code to reach it. The verb and the file go straight into std::string, so both must be non-null
// here, while parameters and directory may be null.
BOOL ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile, const char* lpParameters,
                   const char* lpDirectory, int nShowCmd) {
    Request request;
    request.strCall = "ShellExecuteA";
    request.hwnd = hwnd;
    request.strVerb = lpOperation;
    request.strFile = lpFile;
    request.parameters = Optional(lpParameters);
    request.directory = Optional(lpDirectory);
    request.nShow = nShowCmd;
    g_requests.push_back(request);
    return TRUE;
}

// Copies the strings out during the call, so the record does not depend on the caller's structure
// afterwards.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pInfo) {
    Request request;
    request.strCall = "ShellExecuteExA";
    request.dwSize = pInfo->cbSize;
    request.dwMask = pInfo->fMask;
    request.hwnd = pInfo->hwnd;
    request.strVerb = pInfo->lpVerb;
    request.strFile = pInfo->lpFile;
    request.parameters = Optional(pInfo->lpParameters);
    request.directory = Optional(pInfo->lpDirectory);
    request.nShow = pInfo->nShow;
    g_requests.push_back(request);
    return TRUE;
}

// The copied text is stored in strFile, where the properties and clipboard test looks for it.
bool CopyTextToClipboard(HWND owner, const char* text) {
    Request request;
    request.strCall = "CopyText";
    request.hwnd = owner;
    request.strFile = text;
    g_requests.push_back(request);
    return true;
}

// Takes each entry as its own string, so the record stays valid when the caller's array is gone.
void PutFilesOnClipboard(HWND owner, const CStringArray* files, DWORD dropEffect) {
    Request request;
    request.strCall = "PutFiles";
    request.hwnd = owner;
    request.dwEffect = dropEffect;
    for (int i = 0; i < files->GetSize(); ++i)
        request.files.push_back(files->GetAt(i).Str());
    g_requests.push_back(request);
}

namespace {

// Follows the path directly in the expected message; the leading line break puts the path on a
// line of its own.
const char kConfirmText[] = "\nは実行ファイルです。\n何かわからない実行ファイルを開くことは危険です"
                            "。\nそれでも開きますか？";

class execute_action_test : public ::testing::Test {
  protected:
    void SetUp() override { g_requests.clear(); }

    // Runs the action with the answer ready for a box it may show.
    SeenBox Run(const std::string& strPath, int nAction,
                QMessageBox::StandardButton answer = QMessageBox::No) {
        SeenBox seen;
        // Must be armed before ExecuteAction: a modal box holds that call until a button is
        // clicked. The answer has to be a button the box really has, as its pointer is used
        // unchecked.
        AnswerNextBox(seen, [answer](QMessageBox* box) { box->button(answer)->click(); });
        ExecuteAction(m_handle.Handle(), CString(strPath), nAction);
        // Lets a timer that found no box run out before the next call.
        QCoreApplication::processEvents();
        return seen;
    }

    // Members are built in this order: a QWidget needs the application to exist, and the handle
    // takes the window's address. Destruction runs backwards, so the handle goes before the
    // window.
    QApplication& m_app = TestApplication();
    QWidget m_window;
    CWidgetHandle m_handle{&m_window, [](UINT, WPARAM, LPARAM) {}};
};

// Covers both ways a file counts as executable: by extension, in either case, and by what the file
// itself holds. Only the last extension matters, so a.exe.txt opens at once, and so does a file
// merely named exe.
TEST_F(execute_action_test, executables_ask_first_and_other_files_open_at_once) {
    CTempTree tree;
    tree.File("run.sh", "#!/bin/sh\necho hi\n");
    tree.File("song.mp3", "ID3\x03 music");
    tree.File("plain", "echo hi\n");
    // All three get the execute bit, so the differing results show that the bit alone does not
    // bring up the question: run.sh asks, song.mp3 and plain do not.
    for (const char* pszName : {"run.sh", "song.mp3", "plain"})
        ASSERT_EQ(chmod(tree.Path(pszName).c_str(), 0755), 0);
    struct Row {
        std::string strPath;
        bool bAsks;
    } rows[] = {
        {"/tools/setup.exe", true},
        {"/links/x.lnk", true},
        {"/scripts/y.vbs", true},
        {"/a/B.BAT", true},
        {"/a/c.com", true},
        {"/a/d.pif", true},
        {"/a/e.scr", true},
        {"/apps/app.desktop", true},
        {tree.Path("run.sh"), true},
        {"/docs/a.exe.txt", false},
        {"/docs/a.txt", false},
        {"/docs/exe", false},
        {tree.Path("song.mp3"), false},
        {tree.Path("plain"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strPath);
        g_requests.clear();
        SeenBox seen = Run(row.strPath, ACTION_OPEN_FILE, QMessageBox::No);
        // Fatal on a mismatch, because the checks below differ by whether a box was shown.
        ASSERT_EQ(seen.bShown, row.bAsks);
        if (row.bAsks) {
            EXPECT_EQ(seen.parent, &m_window);
            EXPECT_EQ(seen.strText, QString::fromStdString(row.strPath + kConfirmText));
            EXPECT_EQ(seen.strTitle, QStringLiteral("実行ファイルを開く確認"));
            EXPECT_EQ(seen.icon, QMessageBox::Warning);
            EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(seen.defaultButton, QMessageBox::No);
            EXPECT_TRUE(g_requests.empty()) << "No must do nothing";
        } else {
            ASSERT_EQ(g_requests.size(), 1u);
            const Request& request = g_requests[0];
            EXPECT_EQ(request.strCall, "ShellExecuteA");
            EXPECT_EQ(request.hwnd, m_handle.Handle());
            EXPECT_EQ(request.strVerb, "open");
            EXPECT_EQ(request.strFile, row.strPath);
            EXPECT_EQ(request.parameters, std::nullopt);
            // No folder is passed for an ordinary file, unlike a confirmed executable.
            EXPECT_EQ(request.directory, std::nullopt);
            EXPECT_EQ(request.nShow, SW_SHOWNORMAL);
        }
    }
}

// The working folder is the path cut after its last separator: /tools/setup.exe gives /tools/.
// With no separator nothing is cut, so setup.exe is passed as its own folder.
TEST_F(execute_action_test, yes_opens_the_executable_in_its_own_folder) {
    struct Row {
        const char* pszPath;
        const char* pszFolder;
    } rows[] = {
        {"/tools/setup.exe", "/tools/"},
        {"/setup.exe", "/"},
        {"setup.exe", "setup.exe"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszPath);
        g_requests.clear();
        ASSERT_TRUE(Run(row.pszPath, ACTION_OPEN_FILE, QMessageBox::Yes).bShown);
        ASSERT_EQ(g_requests.size(), 1u);
        EXPECT_EQ(g_requests[0].strCall, "ShellExecuteA");
        EXPECT_EQ(g_requests[0].strVerb, "open");
        EXPECT_EQ(g_requests[0].strFile, row.pszPath);
        EXPECT_EQ(g_requests[0].parameters, std::nullopt);
        EXPECT_EQ(g_requests[0].directory, std::optional<std::string>(row.pszFolder));
        EXPECT_EQ(g_requests[0].nShow, SW_SHOWNORMAL);
    }
}

// Runs each path through both actions, which differ in verb and in file: for /Music/b/c.mid, open
// gets /Music/b/ and explore gets the full path. The code page 932 rows hold a character whose
// second byte, 0x5C, equals an ASCII backslash. A search by single bytes that took it for a
// separator would cut after it and return the whole first path instead of /Docs/.
TEST_F(execute_action_test, open_folder_cuts_after_the_last_separator_explore_names_the_file) {
    struct Row {
        const char* pszName;
        int nCodePage;
        std::string strPath;
        std::string strFolder;
    } rows[] = {
        {"file in the root", CP_UTF8, "/a.mp3", "/"},
        {"nested", CP_UTF8, "/Music/b/c.mid", "/Music/b/"},
        {"no separator", CP_UTF8, "a.mp3", "a.mp3"},
        {"UTF-8 names", CP_UTF8, "/\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF/\xE8\xA1\xA8",
         "/\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF/"},
        // データ表 in code page 932: the last character ends in the byte 0x5C.
        {"code page 932", 932, "/Docs/\x83\x66\x81\x5B\x83\x5E\x95\x5C", "/Docs/"},
        {"932 folder of double-byte names", 932, "/\x95\x5C/\x83\x66", "/\x95\x5C/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        // Set before Run, since the same bytes split into characters differently under another
        // code page.
        CCodePage codePage(row.nCodePage);
        for (int nAction : {ACTION_OPEN_FOLDER, ACTION_EXPLORE_FOLDER}) {
            g_requests.clear();
            EXPECT_FALSE(Run(row.strPath, nAction).bShown);
            ASSERT_EQ(g_requests.size(), 1u);
            EXPECT_EQ(g_requests[0].strCall, "ShellExecuteA");
            EXPECT_EQ(g_requests[0].strVerb, nAction == ACTION_OPEN_FOLDER ? "open" : "explore");
            // The file manager is shown the file, to open its folder with it selected.
            EXPECT_EQ(g_requests[0].strFile,
                      nAction == ACTION_OPEN_FOLDER ? row.strFolder : row.strPath);
            EXPECT_EQ(g_requests[0].hwnd, m_handle.Handle());
            EXPECT_EQ(g_requests[0].parameters, std::nullopt);
            EXPECT_EQ(g_requests[0].directory, std::nullopt);
            EXPECT_EQ(g_requests[0].nShow, SW_SHOWNORMAL);
        }
    }
}

// The path mixes a byte that is not valid UTF-8, a space and shell characters, so any conversion
// or quoting on the way would show up as a difference. It also ends in .exe: a question answered
// with the default No would leave fewer than four requests.
TEST_F(execute_action_test, properties_and_clipboard_actions_pass_the_path_unchanged) {
    const std::string strPath = "/m\xFF/a b;$(x).exe";
    Run(strPath, ACTION_PROPERTIES);
    Run(strPath, ACTION_COPY_PATH);
    Run(strPath, ACTION_COPY_FILE);
    Run(strPath, ACTION_CUT_FILE);
    ASSERT_EQ(g_requests.size(), 4u);

    const Request& properties = g_requests[0];
    EXPECT_EQ(properties.strCall, "ShellExecuteExA");
    EXPECT_EQ(properties.dwSize, sizeof(SHELLEXECUTEINFOA));
    EXPECT_EQ(properties.dwMask, 0x40Cu);
    EXPECT_EQ(properties.hwnd, m_handle.Handle());
    EXPECT_EQ(properties.strVerb, "properties");
    EXPECT_EQ(properties.strFile, strPath);
    EXPECT_EQ(properties.parameters, std::nullopt);
    EXPECT_EQ(properties.directory, std::nullopt);
    EXPECT_EQ(properties.nShow, SW_SHOWNORMAL);

    EXPECT_EQ(g_requests[1].strCall, "CopyText");
    EXPECT_EQ(g_requests[1].strFile, strPath);
    // Indexes follow the order of the calls above: 2 is the copy, with effect 1 (DROPEFFECT_COPY),
    // and 3 is the cut, with effect 2 (DROPEFFECT_MOVE).
    for (int i : {2, 3}) {
        EXPECT_EQ(g_requests[i].strCall, "PutFiles");
        EXPECT_EQ(g_requests[i].files, std::vector<std::string>{strPath});
        EXPECT_EQ(g_requests[i].dwEffect, i == 2 ? 1u : 2u);
    }
    for (const Request& request : g_requests)
        EXPECT_EQ(request.hwnd, m_handle.Handle());
}

// Uses an executable and the answer Yes, so an index wrongly taken for opening would both show a
// box and leave a request. The list is not cleared between indexes, as it must stay empty
// throughout.
TEST_F(execute_action_test, no_selection_or_an_unknown_index_does_nothing) {
    for (int nAction : {-1, 7, 100, -2}) {
        EXPECT_FALSE(Run("/tools/setup.exe", nAction, QMessageBox::Yes).bShown) << nAction;
        EXPECT_TRUE(g_requests.empty()) << nAction;
    }
}

} // namespace
