#pragma once
// Files that the program keeps for itself between runs, beside no settings:
// the folder they live in, and whole-file reading and atomic replacement.

#include <string>

// $XDG_STATE_HOME/velbrina, or ~/.local/state/velbrina when XDG_STATE_HOME is
// unset, empty or not an absolute path; empty when neither it nor HOME gives
// an absolute path. The folder itself may not exist yet.
std::string GetStateFolder();

enum class StateFileRead { Read, Missing, Failed };

// The whole file into strText (emptied first). Missing: there is no such file;
// Failed: it exists but could not be read, and strText is to be ignored.
StateFileRead ReadStateFile(const std::string& strPath, std::string& strText);

// Puts strText in place of the file at strPath in one rename, its folder (and
// the folders above it) made with mode 0700 when missing: a reader or a crash
// finds either the old file or the new one, whole (the data is not flushed to
// the disk first, so a power cut can leave an empty file). A new file gets
// mode 0600.
// False when it could not be done; the old file, if any, is then untouched.
bool ReplaceStateFile(const std::string& strPath, const std::string& strText);

// Renames the file to strPath + ".damaged" (over an older one of that name), so
// that a new file can be begun without losing what the old one held. False
// when the rename failed.
bool SetStateFileAside(const std::string& strPath);
