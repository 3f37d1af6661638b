#pragma once
// The history of no-repeat draws: for each search, the files drawn in its
// current round. One file holds the histories of every search; the window and
// velbrina-draw share it.
//
// A search is known by its key (engine/SearchKey.h), a file by the hash of its
// path below the search's folder (engine/PathHash.h). The file is a first line
// naming the format, then records of 24 bytes, each added at the end of the
// file as it happens: a file drawn, a round ended, a draw taken back. A draw
// reads its records and appends its own; it never rewrites what others wrote,
// so that its cost does not grow with the history. Now and then the file is
// written again, whole, with the draws of the rounds that go on alone. Each
// record carries a check of its own: a last record that a kill or a full disk
// cut short is passed over, never read as a draw.

#include "engine/DrawHistoryText.h"
#include "engine/SearchJob.h"
#include "platform/system/files/StateFile.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The history file in the state folder (platform/system/files/StateFile.h); empty
// when the environment names no home.
std::string DefaultHistoryPath();

// The history file the job's draws use: szHistoryFile, or else the default.
std::string HistoryPathOf(const SearchJob& job);

// False when a file is at strPath that is not a history: one that does not
// begin as a history of this program does, or no regular file. Such a file is
// never read as a history, moved or written. True for a history, a missing
// file and an empty one.
bool MayHoldHistory(const std::string& strPath);

enum class HistoryLoad {
    // The file read (or missing), the lock held: changes can be saved.
    Kept,
    // The lock was not had in time (another holder kept it, stopped or hung)
    // or could not be had: read for the draw to leave its files out, not saved.
    NotLocked,
    // A file that is not a history (MayHoldHistory): left as it is, not read.
    NotHistory,
    // The file exists but cannot be read, or no path was given.
    Unreadable,
    // The file's folder is not the user's own, or others may write into it
    // (CDrawHistory::Folder says which): nothing there is read or written, as
    // another user could have put a link or a history of theirs there.
    FolderRefused,
};

// Ends the round of the search that the job's walk names, in the job's history
// file; the other searches' histories stay. False when the file could not be
// read, is not a history, or could not be written (errno says why), or its
// lock could not be had: with bWait after about two seconds, without it at
// once (for the window's thread, which never waits on the lock). The file is
// then as it was. A search with no draws writes nothing, and where there is no
// history file nothing is made: no file, no lock, no folder.
bool ForgetSearchHistory(const SearchJob& job, bool bWait = true);

// Takes back the job's draws of the files at paths (as DrawSeveralFromTables
// gave them), for output that never reached anyone: the files are drawn again
// in the round as if they had not been. False when the history could not be
// kept.
bool TakeBackDraws(const SearchJob& job, const std::vector<std::string>& paths);

class CDrawHistory {
  public:
    // Nothing is read until Load.
    explicit CDrawHistory(std::string strPath);
    const std::string& Path() const { return m_strPath; }

    // Takes the file's lock, held until Unlock or the history is destroyed,
    // and reads the file: the window and velbrina-draw drawing at the same
    // moment take turns, and each one's Save keeps the other's files. The
    // lock is waited for at most about two seconds, less once *pStop is
    // raised. A missing or empty file is an empty history. A damaged one (the
    // first line of a history, then records that do not check) is set aside
    // under a name that overwrites nothing (SetAsidePath), and the history
    // begins empty. A history in the text form of old is read, each search
    // whose folder was absolute under its key of today, and written again in
    // today's form. A symbolic link in the file's place is no history; a
    // folder that only the user controls is the only one read from or
    // written into (FolderRefused).
    // Where the file still begins with the bytes that this history last read
    // (ReadAhead, Load) or wrote (Save), only the records after them are read:
    // records are only ever added at the end, so that is the same history.
    HistoryLoad Load(const std::atomic<std::uint8_t>* pStop = nullptr);
    // Reads the file as Load does, without its lock and without moving a
    // damaged file: for a draw to read the history while its walk runs and
    // then, under the lock, to read only what others added meanwhile. Save
    // refuses until a Load.
    void ReadAhead();
    void Unlock() { m_lock.Release(); }
    // Where Load set a damaged file aside; empty when it did not.
    const std::string& SetAsidePath() const { return m_strSetAside; }
    // What the last Load or ReadAhead found the file's folder to be: Private
    // unless it gave FolderRefused.
    FolderTrust Folder() const { return m_folder; }

    // The hashes of the files drawn for the search in its current round, in
    // the order drawn.
    const std::vector<std::uint64_t>& Drawn(std::uint64_t nKey) const;
    // Changes whenever the search's draws change, to a value it never had
    // before in this history's life: equal stamps, equal draws.
    std::uint64_t StampOf(std::uint64_t nKey) const;
    void Add(std::uint64_t nKey, std::uint64_t nFile);
    // Ends the search's round: its history is empty afterwards.
    void Forget(std::uint64_t nKey);
    // Takes back the search's latest draw of the file, as if it had not been.
    void TakeBack(std::uint64_t nKey, std::uint64_t nFile);

    // Writes the changes made since Load (or the last Save) to the file. False
    // when that failed, or Load did not give Kept; the file then holds no part
    // of them that reads as a change.
    bool Save();

  private:
    // Reads the file, locked or not; bHeld: damage may be set aside.
    HistoryLoad Read(bool bHeld);
    HistoryLoad Refuse(FolderTrust folder);
    void Reset();
    void Apply(std::uint64_t nKey, std::uint64_t nFile, std::uint32_t nKind);
    // False when a record in the file does not check, short of its last.
    bool ReadRecords(std::string_view records);
    std::string WholeFile() const;

    std::string m_strPath;
    std::vector<SearchDraws> m_searches;
    // Each search's stamp, beside it; the last stamp given out.
    std::vector<std::uint64_t> m_stamps;
    std::uint64_t m_nLastStamp = 0;
    std::unordered_map<std::uint64_t, std::size_t> m_searchOf;
    // The search of the record read or made last.
    std::size_t m_nLast = 0;
    // The records written since Load, to be appended.
    std::string m_strPending;
    // How many records the file holds, and whether it must be written whole:
    // it was missing or empty, in the old form, or had a record cut short.
    std::size_t m_nRecords = 0;
    bool m_bWriteWhole = false;
    // Whether a file is there, of the history's own.
    bool m_bExists = false;
    // The bytes of the file as this history last read or wrote them, when
    // they are all the history holds: today's form, every record whole and
    // checked, nothing drawn since that is not in them. Otherwise empty.
    std::string m_strKnown;
    // The file read or written last: the one an append may add to.
    FileIdentity m_file;
    FolderTrust m_folder = FolderTrust::Private;
    HistoryLoad m_load = HistoryLoad::Unreadable;
    std::string m_strSetAside;
    CStateFileLock m_lock;
};
