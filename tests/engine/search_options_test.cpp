// The walk's options: hidden names, excluded folders and other file systems,
// against the independent model of the walk on one real tree.
#include "engine/SearchJob.h"
#include "engine/SearchTables.h"
#include "support/OtherFileSystem.h"
#include "support/TempTree.h"
#include "support/WalkModel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The paths keep the file table's order, so comparing them with the model checks the order of the
// walk as well as which files it found.
std::vector<std::string> FoundFiles(const SearchTables& tables) {
    std::vector<std::string> files;
    for (std::size_t k = 0; k < tables.fileTable.GetSize(); ++k) {
        files.emplace_back();
        BuildFilePath(tables, k, files.back());
    }
    return files;
}

class search_options_test : public ::testing::Test {
  protected:
    // Fills the job once and runs it twice, so the second run must replace the tables that the
    // first one left. The paths returned are those of the first run, which the second has to match
    // entry for entry.
    std::vector<std::string> Walk(const std::string& strFolder, const WalkModelOptions& options) {
        m_job.walk.szFolder = strFolder;
        m_job.walk.szWildCard = options.strWildCard;
        m_job.walk.bSubFolder = options.bSubFolders ? 1 : 0;
        m_job.walk.bSkipHidden = options.bSkipHidden ? 1 : 0;
        m_job.walk.bOneFileSystem = options.bOneFileSystem ? 1 : 0;
        m_job.walk.szExcludeFolders = options.strExcludeFolders;
        m_job.dRandom = 0.0;
        // The walk on the worker alone, then with the listing's helpers
        // reading ahead: the options must hold in both.
        std::vector<std::string> found;
        // One thread has to come first: only that pass sets found, and a pass with four threads
        // before it would be compared with an empty list.
        for (unsigned nThreads : {1u, 4u}) {
            m_job.nListingThreads = nThreads;
            SearchWorker(&m_job);
            EXPECT_EQ(m_job.bComplete, 1);
            EXPECT_EQ(m_job.dwFound, m_job.tables.fileTable.GetSize());
            EXPECT_EQ(m_job.dwProgress.load(), m_job.dwFound)
                << "the last count shown is the final one";
            if (nThreads == 1)
                found = FoundFiles(m_job.tables);
            else
                EXPECT_EQ(FoundFiles(m_job.tables), found) << "read ahead";
        }
        return found;
    }

    SearchJob m_job;
    CTempTree m_tree;
};

// The files below "mounted" are made after the second file system is in place, so that they lie on
// it and not in the tree's own folder.
TEST_F(search_options_test, hidden_excluded_and_foreign_folders) {
    m_tree.Files({"a.mp3", ".hidden.mp3", ".cache/c.mp3", "music/.secret/s.mp3", "music/m.mp3",
                  "music/.m.mp3", "music/node_modules/n.mp3", "Node_Modules/N.mp3", ".git/g.mp3",
                  "src/.git/objects/o.mp3", "src/x.mp3", "trash bin/t.mp3"});
    m_tree.Link("hidden-link", ".cache");
    COtherFileSystem other(m_tree, "mounted");
    ASSERT_TRUE(other.IsOther()) << "no second file system to be had";
    m_tree.Files({"mounted/f.mp3", "mounted/deeper/d.mp3"});

    // The counts follow from 12 files on the tree's file system and 2 on the other. Skipping
    // hidden names drops five, .hidden.mp3, s, .m, g and o, but c.mp3 stays, reached through
    // hidden-link. The exclude list also drops five: g, o, n, N and t. With everything on, 14
    // loses the five hidden, the two mounted and the two in node_modules, which leaves 5.
    struct Row {
        const char* pszName;
        WalkModelOptions options;
        std::size_t nExpected; // guards the model against agreeing by accident
    } rows[] = {
        {"every option off", {"*.mp3", true, false, false, ""}, 14},
        // A link is judged by its own name, not by its target's.
        {"hidden names skipped", {"*.mp3", true, true, false, ""}, 9},
        {"excluded folders, case ignored, blanks after ';'",
         {"*.mp3", true, false, false, ".git; node_modules;trash*"},
         9},
        {"one file system", {"*.mp3", true, false, true, ""}, 12},
        {"all of them", {"*.mp3", true, true, true, "node_modules"}, 5},
        {"an empty exclude list leaves out nothing", {"*.mp3", true, false, false, ""}, 14},
        {"without subfolders only the root's files, hidden ones skipped",
         {"*.mp3", false, true, true, "*"},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        std::vector<std::string> expected = ModelWalk(m_tree.Root(), row.options);
        EXPECT_EQ(expected.size(), row.nExpected);
        EXPECT_EQ(Walk(m_tree.Root(), row.options), expected);
    }
}

// The options judge what is met below the searched folder, not that folder itself. From .git,
// .b.mp3 is dropped as hidden, and "other" is ruled out both by its name and by its device.
TEST_F(search_options_test, the_searched_folder_itself_is_always_listed) {
    m_tree.Files({".git/a.mp3", ".git/.b.mp3", ".git/sub/c.mp3"});
    COtherFileSystem other(m_tree, ".git/other");
    ASSERT_TRUE(other.IsOther());
    m_tree.File(".git/other/d.mp3");
    // Its name is hidden and excluded, and it is on another device than its parent.
    WalkModelOptions options{"*.mp3", true, true, true, ".git; other"};
    EXPECT_EQ(Walk(m_tree.Path(".git"), options),
              (std::vector<std::string>{m_tree.Path(".git/a.mp3"), m_tree.Path(".git/sub/c.mp3")}));
    // Started on the mounted folder, the walk must take that folder's device as its own, or d.mp3
    // would be lost.
    EXPECT_EQ(Walk(m_tree.Path(".git/other"), options),
              std::vector<std::string>{m_tree.Path(".git/other/d.mp3")});
}

} // namespace
