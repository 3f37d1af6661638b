#pragma once
// What the listing and its read-ahead share (inside the listing layer only):
// the one way a folder is opened for its listing, the blocks that its entries
// are read into, straight from getdents64, and how an entry's kind is told.

#include <cstddef>
#include <dirent.h>

struct FileFilter;

struct CListingBlock {
    static constexpr std::size_t SIZE = 32768;
    // The next block of the same listing, read ahead.
    CListingBlock* pNext = nullptr;
    // The bytes of whole entries held, from the start of data.
    std::size_t nUsed = 0;
    alignas(dirent64) char data[SIZE];
};

// Opens the folder pszFolder (of any length) to list it: a descriptor, or -1.
int OpenFolder(const char* pszFolder);

// What an entry is to a walk: a folder to enter, a file to match, or neither
// (a FIFO, a socket, a device, a link that dangles or names none of these).
enum class EntryKind { Folder, File, Neither };

// The kind that the read-ahead writes into an entry it has found to be
// neither: one that the listing never gives for a link or an unknown kind, so
// that KindOfEntry tells it without a second status read.
constexpr unsigned char DT_NEITHER = DT_WHT;
// The kind that the read-ahead writes into a link, or an entry of no kind, that
// it has found to be a folder: a folder to enter, though not one that the
// listing itself shows as a folder (an entry of its kind has no identity).
constexpr unsigned char DT_FOLDER_LINK = DT_WHT + 1;

// The kinds that the read-ahead writes into a file whose name the walk's
// filter matches, once it has read the file's status: kept by the filter, or
// left out. A file of DT_REG was not asked about.
constexpr unsigned char DT_FILE_KEPT = DT_WHT + 2;
constexpr unsigned char DT_FILE_LEFT_OUT = DT_WHT + 3;

// The kind of the entry pszName of the open folder nFolder, by its status,
// links followed.
EntryKind KindByStatus(int nFolder, const char* pszName);

// Whether the filter keeps the file pszName of the open folder nFolder, by its
// status, links followed; a file whose status cannot be read is left out.
bool StatusKeeps(int nFolder, const char* pszName, const FileFilter& filter);

// The kind of an entry of the open folder nFolder: by the kind the listing
// gives, and by its status only for links and for file systems that give no
// kind.
inline EntryKind KindOfEntry(int nFolder, const dirent64& entry) {
    switch (entry.d_type) {
    case DT_DIR:
    case DT_FOLDER_LINK:
        return EntryKind::Folder;
    case DT_REG:
    case DT_FILE_KEPT:
    case DT_FILE_LEFT_OUT:
        return EntryKind::File;
    case DT_LNK:
    case DT_UNKNOWN:
        return KindByStatus(nFolder, entry.d_name);
    default:
        return EntryKind::Neither;
    }
}
