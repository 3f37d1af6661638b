#pragma once
// The settings file: a plain "[Section]" / "key=value" text file read and
// written by our own code. Names match ASCII case-insensitively on reading, and
// spaces and tabs around names and values are not part of them; ';' lines are
// comments; a UTF-8 byte order mark at the start is skipped. Values are bytes
// of any length, never decoded or escaped; one pair of double quotes around a
// value is not part of it, so a value with outer blanks is stored quoted and
// reads back exactly. Only the first section of a name counts.

#include "platform/system/base/WinTypes.h"

#include <string>
#include <vector>

// The value of `key` in `section`, or `deflt` (null: empty text) when the file,
// the section or the key is missing or the file cannot be read. A key written
// with an empty value reads as the empty text, not as the default. The value is
// returned whole, where the first platform fills a buffer and cuts it; a null
// section or key lists no names here, it finds nothing.
std::string GetPrivateProfileStringA(const char* section, const char* key, const char* deflt,
                                     const char* path);

// The value of `key` read as the first platform reads it: blanks, an
// optional '+' or '-', then the decimal digits that follow, as many as there
// are ("-1", "+2", "007", 3 for "3abc", 0 for "abc", "- 7" or "0x10"); digits
// beyond 32 bits wrap around. `deflt` when the file, the section or the key is
// missing, or the value is empty.
int GetPrivateProfileIntA(const char* section, const char* key, int deflt, const char* path);

// Sets `key` in `section` to `value`: the value is replaced on the key's own
// line, or the key is added after the section's last key, or the section is
// added at the end of the file (a new file holds "[section]\nkey=value\n").
// Every other byte of the file stays (its byte order mark too), and added lines
// end as the file's do.
// The file is replaced whole by a rename, or not at all: FALSE then, and the old
// file is untouched. It is FALSE too, with the file untouched, for an entry
// that could add lines or keys: a line break in any of the three texts, '=' in
// the key or a key that begins with '[' or ';', ']' in the section name, or an
// empty name; for a file that exists but cannot be read; and for a file that
// this process may not write, or that has no write bit for anyone (one made
// read-only keeps its values, even for root), although the rename would need
// only the folder's permission. A null section, key or
// value is FALSE too: nothing is ever deleted (the first platform deletes the
// section or the key).
// A path that is a symbolic link is written through: the file at the end of
// its links is replaced, and the link stays. Each link on the way must be the
// user's own or lie in a folder that nobody else may write into; else the
// write is FALSE with EPERM and nothing is written, as another user could have
// planted the link to send the settings into a file of this user's. A file with other hard links is
// replaced by a new file under this name only, since writing in place could
// leave it half-written: the other names keep the old values.
// The temporary file is "<file>.tmp" beside the file written; a kill during a
// write leaves at most that one, and the next write removes it. A replaced file
// keeps its permission bits; a new one gets 0666 less the umask.
// After FALSE, errno tells why, for the caller that reports a failed save:
// EACCES (or EROFS, EPERM) for a file or folder that may not be written, ENOSPC
// for a full disk, EINVAL for an entry that could add lines or keys, and so on.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path);

struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

// Sets each entry in turn, as WritePrivateProfileStringA would one after
// another, in one replacement of the file: a reader, a crash or a second writer
// finds every entry of this call in the file or none of them. An entry that
// could add lines or keys is left out, the others are written, and the result
// is FALSE with errno EINVAL; otherwise as WritePrivateProfileStringA.
BOOL WritePrivateProfileEntries(const std::vector<ProfileEntry>& entries, const char* path);
