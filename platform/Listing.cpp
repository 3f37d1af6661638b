/*
 * Lists folders through the Win32 find calls on top of opendir and readdir, with the DIR pointer
 * itself as the search handle. FindFirstFileA opens the folder and gives its first entry,
 * FindNextFileA gives one more per call, and FindClose must end a search that succeeded. While a
 * CListingScope lives on the calling thread, a folder, known by device and inode, can be listed
 * once only. One observer for the whole process hears of searches as they start and close.
 */
#include "platform/Listing.h"

#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace {

thread_local CListingScope* t_pScope = nullptr;
std::atomic<CListingObserver*> g_pObserver{nullptr};

bool IsDotOrDotDot(const char* pszName) {
    return pszName[0] == '.' && (pszName[1] == 0 || (pszName[1] == '.' && pszName[2] == 0));
}

void FillEntry(DIR* pDir, const dirent* pEntry, WIN32_FIND_DATAA* pFindData) {
    bool bFolder = pEntry->d_type == DT_DIR;
    if (pEntry->d_type == DT_LNK || pEntry->d_type == DT_UNKNOWN) {
        // Only here is the entry's status read: links (followed, so that a link
        // to a folder is a folder) and file systems that give no kind.
        struct stat status {};
        // A link whose target is gone fails fstatat and so counts as a file.
        bFolder =
            IsDotOrDotDot(pEntry->d_name) ||
            (fstatat(dirfd(pDir), pEntry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode));
    }
    pFindData->dwFileAttributes = bFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    pFindData->cFileName = pEntry->d_name;
}

} // namespace

HANDLE FindFirstFileA(const char* pszPattern, WIN32_FIND_DATAA* pFindData) {
    // Told before the pattern is checked: a search that fails below is reported too, and no
    // OnFindClose follows it.
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnFindFirstFile(pszPattern);
    std::size_t nLength = std::strlen(pszPattern);
    if (nLength < 2 || pszPattern[nLength - 1] != '*' || pszPattern[nLength - 2] != '/')
        return INVALID_HANDLE_VALUE;
    // The folder keeps the separator: "/*" lists "/", and "a//*" lists "a//".
    thread_local std::string t_strFolder;
    t_strFolder.assign(pszPattern, nLength - 1);
    DIR* pDir = opendir(t_strFolder.c_str());
    if (!pDir)
        return INVALID_HANDLE_VALUE;
    // Asked of the opened folder, not of its path, so a link that leads back to a folder already
    // listed is refused here instead of being walked again.
    if (t_pScope) {
        struct stat status {};
        if (fstat(dirfd(pDir), &status) != 0 ||
            !t_pScope->MarkListed(static_cast<std::uint64_t>(status.st_dev),
                                  static_cast<std::uint64_t>(status.st_ino))) {
            closedir(pDir);
            return INVALID_HANDLE_VALUE;
        }
    }
    const dirent* pEntry = readdir(pDir);
    if (!pEntry) {
        closedir(pDir);
        return INVALID_HANDLE_VALUE;
    }
    FillEntry(pDir, pEntry, pFindData);
    return pDir;
}

BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* pFindData) {
    DIR* pDir = static_cast<DIR*>(hFindFile);
    const dirent* pEntry = readdir(pDir);
    if (!pEntry)
        return FALSE;
    FillEntry(pDir, pEntry, pFindData);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    BOOL bClosed = closedir(static_cast<DIR*>(hFindFile)) == 0;
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnFindClose();
    return bClosed;
}

// Scopes nest: the newest is in force, and its end brings back the one around it, so they must end
// in reverse order on their own thread.
CListingScope::CListingScope() : m_pOuter(t_pScope) {
    t_pScope = this;
}

CListingScope::~CListingScope() {
    t_pScope = m_pOuter;
}

bool CListingScope::MarkListed(std::uint64_t nDevice, std::uint64_t nInode) {
    return m_listed.insert(FolderId{nDevice, nInode}).second;
}

CListingObserver::CListingObserver() {
    g_pObserver.store(this);
}

CListingObserver::~CListingObserver() {
    g_pObserver.store(nullptr);
}
