#pragma once
// The folder of a path, found one way everywhere: at the last separator that is
// a character of its own in the current multibyte code page (_mbsrchr), so that
// the trail byte of a double-byte character is never taken for one.

#include <string>

// The path up to and with its last separator: "/music/" of "/music/a.mp3", "/"
// of "/a.mp3". Empty when the path has no separator.
std::string FolderPartOf(const std::string& strPath);

// The folder as a folder is named: the path cut before its last separator, but
// "/" for what lies directly in the root ("/music" of "/music/a.mp3", "/" of
// "/a.mp3"), never the empty text. Empty when the path has no separator.
std::string FolderOf(const std::string& strPath);
