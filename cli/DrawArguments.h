#pragma once
// The command line of velbrina-draw:
//   velbrina-draw [--subfolders] [--wildcard LIST] [--seed N | --fraction F] [--jobs N]
//                 [--quiet] [OPTION]... FOLDER

#include "engine/WalkOptions.h"
#include "platform/system/WinTypes.h"

#include <cstdint>
#include <string>

struct DrawArguments {
    bool bHelp = false;    // --help: print the usage and do nothing else
    bool bVersion = false; // --version: print the version and do nothing else
    bool bQuiet = false;   // --quiet: no status line
    // FOLDER, bytes as given and never decoded; --subfolders; --wildcard LIST
    // ("*" unless given); --skip-hidden; --one-file-system; --exclude LIST,
    // each one given joined by "; ", as one list.
    WalkOptions walk = [] {
        WalkOptions walk;
        walk.szWildCard = "*";
        return walk;
    }();
    bool bSeed = false; // --seed N given: draw the generator's first fraction
    DWORD dwSeed = 0;
    bool bFraction = false; // --fraction F given: draw with F itself
    double dFraction = 0.0;
    unsigned nJobs = 0;         // --jobs N: threads that list folders; 0 until given
    DWORD dwCount = 1;          // --count N: draw N different files
    bool bPrint0 = false;       // --print0: end each path with a NUL byte
    std::uint8_t bNoRepeat = 0; // --no-repeat
    bool bForget = false;       // --forget: clear the search's history, draw nothing
    std::string strHistoryFile; // --history FILE; empty: the shared history
};

// The one-line synopsis, and the longer text that --help prints.
extern const char DRAW_USAGE[];
extern const char DRAW_HELP[];

// Reads argv[1..argc-1]. On a bad command line returns false with a one-line
// reason in strError (no trailing newline, in the language of the program's
// texts) and leaves args partly filled.
bool ParseDrawArguments(int argc, const char* const* argv, DrawArguments& args,
                        std::string& strError);
