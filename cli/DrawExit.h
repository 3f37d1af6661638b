#pragma once
// How velbrina-draw ends, and the one conversion into the status a shell sees.

enum class DrawExit : int {
    Success = 0,      // a file was drawn and its path printed (or --help, --version asked for)
    NotFound = 1,     // no file matched (also when a stop came before any was found)
    BadUsage = 2,     // bad arguments, or a folder that does not exist or cannot be listed
    OutputFailed = 3, // the drawn path could not be written out
};

constexpr int ExitStatus(DrawExit exit) {
    return static_cast<int>(exit);
}
