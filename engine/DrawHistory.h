#pragma once
// The history of no-repeat draws: for each search, the full paths of the files
// drawn in its current round, in the order drawn. One file holds the histories
// of every search; the window and velbrina-draw share it.
//
// The search is its folder text, subfolder flag, wildcard list and the walk's
// options: two searches that differ in any of them keep separate histories.
//
// The file is text: a first line naming the format, then for each search a
// line "S", tab, its key, and a line "F", tab, path for each drawn file. A
// backslash, tab or line break inside a field is written as \\, \t or \n, so
// that any name, whatever bytes it holds, takes exactly one line.

#include "engine/SearchJob.h"
#include "platform/system/StateFile.h"

#include <string>
#include <vector>

// The history file in the state folder (platform/system/StateFile.h); empty
// when the environment names no home.
std::string DefaultHistoryPath();

// The history file the job's draws use: szHistoryFile, or else the default.
std::string HistoryPathOf(const SearchJob& job);

// The key of the search that the walk's options name.
std::string SearchHistoryKey(const WalkOptions& walk);

// Ends the round of the search that the job's inputs and options name, in the
// job's history file; the other searches' histories stay. False when the file
// could not be read or replaced; it is then as it was.
bool ForgetSearchHistory(const SearchJob& job);

class CDrawHistory {
  public:
    // Nothing is read until Load.
    explicit CDrawHistory(std::string strPath);

    // Takes the file's lock, held until the history is destroyed, and reads
    // the file: the window and velbrina-draw drawing at the same moment take
    // turns, and each one's Save keeps the other's files. A missing file is an
    // empty history. A damaged one (not in the format above, cut short
    // included) is set aside under the name PATH.damaged and the history
    // begins empty. False when the file exists but cannot be read, or the path
    // is empty: the history is then empty and Save refuses, so that the other
    // searches' histories are never lost. A lock that cannot be taken (a
    // folder that takes no new file) still lets the history be read, for the
    // draw to leave its files out, and Save refuses.
    bool Load();
    // True when Load found the file damaged and set it aside.
    bool WasSetAside() const { return m_bSetAside; }

    // The files drawn for the search in its current round, in the order drawn.
    const std::vector<std::string>& Drawn(const std::string& strKey) const;
    void Add(const std::string& strKey, const std::string& strPath);
    // Ends the search's round: its history is empty afterwards.
    void Forget(const std::string& strKey);

    // Replaces the file, atomically, with every search's history. False when
    // that failed, or Load had failed or could not take the lock; the file is
    // then as it was.
    bool Save() const;

  private:
    struct Search {
        std::string strKey;
        std::vector<std::string> drawn;
    };
    // The search's entry, added empty when it has none.
    Search& SearchOf(const std::string& strKey);
    bool Parse(const std::string& strText);

    std::string m_strPath;
    std::vector<Search> m_searches;
    bool m_bLoaded = false;
    bool m_bSetAside = false;
    CStateFileLock m_lock;
};
