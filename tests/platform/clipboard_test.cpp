/*
 * Drives the clipboard calls in their order, open, empty, set, close, and checks through Qt's own
 * clipboard what came out. The tests share one process-wide clipboard and its lock, so a clipboard
 * left open would make the next test's OpenClipboard fail. Several tests first place a known text,
 * "before", so that a refused call shows as that text still being there and an accepted one as its
 * being gone. The later tests turn to the lock file: environment variables choose its path, and
 * the folder it lies in has to pass a check of its owner and mode.
 */
#include "platform/desktop/Clipboard.h"
#include "platform/system/files/ClipboardLock.h"
#include "support/SystemCallFaults.h"
#include "support/TempTree.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Makes a block of just these bytes and adds no ending zero, so a caller that wants one puts it
// into the string. The caller owns the block until SetClipboardData accepts it; after a refusal
// the caller still has to free it.
HGLOBAL Block(const std::string& bytes) {
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
    GlobalUnlock(hMem);
    return hMem;
}

// Gives an empty string both for a format that is absent and for one that holds no bytes, so a
// test that must tell these apart looks at the list of formats instead.
std::string Data(const char* pszFormat) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QByteArray data = mime ? mime->data(QString::fromLatin1(pszFormat)) : QByteArray();
    return data.toStdString();
}

// Needs the clipboard closed on entry and leaves it closed. An ASSERT that fails here returns from
// this helper alone, and the calling test runs on. The added zero is needed, since CF_TEXT without
// one is refused: "before" goes out as 7 bytes.
void PutText(const char* pszText) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL hText = Block(std::string(pszText) + '\0');
    ASSERT_EQ(SetClipboardData(CF_TEXT, hText), hText);
    ASSERT_TRUE(CloseClipboard());
}

TEST(clipboard_test, open_fails_while_another_holder_has_it) {
    TestApplication();
    // Another holder in this process...
    CClipboardLock other;
    ASSERT_TRUE(other.TryAcquire());
    EXPECT_FALSE(OpenClipboard(nullptr));
    other.Release();

    // ...this program itself, before its close...
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    // The lock object fails as well, which shows that OpenClipboard holds the same lock and not
    // just a flag of its own.
    EXPECT_FALSE(other.TryAcquire());
    ASSERT_TRUE(CloseClipboard());

    // ...and another process, on the same lock file.
    const std::string strLock = ClipboardLockPath();
    // The child reports on the first pipe that it has the lock, and keeps it until the parent
    // writes to the second. No sleep is needed to get the order right.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Opened without O_CREAT, so the file must be there from the opens above; if not, the
        // child answers 'n'. An flock belongs to the open file description, so the child needs one
        // of its own to count as another holder.
        int fd = open(strLock.c_str(), O_RDWR);
        char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        // Leaves without running the exit handlers and static destructors that the child copied
        // from the test program.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_FALSE(OpenClipboard(nullptr));
    ASSERT_EQ(write(done[1], &c, 1), 1);
    // The child's lock goes when its descriptor closes at exit, so the parent waits for that end
    // before it expects the open to succeed.
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
}

TEST(clipboard_test, nothing_but_an_open_clipboard_takes_data) {
    TestApplication();
    PutText("before");
    // The length is given because a string built from the bare literal would stop at the zero and
    // hold 1 byte, not 2.
    HGLOBAL hText = Block(std::string("x\0", 2));
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, hText), nullptr);
    EXPECT_FALSE(SetClipboardFiles({"/a.mp3"}, FilePaste::Copy));
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
    EXPECT_EQ(GlobalSize(hText), 2u) << "a refused block stays the caller's";
    GlobalFree(hText);
}

TEST(clipboard_test, refused_blocks_stay_the_callers) {
    TestApplication();
    PutText("before");
    struct Row {
        const char* pszName;
        UINT uFormat;
        std::string bytes;
    } rows[] = {
        {"unknown format", 0xBEEF, std::string("x\0", 2)},
        {"text without its zero", CF_TEXT, "abc"},
        {"a file list format", 15,
         std::string("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0/a\0\0", 24)},
    };
    // Opened but not emptied, so the old text has to outlast the close. Emptying first would lose
    // it whatever became of the refused blocks.
    ASSERT_TRUE(OpenClipboard(nullptr));
    for (const Row& row : rows) {
        HGLOBAL hMem = Block(row.bytes);
        EXPECT_EQ(SetClipboardData(row.uFormat, hMem), nullptr) << row.pszName;
        EXPECT_EQ(GlobalSize(hMem), row.bytes.size()) << row.pszName;
        GlobalFree(hMem);
    }
    // One empty path refuses the whole list, though the path before it is good.
    EXPECT_FALSE(SetClipboardFiles({"/a.mp3", ""}, FilePaste::Copy)) << "a file list with no path";
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before")
        << "nothing was emptied or placed";
}

// Each row gives the same paths in three forms. The URI list ends every entry with CR LF; the
// GNOME form starts with the verb and puts a bare LF between entries, none at the end; the KDE
// form is "1" for a cut and "0" for a copy. Encoding works on bytes and keeps the slashes: "/a
// b/100%" becomes "/a%20b/100%25", and the lone byte FF becomes "%FF".
TEST(clipboard_test, file_list_goes_out_in_every_file_managers_form) {
    TestApplication();
    struct Row {
        const char* pszName;
        std::vector<std::string> paths;
        FilePaste paste;
        std::string uriList;
        std::string gnome;
        std::string kde;
    } rows[] = {
        {"copy of one file",
         {"/music/a.mp3"},
         FilePaste::Copy,
         "file:///music/a.mp3\r\n",
         "copy\nfile:///music/a.mp3",
         "0"},
        {"cut of names that need encoding",
         {"/a b/100%", "/x\xFF#"},
         FilePaste::Move,
         "file:///a%20b/100%25\r\nfile:///x%FF%23\r\n",
         "cut\nfile:///a%20b/100%25\nfile:///x%FF%23",
         "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        PutText("before");
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_TRUE(SetClipboardFiles(row.paths, row.paste));
        ASSERT_TRUE(CloseClipboard());

        EXPECT_EQ(Data("text/uri-list"), row.uriList);
        EXPECT_EQ(Data("x-special/gnome-copied-files"), row.gnome);
        EXPECT_EQ(Data("application/x-kde-cutselection"), row.kde);
        // Only the file managers' forms: no name of another system's formats.
        QStringList formats = QGuiApplication::clipboard()->mimeData()->formats();
        // Sorted so that the comparison does not depend on the order in which the formats were
        // set.
        formats.sort();
        EXPECT_EQ(formats, (QStringList{"application/x-kde-cutselection", "text/uri-list",
                                        "x-special/gnome-copied-files"}));
        // A paste into a text field, this program's own included, takes nothing:
        // Qt used to make a text of the URLs.
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "");
    }
}

// Emptying counts by itself: the close clears the old text although no data followed. Without
// EmptyClipboard the same open and close would have kept it.
TEST(clipboard_test, emptied_clipboard_with_nothing_placed_is_left_empty) {
    TestApplication();
    PutText("before");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!mime || mime->formats().isEmpty());
}

// Sets an environment variable (or removes it, for null) until it goes.
class CEnvironment {
  public:
    // The old value is copied before the change, because setenv or unsetenv may invalidate the
    // pointer that getenv gave. setenv copies the new value, so the caller's text need not outlive
    // this call.
    CEnvironment(const char* pszName, const char* pszValue) : m_name(pszName) {
        const char* pszOld = std::getenv(pszName);
        m_bHad = pszOld;
        m_old = pszOld ? pszOld : "";
        pszValue ? setenv(pszName, pszValue, 1) : unsetenv(pszName);
    }
    // Guards for one name may be nested: they go in reverse order, so each puts back what it
    // found.
    ~CEnvironment() {
        m_bHad ? setenv(m_name.c_str(), m_old.c_str(), 1) : unsetenv(m_name.c_str());
    }

  private:
    std::string m_name, m_old;
    // Tells a variable that was unset from one that was set but empty; m_old is "" for both.
    bool m_bHad;
};

// Walks down the order of places: the runtime folder if it exists, then XDG_CACHE_HOME if it is
// absolute, then .cache under HOME, and at last an empty path. WAYLAND_DISPLAY goes before
// DISPLAY, and its slashes turn into underscores so that the name stays one path component:
// "/run/wayland-1" gives "_run_wayland-1".
TEST(clipboard_test, lock_file_is_named_per_display_in_the_users_own_place) {
    CTempTree runtime;
    CEnvironment display("DISPLAY", ":7");
    CEnvironment home("HOME", "/home/u");
    const std::string strName = "/velbrina-clipboard-";
    {
        CEnvironment wayland("WAYLAND_DISPLAY", nullptr);
        CEnvironment folder("XDG_RUNTIME_DIR", runtime.Root().c_str());
        EXPECT_EQ(ClipboardLockPath(), runtime.Root() + strName + ":7.lock");
    }
    {
        CEnvironment wayland("WAYLAND_DISPLAY", nullptr);
        CEnvironment folder("XDG_RUNTIME_DIR", runtime.Path("gone").c_str());
        CEnvironment cache("XDG_CACHE_HOME", "/home/u/cache");
        EXPECT_EQ(ClipboardLockPath(), "/home/u/cache/velbrina" + strName + ":7.lock");
    }
    {
        CEnvironment wayland("WAYLAND_DISPLAY", "/run/wayland-1");
        CEnvironment folder("XDG_RUNTIME_DIR", nullptr);
        CEnvironment cache("XDG_CACHE_HOME", "relative/cache");
        EXPECT_EQ(ClipboardLockPath(), "/home/u/.cache/velbrina" + strName + "_run_wayland-1.lock");
    }
    {
        CEnvironment folder("XDG_RUNTIME_DIR", nullptr);
        CEnvironment cache("XDG_CACHE_HOME", nullptr);
        CEnvironment noHome("HOME", nullptr);
        // With HOME unset, the user database could still name a home folder, so that lookup has to
        // fail too.
        CCallFailure noUser("getpwuid_r", ENOENT);
        EXPECT_EQ(ClipboardLockPath(), "");
    }
}

// Another local user used to switch every copy action off, without a word, by
// making the shared lock folder under /tmp first. The lock now lives in the
// user's own cache; a folder there that is not the user's own, or no place at
// all, leaves the clipboard without its lock, never shut.
TEST(clipboard_test, a_lock_folder_that_is_not_the_users_own_never_shuts_the_clipboard) {
    TestApplication();
    CTempTree cache;
    CEnvironment folder("XDG_RUNTIME_DIR", nullptr);
    CEnvironment cacheHome("XDG_CACHE_HOME", cache.Root().c_str());
    const std::string strFolder = cache.Path("velbrina");

    // The first open makes the folder and the lock file in it. Both are then removed, so that a
    // folder of the wrong kind can take the same path.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(std::filesystem::exists(ClipboardLockPath())) << "the lock is the cache's";
    ASSERT_TRUE(CloseClipboard());
    std::filesystem::remove_all(strFolder);

    ASSERT_EQ(mkdir(strFolder.c_str(), 0755), 0);
    if (geteuid() == 0) {
        // As another user made it.
        ASSERT_EQ(chown(strFolder.c_str(), 65534, 65534), 0);
    } else {
        // Without root the folder cannot be given away, so it is opened to writing by others
        // instead, which disqualifies it as well.
        ASSERT_EQ(chmod(strFolder.c_str(), 0777), 0);
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL hText = Block(std::string("/drawn.mp3\0", 11));
    EXPECT_EQ(SetClipboardData(CF_TEXT, hText), hText);
    // Even with no lock file to hold, the program's own open state refuses a second open.
    EXPECT_FALSE(OpenClipboard(nullptr)) << "open already";
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "/drawn.mp3");
    EXPECT_FALSE(std::filesystem::exists(ClipboardLockPath())) << "no lock file in it";

    // These hide the cache folder set above until the test ends; noCache then puts that value back
    // before cacheHome restores the first one.
    CEnvironment noCache("XDG_CACHE_HOME", nullptr);
    CEnvironment noHome("HOME", nullptr);
    CCallFailure noUser("getpwuid_r", ENOENT);
    EXPECT_TRUE(OpenClipboard(nullptr)) << "no place for a lock at all";
    EXPECT_TRUE(CloseClipboard());
}

// A lock file in a folder that another user may write into, or owns, could be
// made and held by them for ever.
TEST(clipboard_test, lock_folder_must_be_the_users_own_and_private) {
    CTempTree tmp;
    struct Row {
        const char* pszName;
        // Puts at the given path what MakePrivateFolder is to find there; the first row leaves the
        // path empty, so the folder has to be created.
        std::function<void(const std::string&)> prepare;
        bool bPrivate;
    };
    const bool bRoot = geteuid() == 0;
    const Row rows[] = {
        {"made afresh", [](const std::string&) {}, true},
        {"already there, private", [](const std::string& f) { mkdir(f.c_str(), 0700); }, true},
        {"others may write into it",
         [](const std::string& f) {
             mkdir(f.c_str(), 0700);
             // A separate chmod, because the umask would take write bits away from the mode given
             // to mkdir.
             chmod(f.c_str(), 0777);
         },
         false},
        {"a link to a folder of ours",
         [&](const std::string& f) {
             // The target is private and our own, so the refusal can come only from the link
             // itself.
             mkdir(tmp.Path("real").c_str(), 0700);
             EXPECT_EQ(symlink(tmp.Path("real").c_str(), f.c_str()), 0);
         },
         false},
        {"a file", [](const std::string& f) { std::ofstream(f) << "x"; }, false},
        // Only root can give a folder to another user.
        {"another user's",
         [&](const std::string& f) {
             mkdir(f.c_str(), 0700);
             if (bRoot) {
                 EXPECT_EQ(chown(f.c_str(), 65534, 65534), 0);
             }
         },
         !bRoot},
    };
    int nRow = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        // A fresh name for each row, velbrina-0, velbrina-1 and so on, keeps one row's leavings
        // out of the next.
        const std::string strFolder = tmp.Path("velbrina-" + std::to_string(nRow++));
        row.prepare(strFolder);
        EXPECT_EQ(MakePrivateFolder(strFolder), row.bPrivate);
        struct stat st {};
        if (row.bPrivate) {
            ASSERT_EQ(lstat(strFolder.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
    }
}

} // namespace
