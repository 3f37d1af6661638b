#pragma once
// Files that the program keeps for itself between runs, beside no settings:
// the folder they live in, their atomic replacement, and the lock under which
// one writer at a time reads, changes and replaces a file.

#include "platform/system/FileLock.h"

#include <string>

// $XDG_STATE_HOME/velbrina, or ~/.local/state/velbrina when XDG_STATE_HOME is
// unset, empty or not an absolute path; empty when neither it nor HOME gives
// an absolute path. The folder itself may not exist yet.
std::string GetStateFolder();

// Puts strText in place of the file at strPath in one rename, its folder (and
// the folders above it) made with mode 0700 when missing: a reader or a crash
// finds either the old file or the new one, whole (the data is not flushed to
// the disk first, so a power cut can leave an empty file). A new file gets
// mode 0600.
// False when it could not be done; the old file, if any, is then untouched.
// Its writer holds the file's CStateFileLock (below): the one temporary,
// strPath + ".tmp", is then never another writer's.
bool ReplaceStateFile(const std::string& strPath, const std::string& strText);

// Renames the file to strPath + ".damaged" (over an older one of that name), so
// that a new file can be begun without losing what the old one held. False
// when the rename failed.
bool SetStateFileAside(const std::string& strPath);

// An exclusive hold on a state file for one read, change and replace: while
// one is held, another that asks for the same file, in this process or in
// another copy of the program, waits until it is released. Without it, two
// writers that read the same old file would each replace it with their own
// change alone. The lock is on strPath + ".lock", which stays beside the file:
// removing it could leave two writers each holding a lock on a file of that
// name, one removed, at the same time.
class CStateFileLock : public CFileLock {
  public:
    // Waits for the lock, its folders made as ReplaceStateFile makes them.
    // False, errno set, when it could not be taken; it is then not held.
    bool Take(const std::string& strPath);
};
