#pragma once
// The options of the options dialog. They apply from the next search on and
// live in the settings file's section of their own, so that the main window's
// keys keep their meaning. Every option is off by default.

#include "platform/system/WinTypes.h"

#include <cstdint>
#include <string>

struct SearchJob;

struct DrawOptions {
    // 1: a draw leaves out the files drawn before for the same search.
    std::uint8_t bNoRepeat = 0;
    // 1: names that begin with "." take no part in the walk.
    std::uint8_t bSkipHidden = 0;
    // 1: the walk enters no folder on another file system.
    std::uint8_t bOneFileSystem = 0;
    // A wildcard list of folder names the walk does not enter; empty: none.
    std::string szExcludeFolders;
};

// The stored options; a missing key is its option off. Any non-zero number
// turns an option on.
DrawOptions ReadDrawOptions();
// One write per key; FALSE when any of them failed.
BOOL WriteDrawOptions(const DrawOptions& options);

// Gives the job the options for its search.
void ApplyDrawOptions(const DrawOptions& options, SearchJob& job);
