#pragma once
// The command line of velbrina:  velbrina [--draw] [FOLDER], or
// --search-service, --help or --version.

#include <string>

struct AppArguments {
    bool bHelp = false;    // --help: print the usage, open no window
    bool bVersion = false; // --version: print the version, open no window
    bool bDraw = false;    // --draw: draw at once, as a click on the draw button
    // --search-service: serve the desktop's search, with no window
    bool bSearchService = false;
    bool bFolder = false;  // a FOLDER was given
    std::string strFolder; // bytes as given, never decoded
};

// What --help prints.
extern const char APP_HELP[];

// Reads argv[1..argc-1]. On a bad command line returns false with a one-line
// reason in strError (no trailing newline).
bool ParseAppArguments(int argc, const char* const* argv, AppArguments& args,
                       std::string& strError);

// strFolder as an absolute path: a relative one is taken from the current
// folder; "." parts and doubled or trailing separators are dropped, and "x/.."
// too where the shorter path names the same folder.
std::string AbsoluteFolder(const std::string& strFolder);

// The folder that holds the file strFile, as an absolute path made as
// AbsoluteFolder makes one: the path cut before its last separator, as a drop
// cuts it, so that a file directly in the root folder gives the root itself.
std::string FolderOfFile(const std::string& strFile);
