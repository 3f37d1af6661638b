#pragma once
// velbrina-draw's whole run: reads the command line, walks the folder with the
// search worker on its own thread, and prints the drawn path on pOut and the
// status line (the not-found text before it when nothing matched) on pErr.

#include "cli/DrawExit.h"

#include <cstdio>

DrawExit RunDrawCommand(int argc, const char* const* argv, std::FILE* pOut, std::FILE* pErr);
