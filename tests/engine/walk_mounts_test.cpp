// Mounts inside the tree a walk goes through: a bind mount of the root below
// it (a loop that no link shows), another file system below it, and a mount
// made while the walk runs. Each walk, on one thread and on several, lists
// what the independent model lists, and ends. The mounts are made in a child
// process with a mount namespace of its own, so that nothing outside the test
// sees them; without the right to make one (no root) the test skips.
#include "engine/SearchJob.h"
#include "engine/SearchTables.h"
#include "support/ListingObserver.h"
#include "support/OwnMounts.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <vector>

namespace {

// Ends a walk that has opened far more folders than the tree holds: a loop
// that was not caught. The walk then comes out incomplete.
class CRunawayStop final : public CListingObserver {
  public:
    CRunawayStop(SearchJob& job, std::function<void(int, const char*)> atOpening)
        : m_job(job), m_atOpening(std::move(atOpening)) {}
    void OnOpenListing(const char* pszFolder) override {
        m_atOpening(++m_nOpened, pszFolder);
        if (m_nOpened > 20000)
            m_job.bStop = 1;
    }

  private:
    SearchJob& m_job;
    std::function<void(int, const char*)> m_atOpening;
    int m_nOpened = 0;
};

std::vector<std::string> WalkFiles(const std::string& strRoot, unsigned nThreads,
                                   bool bOneFileSystem,
                                   const std::function<void(int, const char*)>& atOpening,
                                   bool& bComplete) {
    SearchJob job;
    job.walk.szFolder = strRoot;
    job.walk.szWildCard.assign(1, '*');
    job.walk.bSubFolder = 1;
    job.walk.bOneFileSystem = bOneFileSystem ? 1 : 0;
    job.nListingThreads = nThreads;
    CRunawayStop stop(job, atOpening);
    WalkIntoTables(job);
    bComplete = job.bComplete == 1;
    std::vector<std::string> files(job.tables.fileTable.GetSize());
    for (std::size_t k = 0; k < files.size(); ++k)
        BuildFilePath(job.tables, k, files[k]);
    return files;
}

bool BindMount(const std::string& strFrom, const std::string& strAt) {
    return mount(strFrom.c_str(), strAt.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

bool MountTmpfsWithFile(const std::string& strAt) {
    if (mount("velbrina-test", strAt.c_str(), "tmpfs", 0, "size=1m") != 0)
        return false;
    std::ofstream(strAt + "/t.mp3") << "velbrina\n";
    return true;
}

TEST(walk_mounts_test, a_walk_lists_what_the_model_lists_and_ends) {
    // 451 folders: the mount made during the walk comes to be listed after
    // the walk has looked at the mounts again (every 64 folders).
    CTempTree tree;
    for (int i = 0; i < 150; ++i) {
        // Appended, not joined to a character text: gcc 12 warns falsely there.
        std::string strFolder = "w";
        strFolder += std::to_string(i);
        tree.Files({strFolder + "/a.mp3", strFolder + "/x/b.mp3"});
    }
    tree.Files({"top.mp3"});
    tree.Folder("w3/x/loop");
    tree.Folder("w7/x/other");
    tree.Folder("w140/x/later");
    const std::string strLater = tree.Path("w140/x/later");
    struct Row {
        const char* pszWhy;
        std::function<bool()> mountFirst;
        bool bOneFileSystem;
        // Where the root is bound when the walk opens its 70th folder (whose
        // pattern it is given), if anywhere.
        std::function<std::string(const std::string&)> mountDuring;
    } rows[] = {
        {"the root bound below itself",
         [&] { return BindMount(tree.Root(), tree.Path("w3/x/loop")); }, false, nullptr},
        {"another file system below", [&] { return MountTmpfsWithFile(tree.Path("w7/x/other")); },
         false, nullptr},
        {"another file system below, kept to one",
         [&] { return MountTmpfsWithFile(tree.Path("w7/x/other")); }, true, nullptr},
        {"the root bound below itself while the walk runs", [] { return true; }, false,
         [&](const std::string&) { return strLater; }},
        // The folder being opened queues its x while the tree still counts as
        // plain; a helper reads x after the mount, with no status that would
        // tell it is the root again.
        {"the root bound over a folder about to be queued, while the walk runs",
         [] { return true; }, false, [](const std::string& strFolder) { return strFolder + "/x"; }},
    };
    for (const Row& row : rows) {
        int nStatus = InOwnMounts([&] {
            if (!row.mountFirst())
                return false;
            WalkModelOptions options;
            options.bOneFileSystem = row.bOneFileSystem;
            for (unsigned nThreads : {1u, 4u}) {
                bool bMounted = false;
                const bool bMountDuring = row.mountDuring != nullptr;
                std::string strMountedAt;
                auto atOpening = [&](int nOpened, const char* pszFolder) {
                    if (bMountDuring && nOpened == 70) {
                        strMountedAt = row.mountDuring(pszFolder);
                        bMounted = BindMount(tree.Root(), strMountedAt);
                    }
                };
                bool bComplete = false;
                std::vector<std::string> files =
                    WalkFiles(tree.Root(), nThreads, row.bOneFileSystem, atOpening, bComplete);
                if (!bComplete || bMounted != bMountDuring ||
                    files != ModelWalk(tree.Root(), options) ||
                    (bMounted && umount(strMountedAt.c_str()) != 0))
                    return false;
            }
            return true;
        });
        if (nStatus == NO_OWN_MOUNTS)
            GTEST_SKIP() << "no mount namespace of our own (not root?)";
        EXPECT_EQ(nStatus, 0) << row.pszWhy;
    }
}

} // namespace
