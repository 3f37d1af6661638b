#pragma once
// Files that the program keeps for itself between runs, beside no settings:
// the folder they live in, their atomic replacement, appends to them, and the
// lock under which one writer at a time reads, changes and writes a file.
// Each lives in a folder that only the user controls (PrivateFolder.h), which
// the lock checks, and none is reached through a symbolic link in its place.

#include "platform/system/files/FileLock.h"
#include "platform/system/files/PrivateFolder.h"
#include "platform/system/files/WholeFile.h"

#include <atomic>
#include <cstdint>
#include <string>

// Puts strText in place of the file at strPath in one rename, its folder (and
// the folders above it) made with mode 0700 when missing: a reader or a crash
// finds either the old file or the new one, whole (the data is not flushed to
// the disk first, so a power cut can leave an empty file). A new file gets
// mode 0600; *pWritten (when given) is the file put in place.
// False when it could not be done; the old file, if any, is then untouched.
// Its writer holds the file's CStateFileLock (below): the one temporary,
// strPath + ".tmp", is then never another writer's.
bool ReplaceStateFile(const std::string& strPath, const std::string& strText,
                      FileIdentity* pWritten = nullptr);

// Reads the state file at strPath whole into text, as ReadWholeFile does, for
// a reader that must not be led astray by another user: a symbolic link in
// the file's place is refused (Failed, ELOOP), and so is a file whose folder
// is not private (IsPrivateFolder: Failed, EPERM), where another user could
// have put it. Missing: no such file, or no folder for it.
FileRead ReadStateFile(const std::string& strPath, std::string& text);

// Adds strText at the end of the regular file at strPath, which must be the
// file expected: the one read (ReadFileAfter, ReadWholeFileWithRoom) or
// written last under the lock. A link in its place is not followed, and
// another file under its name is left as it is. All of strText or none of it:
// a write cut short by a full disk is cut back off the file, so that its
// records stay whole. False when the file could not be opened, was another,
// or the write failed (errno says why; ESTALE for another file). Only a kill
// in the middle of the write can leave part of strText at the end, which the
// file's reader must know to pass over. Its writer holds the file's
// CStateFileLock.
bool AppendToStateFile(const std::string& strPath, const std::string& strText,
                       const FileIdentity& expected);

// Whether something stands at strPath that no state file can be: a symbolic
// link, whatever it leads to, a socket, a FIFO, a device or a folder.
bool IsNoStateFile(const std::string& strPath);

// Renames the file to strPath + ".damaged", or, when that name is taken, to
// the first free one of strPath + ".damaged.2", ".damaged.3" and so on, so
// that a new file can be begun without losing what the old one held and no
// file is overwritten. The name it went to, or empty when it could not be
// renamed.
std::string SetStateFileAside(const std::string& strPath);

// An exclusive hold on a state file for one read, change and write: while one
// is held, another that asks for the same file, in this process or in another
// copy of the program, waits until it is released. Without it, two writers
// that read the same old file would each replace it with their own change
// alone. The lock is on strPath + ".lock", which stays beside the file:
// removing it could leave two writers each holding a lock on a file of that
// name, one removed, at the same time.
class CStateFileLock : public CFileLock {
  public:
    enum class Taken { Held, Busy, Refused, Failed };
    // Waits for the lock, its folders made as ReplaceStateFile makes them, for
    // at most about LOCK_WAIT_MS, and no longer once *pStop (when given) is
    // raised: a holder that has been stopped or hangs must not hold up every
    // other draw. Held: taken; Busy: another holder kept it all that time;
    // Refused: the file's folder is not one that only the user controls
    // (Folder() says why, errno is EPERM), and nothing was made in it;
    // Failed: it could not be taken at all (errno says why). Only Held leaves
    // it held.
    Taken Take(const std::string& strPath, const std::atomic<std::uint8_t>* pStop = nullptr);
    // What the last Take found the file's folder to be.
    FolderTrust Folder() const { return m_folder; }

    static constexpr unsigned LOCK_WAIT_MS = 2000;

  private:
    FolderTrust m_folder = FolderTrust::NoFolder;
};

// What the folder of the state file at strPath is to this user
// (TrustOfFolder), its links followed: the folder may be reached through a
// link (a state folder kept elsewhere); the files in it never are.
FolderTrust StateFolderTrust(const std::string& strPath);
