#pragma once
// velbrina-draw's whole run: reads the command line, walks the folder with the
// search worker on its own thread, and prints the drawn path on pOut and the
// status line (the not-found text before it when nothing matched; no status
// line with --quiet) on pErr. Its texts are in the language of the program's
// texts and the locale's code set; the path is the name's bytes.

#include "cli/DrawExit.h"

#include <cstdio>

DrawExit RunDrawCommand(int argc, const char* const* argv, std::FILE* pOut, std::FILE* pErr);
