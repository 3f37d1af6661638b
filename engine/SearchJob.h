#pragma once
// The search job: the record the main window shares with the search worker;
// the walk that fills the tables with the files of a search, and the draws
// from them (one file; one file that no-repeat draws leave out; several).

#include "engine/SearchTables.h"
#include "engine/WalkOptions.h"
#include "platform/system/base/WinTypes.h"
#include "platform/system/files/PrivateFolder.h"
#include "platform/system/text/Translation.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr char SEARCH_NOT_FOUND_TEXT[] =
    TRANSLATABLE("StatusLine", "ファイルが見つかりません。");

class CHashSet;
struct KnownRound;

// The inputs are written before the worker starts and the results before it
// calls fnDone; the thread start and the front end's completion order those
// writes for the other side. While the worker runs, bStop, dwProgress and
// pDrawnAhead are the only fields both threads touch.
struct SearchJob {
    // Raised by the user-interface thread to end the walk early; polled by the
    // worker before each folder and after each further entry of a listing.
    std::atomic<std::uint8_t> bStop{0};
    // The clock at the click that started the draw; for the completion only.
    DWORD dwStartTime = 0;
    // The front end's completion, which the worker calls on its own thread as
    // its last act, the results written: the window posts itself its notice,
    // velbrina-draw wakes the thread that waits for the walk. What it does
    // must order the results for whoever reads them next (a posted message,
    // a lock). Empty: nobody is told.
    std::function<void()> fnDone;
    // The drawn fraction, in [0, 1). With bByFolder, the fraction that picks
    // the folder, and dInFolder the one that picks the file in it.
    double dRandom = 0.0;
    double dInFolder = 0.0;
    // Result: the number of matching files.
    DWORD dwFound = 0;
    // Result: the files whose names matched that the walk's file filter left
    // out (0 without one).
    DWORD dwLeftOut = 0;
    // Result: 1 when the walk ran to its end, 0 when a stop cut it short.
    std::uint8_t bComplete = 0;
    // The search: the folder, the names and the folders the walk enters.
    WalkOptions walk;
    // What the last walk found, for its draw and the draws from it after (the
    // search lock): the worker's while it runs, the front end's otherwise.
    SearchTables tables;
    // Result: the drawn file's full path; empty when none was drawn, which the
    // window and velbrina-draw show as SEARCH_NOT_FOUND_TEXT.
    std::string szResult;

    // The options below are written with the inputs above. Each is off by
    // default, and while all are off the pick is the plain one.
    // 1: the draw leaves out the files drawn before for the same search (see
    // DrawFromTables), and adds the one it draws to the history.
    std::uint8_t bNoRepeat = 0;
    // 1: every folder that holds a file the draw may pick has the same chance,
    // however many files it holds (engine/FolderDraws.h): each pick takes two
    // fractions, for the folder and for the file in it.
    std::uint8_t bByFolder = 0;
    // The history file of no-repeat draws; empty: DefaultHistoryPath().
    std::string szHistoryFile;
    // Results with bNoRepeat and a file drawn: the files of the search not yet
    // drawn after this draw; 1 when every file had been drawn, so that this
    // draw began a new round; 0 when the history could not be read or saved
    // (the draw itself stands); where a damaged history was set aside, or empty.
    DWORD dwRemaining = 0;
    std::uint8_t bNewRound = 0;
    std::uint8_t bHistorySaved = 1;
    std::string szHistorySetAside;
    // With bNoRepeat: Private, or why the history's folder was not used (the
    // draw then went on without the history, and bHistorySaved is 0).
    FolderTrust historyFolder = FolderTrust::Private;

    // The matching files found so far: 0 when the worker starts, then stored by
    // it at each match, with no ordering (a count to show, nothing to read by).
    // Any thread may poll it while the walk runs; dwFound is the final count.
    std::atomic<DWORD> dwProgress{0};
    // How many threads may list folders for the walk, the worker's own included
    // (CListingQueue); 0 lets the system's cores decide, 1 walks on the worker
    // alone. The results are the same for every value.
    unsigned nListingThreads = 0;
    // With bNoRepeat: the hashes of the files drawn in the search's round, as
    // ReadHistoryAhead read them, stored by it (release) while the walk runs.
    // The walk, once it loads them (acquire), notes the files among them as
    // it goes, which spares the draw a pass over every file.
    std::atomic<const CHashSet*> pDrawnAhead{nullptr};
    // What the job's no-repeat draws keep from one to the next
    // (engine/KnownRound.h), made by the first. Each program that draws has
    // its own: they share only the history file.
    std::shared_ptr<KnownRound> pKnownRound;
};

// The walk of job.walk: clears and fills job.tables, stores dwProgress as it
// goes, writes dwFound and bComplete. Polls bStop; draws nothing. On any one
// thread; the tables are its own while it runs.
void WalkIntoTables(SearchJob& job);

// For the thread that waits for the walk of a job with bNoRepeat, while the
// walk runs: reads the history without its lock (the draw takes it and reads
// only what others added meanwhile) and offers the walk the search's drawn
// files (pDrawnAhead). Reads only; a history that cannot be read is left to
// the draw, which says so.
void ReadHistoryAhead(SearchJob& job);

// The thread functions of a search (AfxBeginThread); pParam is the SearchJob.
// Each ends by calling the job's fnDone as its last act, and returns 0.
// SearchWorker: WalkIntoTables, then DrawFromTables.
UINT SearchWorker(LPVOID pParam);

// A draw from the tables of the last walk with bNoRepeat (the search lock on):
// DrawFromTables, whose history may keep it waiting for a while. The tables
// are read only; no walk runs meanwhile.
UINT DrawWorker(LPVOID pParam);

// The walk alone, for a front end that draws from the tables itself:
// WalkIntoTables.
UINT WalkWorker(LPVOID pParam);

// The draw of one file from the tables the last walk left, after a walk and
// for a locked draw alike (no walk running): szResult is the entry of the
// file table at the count times dRandom, truncated, as its folder's path, a
// separator and its name; empty with no files. With bByFolder, the pick of
// the folder by dRandom and of the file in it by dInFolder instead. With
// bNoRepeat, the pick among the undrawn files (see DrawnEntries.h), and then
// dwRemaining, bNewRound and bHistorySaved too.
void DrawFromTables(SearchJob& job);

// Draws up to nCount different files from the tables into paths, in draw
// order, each with the next of nextFraction's fractions: draw i takes the file
// at remaining × fraction, truncated, of the walk's order without the files
// drawn before it in this call, and with bNoRepeat without the search's history
// too; with bByFolder each draw takes the next two fractions, for a folder
// among those that keep such files and for one of its files. When none remain, with bNoRepeat a new
// round begins (the search's history is forgotten; this call's files stay left out) as long as that
// leaves any; otherwise the drawing ends, so fewer files come out when fewer match. dwRemaining
// counts the files the round still has to draw, this call's files from before its new round among
// them. With bNoRepeat it also writes dwRemaining, bNewRound (1 when any draw began a round) and
// bHistorySaved, and adds every drawn file to the history.
void DrawSeveralFromTables(SearchJob& job, std::size_t nCount,
                           const std::function<double()>& nextFraction,
                           std::vector<std::string>& paths);
