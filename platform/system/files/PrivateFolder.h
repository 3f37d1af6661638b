#pragma once
// Folders that only the user controls, for the files that another user must
// not be able to make, hold or replace first: the clipboard's lock, the state
// files.

#include <string>

// Whether strFolder is a folder of this user's that no other user may write
// into: then nobody else can make, replace or hold a file in it. A symbolic
// link in its place does not count.
bool IsPrivateFolder(const std::string& strFolder);

// Makes the folder and those above it (mode 0700) unless they are there, and
// tells whether it is then private (IsPrivateFolder).
bool MakePrivateFolder(const std::string& strFolder);
