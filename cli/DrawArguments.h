#pragma once
// The command line of velbrina-draw:
//   velbrina-draw [--subfolders] [--wildcard LIST] [--seed N | --fraction F] [--jobs N]
//                 [--quiet] [OPTION]... FOLDER...

#include "engine/WalkOptions.h"
#include "platform/system/base/WinTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct DrawArguments {
    bool bHelp = false;    // --help: print the usage and do nothing else
    bool bVersion = false; // --version: print the version and do nothing else
    bool bQuiet = false;   // --quiet: no status line
    // FOLDER, bytes as given and never decoded, and any further FOLDERs; --subfolders; --wildcard
    // LIST
    // ("*" unless given); --skip-hidden; --one-file-system; --exclude LIST,
    // each one given joined by "; ", as one list.
    WalkOptions walk = [] {
        WalkOptions walk;
        walk.szWildCard = "*";
        return walk;
    }();
    std::optional<DWORD> seed;      // --seed N: draw the generator's first fraction
    std::optional<double> fraction; // --fraction F: draw with F itself
    std::optional<unsigned> jobs;   // --jobs N: threads that list folders
    DWORD dwCount = 1;              // --count N: draw N different files
    bool bPrint0 = false;           // --print0: end each path with a NUL byte
    std::uint8_t bNoRepeat = 0;     // --no-repeat
    std::uint8_t bByFolder = 0;     // --by-folder: every folder the same chance
    bool bForget = false;           // --forget: clear the search's history, draw nothing
    std::string strHistoryFile;     // --history FILE; empty: the shared history
};

// What an option's value is.
enum class OptionValue { None, Text, WholeNumber, Fraction };

// What an option gave on the command line: its value, and the option as the
// user wrote it (-n, --count), for the messages about it.
struct GivenOption {
    const char* pszValue;
    const std::string& strWritten;
};

// One option of velbrina-draw: how it is written, the value it takes, how it
// is told in --help, and what it sets.
struct DrawOption {
    const char* pszLong; // without its "--"
    char cShort;         // 0: none
    OptionValue value;
    const char* pszValueName; // the value in --help (LIST, N); null for a switch
    DWORD dwLeast = 0;        // the whole numbers it takes
    DWORD dwMost = 0;
    bool bOnce = false; // given again, it is refused
    // Its lines in --help; each '\n' begins another under the first.
    const char* pszHelp = "";
    // Puts the option into args: false, with the reason in strError, when its
    // value is not one it takes or it may not be given with what came before.
    bool (*pfnSet)(DrawArguments& args, const DrawOption& option, const GivenOption& given,
                   std::string& strError) = nullptr;
};

// Every option, in the order --help lists them.
std::span<const DrawOption> DrawOptions();

// The one-line synopsis, and the longer text that --help prints.
extern const char DRAW_USAGE[];
std::string DrawHelp();

// Reads argv[1..argc-1]. On a bad command line returns false with a one-line
// reason in strError (no trailing newline, in the language of the program's
// texts) and leaves args partly filled.
bool ParseDrawArguments(int argc, const char* const* argv, DrawArguments& args,
                        std::string& strError);
