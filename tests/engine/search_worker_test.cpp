/*
 * Runs the search worker over real folder trees and checks which files it finds, in what order,
 * which one it draws and what it reports when it is stopped. The fixture's Search calls the worker
 * on the test's own thread, a recorder copies the results at the moment of completion, and the
 * helpers then rebuild paths from the job's tables. Listing observers count the folders opened or
 * raise the stop flag partway. The last test gives the worker a real thread and reads the job only
 * once the completion's message has arrived.
 */
#include "engine/SearchJob.h"
#include "engine/SearchTables.h"
#include "platform/system/listing/FileAttributes.h"
#include "platform/system/listing/Listing.h"
#include "platform/system/process/Thread.h"
#include "support/ListingObserver.h"
#include "support/MessageQueue.h"
#include "support/TempTree.h"

#include <cmath>
#include <dirent.h>
#include <gtest/gtest.h>
#include <queue>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The worker's completion: notes what the job held when it was called.
class CDoneRecorder {
  public:
    // Copies, not references: the job goes on changing after the completion, and Search compares
    // the two states.
    struct Done {
        DWORD dwFound;
        std::uint8_t bComplete;
        std::string strResult;
    };

    // The completion captures this recorder's address, so the recorder must stay where it is and
    // live as long as the job can still be run.
    explicit CDoneRecorder(SearchJob& job) : m_job(job) {
        job.fnDone = [this] {
            m_done.push_back(Done{m_job.dwFound, m_job.bComplete, m_job.szResult});
        };
    }

    const SearchJob& m_job;
    std::vector<Done> m_done;
};

class search_worker_test : public ::testing::Test {
  protected:
    // Runs the worker on this thread, as a thread would, and checks its completion.
    void Search(const std::string& strFolder, const std::string& strWildCard, bool bSubFolders,
                double dRandom = 0.0) {
        m_job.walk.szFolder = strFolder;
        m_job.walk.szWildCard = strWildCard;
        m_job.walk.bSubFolder = bSubFolders ? 1 : 0;
        m_job.dRandom = dRandom;
        // The results are overwritten first, so that a field the worker fails to set shows up:
        // 0xEE is neither 0 nor 1, and the result text is no path. The stop flag is left as the
        // caller set it, which the stop test relies on.
        m_job.dwFound = 0;
        m_job.bComplete = 0xEE;
        m_job.szResult = "not written";
        m_done.m_done.clear();
        EXPECT_EQ(SearchWorker(&m_job), 0u);
        // A failed ASSERT leaves only this function, not the test that called it; here it keeps
        // the next line from reading an empty list.
        ASSERT_EQ(m_done.m_done.size(), 1u) << "one completion per search";
        const CDoneRecorder::Done& done = m_done.m_done[0];
        // Every result is in place when the completion is called.
        EXPECT_EQ(done.dwFound, m_job.dwFound);
        EXPECT_EQ(done.bComplete, m_job.bComplete);
        EXPECT_EQ(done.strResult, m_job.szResult);
    }

    // The full paths of the file table, in its order.
    std::vector<std::string> FoundFiles() const {
        std::vector<std::string> files;
        for (std::size_t k = 0; k < m_job.tables.fileTable.GetSize(); ++k) {
            std::string strPath;
            // The path is joined here from the folder's path and the file's name, so these tests
            // check the entry's parent index and name directly.
            BuildFolderPath(m_job.tables, m_job.tables.fileTable.GetAt(k).nParent, strPath);
            files.push_back(strPath + "/" + m_job.tables.fileTable.GetAt(k).pszName);
        }
        return files;
    }

    // Folder paths in table order, which is the order in which the walk queued them; the searched
    // folder is at index 0.
    std::vector<std::string> FoundFolders() const {
        std::vector<std::string> folders;
        for (std::size_t i = 0; i < m_job.tables.folderTable.GetSize(); ++i) {
            folders.emplace_back();
            BuildFolderPath(m_job.tables, static_cast<std::int32_t>(i), folders.back());
        }
        return folders;
    }

    SearchJob m_job;
    // Declared after the job because its constructor installs the completion in the job, and
    // members are built in the order of their declaration.
    CDoneRecorder m_done{m_job};
    CTempTree m_tree;
};

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length is compared first: for "a" and ".mp3" the subtraction 1 - 4 would wrap around to
    // a huge position, and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What a breadth-first walk over plain folders (no links) must find: folders in
// the order met, each folder's entries in the order the system lists them.
void ReferenceWalk(const std::string& strRoot, std::vector<std::string>& folders,
                   std::vector<std::string>& files) {
    // First in, first out is what makes this breadth-first: a folder's subfolders wait behind
    // every folder queued before them.
    std::queue<std::string> pending;
    pending.push(strRoot);
    while (!pending.empty()) {
        std::string folder = pending.front();
        pending.pop();
        folders.push_back(folder);
        DIR* pDir = opendir(folder.c_str());
        // ASSERT macros need a function that returns void, which is why the two lists come back
        // through reference parameters.
        ASSERT_NE(pDir, nullptr) << folder;
        while (const dirent* pEntry = readdir(pDir)) {
            std::string name = pEntry->d_name;
            if (name == "." || name == "..")
                continue;
            std::string path = folder + "/" + name;
            struct stat status {};
            ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
            // The folder test comes before the name test, so that a folder whose name ends in .mp3
            // would be queued and not counted as a file.
            if (S_ISDIR(status.st_mode))
                pending.push(path);
            else if (EndsWith(name, ".mp3") || EndsWith(name, ".ogg"))
                files.push_back(path);
        }
        closedir(pDir);
    }
}

TEST_F(search_worker_test, walks_breadth_first_level_by_level_in_listing_order) {
    m_tree.Files({"top.mp3", "cover.jpg", "a/a1.mp3", "a/a2.ogg", "a/notes.txt", "b/b1.mp3",
                  "a/deep/d1.mp3", "a/deep/deeper/dd.ogg", "b/deep/bd.mp3", "c/nothing.txt",
                  "c/x/y/z/far.mp3"});
    m_tree.Folder("empty");
    std::vector<std::string> expectedFolders, expectedFiles;
    // The reference reads the same unchanged tree with readdir, so the order of entries need not
    // be known in advance, only be the same for both walks.
    ReferenceWalk(m_tree.Root(), expectedFolders, expectedFiles);
    // Keeps the comparison from passing on two equally wrong lists: the tree holds five .mp3 files
    // below the root, two .ogg files and top.mp3.
    ASSERT_EQ(expectedFiles.size(), 8u);

    Search(m_tree.Root(), "*.mp3; *.ogg", true);
    EXPECT_EQ(m_job.bComplete, 1);
    EXPECT_EQ(m_job.dwFound, 8u);
    EXPECT_EQ(FoundFolders(), expectedFolders);
    EXPECT_EQ(FoundFiles(), expectedFiles);
    EXPECT_STREQ(m_job.tables.folderTable.GetAt(0).pszName, m_tree.Root().c_str());
    EXPECT_EQ(m_job.tables.folderTable.GetAt(0).nParent, -1);
    for (std::size_t i = 1; i < m_job.tables.folderTable.GetSize(); ++i) {
        // Each parent stands before its child in the table, so following parents goes to ever
        // lower indices and ends at the root.
        EXPECT_GE(m_job.tables.folderTable.GetAt(i).nParent, 0);
        EXPECT_LT(static_cast<std::size_t>(m_job.tables.folderTable.GetAt(i).nParent), i);
    }
}

// The index is the whole part of count times fraction: 7 × 0.5 is 3.5, which gives entry 3. For
// the double just below 1 the product rounds to a value still under 7, so the index is 6.
TEST_F(search_worker_test, picks_the_entry_at_count_times_fraction) {
    m_tree.Files({"1.mp3", "2.mp3", "3.mp3", "sub/4.mp3", "sub/5.mp3", "sub/6.mp3", "sub/7.mp3"});
    Search(m_tree.Root(), "*.mp3", true);
    std::vector<std::string> files = FoundFiles();
    ASSERT_EQ(files.size(), 7u);
    struct Row {
        double dRandom;
        std::size_t nIndex;
    } rows[] = {
        {0.0, 0},
        {1.0 / 7.0, 1}, // 7 × (1/7) is 1 in double precision
        {0.5, 3},
        {6.0 / 7.0, 6},
        {std::nextafter(1.0, 0.0), 6}, // just below 1: the last entry, never the count
    };
    for (const Row& row : rows) {
        // Each row searches afresh, but is compared with the list from the first search; that
        // holds because the tree does not change in between.
        Search(m_tree.Root(), "*.mp3", true, row.dRandom);
        EXPECT_EQ(m_job.szResult, files[row.nIndex]) << row.dRandom;
        EXPECT_EQ(m_job.dwFound, 7u);
    }
}

// With a count of 1 the product stays below 1 for any fraction below 1, so the index is 0 each
// time.
TEST_F(search_worker_test, one_matching_file_is_drawn_for_every_fraction) {
    m_tree.Files({"only.mp3", "other.txt"});
    for (double dRandom : {0.0, 0.3, 0.999999}) {
        Search(m_tree.Root(), "*.mp3", false, dRandom);
        EXPECT_EQ(m_job.szResult, m_tree.Path("only.mp3"));
        EXPECT_EQ(m_job.dwFound, 1u);
    }
}

TEST_F(search_worker_test, what_counts_as_a_matching_file) {
    m_tree.Files({"plain.mp3", ".hidden.mp3", "readonly.mp3", "other.txt", "album.mp3/inside.txt",
                  "real/real.mp3"});
    ::chmod(m_tree.Path("readonly.mp3").c_str(), 0444);
    // A link to a file counts under its own name, so plain.mp3 is found twice, once by each name.
    m_tree.Link("linked.mp3", "plain.mp3");
    m_tree.Link("dangling.mp3", "gone");
    m_tree.Link("folder_link.mp3", "real");
    ASSERT_EQ(::mkfifo(m_tree.Path("fifo.mp3").c_str(), 0644), 0);
    m_tree.Link("to_fifo.mp3", "fifo.mp3");

    Search(m_tree.Root(), "*.mp3", false);
    // The system may list entries in any order, so both sides are compared sorted; the expected
    // list is written in byte order.
    std::vector<std::string> files = FoundFiles();
    std::sort(files.begin(), files.end());
    // Folders never count, whatever their name: "album.mp3" and the link to
    // "real"; nor does what is no file: a dangling link, a FIFO, a link to one.
    std::vector<std::string> expected = {m_tree.Path(".hidden.mp3"), m_tree.Path("linked.mp3"),
                                         m_tree.Path("plain.mp3"), m_tree.Path("readonly.mp3")};
    EXPECT_EQ(files, expected);
    EXPECT_EQ(m_job.tables.folderTable.GetSize(), 1u) << "without subfolders nothing is queued";
    EXPECT_EQ(m_job.bComplete, 1);
}

TEST_F(search_worker_test, subfolders_take_part_only_when_asked) {
    m_tree.Files({"root.mp3", "sub/sub.mp3", "sub/deeper/deep.mp3"});
    m_tree.Link("via_link", "sub/deeper");

    struct CCounter final : CListingObserver {
        void OnOpenListing(const char*) override { ++nOpened; }
        int nOpened = 0;
    };
    {
        // The block ends the counter's life before the second search, and its count of 1 shows
        // that no subfolder was even opened.
        CCounter counter;
        Search(m_tree.Root(), "*", false);
        EXPECT_EQ(counter.nOpened, 1);
        EXPECT_EQ(FoundFiles(), std::vector<std::string>{m_tree.Path("root.mp3")});
    }
    Search(m_tree.Root(), "*", true);
    std::vector<std::string> folders = FoundFolders();
    // Sorting starts at the second entry, because the first must be the searched folder itself and
    // a wrong one there should still be noticed.
    std::sort(folders.begin() + 1, folders.end());
    std::vector<std::string> expected = {m_tree.Root(), m_tree.Path("sub"),
                                         m_tree.Path("sub/deeper"), m_tree.Path("via_link")};
    // "." and ".." never become folders; the link does, and the folder it names is
    // listed once, through whichever path the walk meets first.
    EXPECT_EQ(folders, expected);
    // The three are root.mp3, sub.mp3 and deep.mp3. The last counts once, although the folder
    // table names its folder twice, as sub/deeper and as via_link.
    EXPECT_EQ(m_job.dwFound, 3u);
}

// Every link here leads back to a folder that has already been listed when the link is met: "up"
// and "root" to the root, "self" to sub. The expected paths are therefore free of links whatever
// order the system lists entries in.
TEST_F(search_worker_test, a_link_cycle_ends_and_lists_every_folder_once) {
    m_tree.Files({"a.mp3", "sub/b.mp3", "sub/inner/c.mp3"});
    m_tree.Link("sub/inner/up", "../..");
    m_tree.Link("sub/self", ".");
    m_tree.Link("sub/inner/root", m_tree.Root());
    Search(m_tree.Root(), "*.mp3", true);
    EXPECT_EQ(m_job.bComplete, 1);
    std::vector<std::string> files = FoundFiles();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{m_tree.Path("a.mp3"), m_tree.Path("sub/b.mp3"),
                                               m_tree.Path("sub/inner/c.mp3")}));
}

TEST_F(search_worker_test, an_unlistable_folder_is_skipped_and_the_walk_stays_complete) {
    m_tree.Files(
        {"a.mp3", "locked/hidden.mp3", "locked/below/more.mp3", "open/b.mp3", "open/deep/c.mp3"});
    m_tree.Lock("locked");
    m_tree.OpenToAll();
    {
        // Root may read a folder whatever its mode bits say, so without this the locked folder
        // would be listed and the test would prove nothing when run as root.
        CWithoutPrivileges unprivileged;
        Search(m_tree.Root(), "*.mp3", true);
    }
    // A folder that cannot be listed is no interruption: the walk goes on with open and its
    // subfolder, and still counts as complete.
    EXPECT_EQ(m_job.bComplete, 1);
    std::vector<std::string> files = FoundFiles();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{m_tree.Path("a.mp3"), m_tree.Path("open/b.mp3"),
                                               m_tree.Path("open/deep/c.mp3")}));
}

TEST_F(search_worker_test, a_name_that_is_not_utf8_is_drawn_byte_for_byte) {
    // A hex escape in C++ swallows every hex digit after it, so the blanks and the dot that follow
    // the escapes also mark where they end.
    std::string name =
        "\xff\xfe \x82\xa0 \xe6\x9b.mp3"; // Latin-1 and Shift_JIS bytes, a cut-off sequence
    m_tree.File("sub/" + name);
    Search(m_tree.Root(), "*.mp3", true);
    EXPECT_EQ(m_job.szResult, m_tree.Path("sub/" + name));
    EXPECT_EQ(GetFileAttributesA(m_job.szResult.c_str()), FILE_ATTRIBUTE_NORMAL)
        << "the path reaches the file";
}

// The searched folder's text is kept as given and a separator is added after it, so "root/" yields
// "root//sub/x.mp3"; the system takes the two separators as one.
TEST_F(search_worker_test, a_folder_text_that_ends_in_the_separator_doubles_it) {
    m_tree.Files({"sub/x.mp3"});
    Search(m_tree.Root() + "/", "*.mp3", true);
    EXPECT_EQ(m_job.szResult, m_tree.Root() + "//sub/x.mp3");
    EXPECT_EQ(m_job.dwFound, 1u);
}

// Finding nothing is a complete search with an empty result, even when the searched folder is
// absent or is a file. Search sets the result to other text beforehand, so the worker has to empty
// it itself.
TEST_F(search_worker_test, nothing_found) {
    m_tree.Files({"a.txt"});
    struct Row {
        const char* pszWhy;
        std::string strFolder;
        std::string strWildCard;
    } rows[] = {
        {"no name matches", m_tree.Root(), "*.mp3"},
        {"empty wildcard list", m_tree.Root(), ""},
        {"folder that does not exist", m_tree.Path("absent"), "*"},
        {"a file, not a folder", m_tree.Path("a.txt"), "*"},
    };
    for (const Row& row : rows) {
        Search(row.strFolder, row.strWildCard, true);
        EXPECT_EQ(m_job.dwFound, 0u) << row.pszWhy;
        EXPECT_EQ(m_job.szResult, "") << row.pszWhy;
        EXPECT_EQ(m_job.bComplete, 1) << row.pszWhy;
    }
}

// Raises the job's stop flag at one exact point of the walk.
class CStopAt final : public CListingObserver {
  public:
    // OPENING raises the flag as the named folder's listing is opened, CLOSED once that listing
    // has ended.
    enum Point { OPENING, CLOSED };
    CStopAt(SearchJob& job, Point point, std::string strFolder)
        : m_job(job), m_point(point), m_strFolder(std::move(strFolder)) {}

    void OnOpenListing(const char* pszFolder) override {
        m_opened.push_back(pszFolder);
        if (m_point == OPENING && m_strFolder == pszFolder)
            m_job.bStop = 1;
    }
    // The close call names no folder, so the one opened last is taken to be the one closing. That
    // holds only while one listing is open at a time.
    void OnCloseListing() override {
        if (m_point == CLOSED && m_opened.back() == m_strFolder)
            m_job.bStop = 1;
    }

    std::vector<std::string> m_opened;

  private:
    SearchJob& m_job;
    Point m_point;
    std::string m_strFolder;
};

// The first entry the system lists in a folder, "." and ".." included.
std::string FirstEntry(const std::string& folder) {
    std::string first;
    DIR* pDir = opendir(folder.c_str());
    // Nothing is skipped here, because "." and ".." are entries too, and the worker's poll comes
    // after them as after any other.
    while (const dirent* pEntry = readdir(pDir)) {
        first = pEntry->d_name;
        break;
    }
    closedir(pDir);
    return first;
}

TEST_F(search_worker_test, stop_requests) {
    m_tree.Files({"r1.mp3", "r2.mp3", "last/l1.mp3", "last/l2.mp3", "last/l3.mp3", "last/l4.mp3"});
    std::string rootFolder = m_tree.Root();
    std::string lastFolder = m_tree.Path("last");
    // A stop during the last folder's listing is seen at the poll after its next
    // entry, so at most its first entry has been taken.
    DWORD dwMidLast = 2 + (EndsWith(FirstEntry(m_tree.Path("last")), ".mp3") ? 1 : 0);

    // The flag is either raised before the search or by the observer at the given point. In the
    // first row the observer's folder is empty and matches no folder opened, so only the early
    // flag acts. In the last row no folder is left to walk when the flag goes up, so all 2 + 4
    // files are found and the search counts as complete.
    struct Row {
        const char* pszWhy;
        bool bStopFirst;
        CStopAt::Point point;
        std::string strFolder;
        DWORD dwFound;
        std::uint8_t bComplete;
        std::size_t nOpened;
    } rows[] = {
        {"raised before the first poll", true, CStopAt::OPENING, "", 0, 0, 0},
        {"raised after the root's listing, seen before the next folder", false, CStopAt::CLOSED,
         rootFolder, 2, 0, 1},
        {"raised while the last folder is listed", false, CStopAt::OPENING, lastFolder, dwMidLast,
         0, 2},
        {"raised after the last listing has ended", false, CStopAt::CLOSED, lastFolder, 6, 1, 2},
    };
    for (const Row& row : rows) {
        // A new observer for each row starts with an empty list of opened folders, and the next
        // line clears the flag that the row before left raised.
        CStopAt stop(m_job, row.point, row.strFolder);
        m_job.bStop = row.bStopFirst ? 1 : 0;
        // The fraction 0.999 reaches the last entry for every count in the table: 2 gives 1.998,
        // so index 1, and 6 gives 5.994, so index 5.
        Search(m_tree.Root(), "*.mp3", true, 0.999);
        EXPECT_EQ(m_job.dwFound, row.dwFound) << row.pszWhy;
        EXPECT_EQ(m_job.bComplete, row.bComplete) << row.pszWhy;
        EXPECT_EQ(stop.m_opened.size(), row.nOpened) << row.pszWhy;
        if (row.dwFound == 0) {
            EXPECT_EQ(m_job.szResult, "") << row.pszWhy;
        } else {
            // The pick draws from what was found: the last of it, for 0.999.
            EXPECT_EQ(m_job.szResult, FoundFiles().back()) << row.pszWhy;
        }
    }
    m_job.bStop = 0;
}

TEST(search_worker_thread_test, runs_on_a_worker_thread_and_its_completion_posts_to_a_queue) {
    CTempTree tree;
    tree.Files({"one.ogg"});
    CMessageQueue queue;
    SearchJob job;
    constexpr UINT kDone = 0x8001;
    // The window handle is copied into the completion, which runs on the worker's thread and only
    // posts; the message is taken from the queue on this one.
    job.fnDone = [hWnd = queue.Handle()] { PostMessageA(hWnd, kDone, 0, 0); };
    job.walk.szFolder = tree.Root();
    // The pattern is in capitals and the file is one.ogg, so the match has to ignore case.
    job.walk.szWildCard = "*.OGG";
    job.walk.bSubFolder = 1;
    job.dRandom = 0.25;
    std::unique_ptr<CWinThread> pWorker = AfxBeginThread(SearchWorker, &job);
    ASSERT_NE(pWorker, nullptr);
    // The completion is called after the results are in place, so the job is read only once its
    // message is here.
    QueuedMessage notice = queue.WaitMessage();
    EXPECT_EQ(notice.message, kDone);
    EXPECT_EQ(job.szResult, tree.Path("one.ogg"));
    EXPECT_EQ(job.dwFound, 1u);
    EXPECT_EQ(job.bComplete, 1);
    // The message can arrive while the worker is still returning. The job and the queue are locals
    // that the thread uses, so its end is awaited before they go out of scope.
    EXPECT_EQ(WaitForSingleObject(pWorker->m_hThread, INFINITE), WAIT_OBJECT_0);
}

} // namespace
