#pragma once
// The command line of velbrina-draw:
//   velbrina-draw [--subfolders] [--wildcard LIST] [--seed N | --fraction F] [--jobs N] FOLDER

#include "platform/system/WinTypes.h"

#include <cstdint>
#include <string>

struct DrawArguments {
    bool bHelp = false;          // --help: print the usage and do nothing else
    bool bVersion = false;       // --version: print the version and do nothing else
    std::uint8_t bSubFolder = 0; // --subfolders
    std::string strWildCard = "*";
    bool bSeed = false; // --seed N given: draw the generator's first fraction
    DWORD dwSeed = 0;
    bool bFraction = false; // --fraction F given: draw with F itself
    double dFraction = 0.0;
    unsigned nJobs = 0;    // --jobs N: threads that list folders; 0 until given
    std::string strFolder; // bytes as given, never decoded
};

// The one-line synopsis, and the longer text that --help prints.
extern const char DRAW_USAGE[];
extern const char DRAW_HELP[];

// Reads argv[1..argc-1]. On a bad command line returns false with a one-line
// reason in strError (no trailing newline) and leaves args partly filled.
bool ParseDrawArguments(int argc, const char* const* argv, DrawArguments& args,
                        std::string& strError);
