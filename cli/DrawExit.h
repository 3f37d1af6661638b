#pragma once
// How velbrina-draw ends, and the one conversion into the status a shell sees.

enum class DrawExit : int {
    Success = 0,      // a file drawn and its path printed (or --help, --version, --forget done)
    NotFound = 1,     // no file matched (also when a stop came before any was found)
    BadUsage = 2,     // bad arguments, or a folder that does not exist or cannot be listed
    OutputFailed = 3, // the drawn path (with --forget, the history) could not be written
};

constexpr int ExitStatus(DrawExit exit) {
    return static_cast<int>(exit);
}
