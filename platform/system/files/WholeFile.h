#pragma once
// A file read whole, and a file replaced whole by a temporary renamed over it:
// the steps that the settings file and the state files share, whatever lock
// each of them keeps its writers in turn with.

#include <string>
#include <string_view>
#include <sys/types.h>

// Makes each missing folder on the way to the file at strPath, from the top
// down, with mode 0700 (an existing one is taken as it is). False when one
// could not be made or the file's folder is no folder.
bool MakeFoldersOf(const std::string& strPath);

enum class FileRead { Read, Missing, Failed };

// Which file a read found, so that a later open by the same name can tell
// whether it has the same one.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The whole file into text (emptied first) and, when pMode is given, its
// permission bits into *pMode. Missing: there is no such file; Failed: it
// exists but could not be read (errno says why), or it is no regular file
// (a FIFO, a device, a folder: EINVAL), and text is to be ignored.
FileRead ReadWholeFile(const char* pszPath, std::string& text, mode_t* pMode = nullptr);
// As ReadWholeFile, but a symbolic link in the file's place is not followed:
// Failed, with errno ELOOP.
FileRead ReadWholeFileNotLinked(const char* pszPath, std::string& text);

// The three below read the history (StateFile.h): a link in its place is not
// followed either (Failed, ELOOP), and *pFound, when given, is the file read.
// As ReadWholeFileNotLinked, text made with room for nRoom bytes more, for a
// caller that adds to it: a string that grows copies itself whole.
FileRead ReadWholeFileWithRoom(const char* pszPath, std::size_t nRoom, std::string& text,
                               FileIdentity* pFound = nullptr);
// As ReadWholeFileNotLinked, but no more than the first nBytes of the file.
FileRead ReadFileStart(const char* pszPath, std::size_t nBytes, std::string& text);
// As ReadWholeFileNotLinked, for a file that is expected to begin with start:
// the bytes of the file are compared with start as they are read, and only
// those after it are kept, in rest. bBegins tells whether the file was read
// and began with start; when it did not, rest is empty and the reading
// stopped there. pStartFrom, when given, is the file that start was read
// from, for a file that is only ever added to at its end and otherwise
// replaced whole (under another identity): where the file is still that one
// and at least as long, only the last few KiB of start are read and compared,
// the check that the name has not come to another file of the same identity
// (an inode number given again) meanwhile.
FileRead ReadFileAfter(const char* pszPath, std::string_view start, std::string& rest,
                       bool& bBegins, FileIdentity* pFound = nullptr,
                       const FileIdentity* pStartFrom = nullptr);

// Writes data into the temporary file tempPath, open for writing at fd, closes
// fd and renames the temporary over path, so that a reader or a crash finds
// either the old file or the new one, whole. bFlush: the data reaches the disk
// before the rename, so that a power cut cannot leave an empty file either.
// False, the temporary removed, when a step failed; errno tells the first.
bool RenameTemporaryOver(int fd, const std::string& tempPath, const std::string& path,
                         const std::string& data, bool bFlush);
