#pragma once
// Whether a stream is a terminal that a person watches: a line that rewrites
// itself there is read as progress, while in a file or pipe it is noise.

#include <cstdio>

bool IsTerminal(std::FILE* pFile);
