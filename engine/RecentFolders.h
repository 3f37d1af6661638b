#pragma once
// The folders drawn from lately, newest first: every draw of the window adds
// its folder, and the desktop's search offers them. One file in the state
// folder, shared by every copy of the program, holds them: a first line naming
// the format, then each folder's path followed by a zero byte, so that any
// name a folder may have (line breaks, bytes that are no UTF-8) reads back as
// it was written.

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t RECENT_FOLDERS_KEPT = 10;

// The file in the state folder (platform/system/files/StateFile.h); empty
// when the environment names no home.
std::string DefaultRecentFoldersPath();

// The folders the file holds, newest first, each once, absolute and normal
// (NormalFolderPath), at most RECENT_FOLDERS_KEPT. None when the file is
// missing, is no such file, or may not be trusted (ReadStateFile: a link in
// its place, a folder another user may write). A folder removed or unmounted
// since is kept, for when it is back: whoever offers them checks.
std::vector<std::string> ReadRecentFolders(const std::string& strPath);

// Puts strFolder, absolute and normal, first in the file, in place of its
// older entry, and lets the oldest beyond RECENT_FOLDERS_KEPT go; the file is
// replaced whole, private to the user. Never waits: another copy holding the
// file's lock at that moment (for the few microseconds of its own change)
// makes this one false, as does a file that may not be trusted or could not
// be written. A file that is not of this kind, or a link in its place, is set
// aside (SetStateFileAside), never overwritten or written through.
bool RecordRecentFolder(const std::string& strPath, const std::string& strFolder);
