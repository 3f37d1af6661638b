#pragma once
// Folders that only the user controls, for the files that another user must
// not be able to make, hold or replace first: the clipboard's lock, the state
// files. In such a folder nobody else can plant a link that sends a write into
// another of the user's files, or hold a lock that every copy waits on.

#include <string>

enum class FolderTrust {
    // The user's own, and nobody else may write into it.
    Private,
    // Another user's (root's included, for any other user).
    NotOwn,
    // The user's own, but its group or everybody may write into it.
    OthersMayWrite,
    // Nothing there, or no folder.
    NoFolder,
};

// What the folder at strFolder is to this user (the effective one, who owns
// the files it makes). bFollowLink: a symbolic link in its place is judged by
// the folder it leads to; otherwise a link is NoFolder.
FolderTrust TrustOfFolder(const std::string& strFolder, bool bFollowLink);

// Whether strFolder is a folder of this user's that no other user may write
// into: then nobody else can make, replace or hold a file in it. A symbolic
// link in its place does not count.
bool IsPrivateFolder(const std::string& strFolder);

// Makes the folder and those above it (mode 0700) unless they are there, and
// tells whether it is then private (IsPrivateFolder).
bool MakePrivateFolder(const std::string& strFolder);
