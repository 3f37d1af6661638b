#include "platform/system/Listing.h"

#include "platform/system/DotNames.h"
#include "platform/system/SystemCall.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

thread_local CListingScope* t_pScope = nullptr;
std::atomic<CListingObserver*> g_pObserver{nullptr};

// One open listing. The entries come straight from getdents64 in blocks, not
// through opendir: opendir reads the folder's status on its own, and a walk
// that records each folder (CListingScope) would read it a second time, one
// system call more for every folder of the tree.
struct CFolderListing {
    int nFolder;
    std::size_t nNext = 0;
    std::size_t nEnd = 0;
    alignas(dirent64) char buffer[32768];
};

// Reads the listing's next block; false at the end of the listing and when
// reading fails. Out of line, as is the status read below: a folder needs them
// once or twice, while the lines around them run for every entry.
[[gnu::noinline]] bool ReadBlock(CFolderListing* pListing) {
    ssize_t nRead = RetryOnInterrupt(
        [&] { return getdents64(pListing->nFolder, pListing->buffer, sizeof pListing->buffer); });
    if (nRead <= 0)
        return false;
    pListing->nNext = 0;
    pListing->nEnd = static_cast<std::size_t>(nRead);
    return true;
}

// A walk opens one listing after another: the last one closed on a thread is
// kept for the next one opened there, so that a walk does not allocate and free
// a buffer for every folder.
thread_local std::unique_ptr<CFolderListing> t_pSpareListing;

CFolderListing* TakeListing() {
    CFolderListing* pListing = t_pSpareListing ? t_pSpareListing.release() : new CFolderListing;
    pListing->nNext = 0;
    pListing->nEnd = 0;
    return pListing;
}

void GiveBackListing(CFolderListing* pListing) {
    if (t_pSpareListing)
        delete pListing;
    else
        t_pSpareListing.reset(pListing);
}

// The next entry, reading the next block when this one is used up; null at the
// end of the listing and when reading fails.
const dirent64* NextEntry(CFolderListing* pListing) {
    if (pListing->nNext >= pListing->nEnd && !ReadBlock(pListing))
        return nullptr;
    const dirent64* pEntry = reinterpret_cast<const dirent64*>(pListing->buffer + pListing->nNext);
    pListing->nNext += pEntry->d_reclen;
    return pEntry;
}

// Only here is an entry's status read: links (followed, so that a link to a
// folder is a folder) and file systems that give no kind.
[[gnu::noinline]] bool IsFolderByStatus(const CFolderListing* pListing, const char* pszName) {
    struct stat status {};
    return IsDotOrDotDot(pszName) ||
           (fstatat(pListing->nFolder, pszName, &status, 0) == 0 && S_ISDIR(status.st_mode));
}

void FillEntry(const CFolderListing* pListing, const dirent64* pEntry,
               WIN32_FIND_DATAA* pFindData) {
    bool bFolder = pEntry->d_type == DT_DIR;
    if (pEntry->d_type == DT_LNK || pEntry->d_type == DT_UNKNOWN)
        bFolder = IsFolderByStatus(pListing, pEntry->d_name);
    pFindData->dwFileAttributes = bFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    pFindData->cFileName = pEntry->d_name;
}

} // namespace

HANDLE FindFirstFileA(const char* pszPattern, WIN32_FIND_DATAA* pFindData) {
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnFindFirstFile(pszPattern);
    std::size_t nLength = std::strlen(pszPattern);
    if (nLength < 2 || pszPattern[nLength - 1] != '*' || pszPattern[nLength - 2] != '/')
        return INVALID_HANDLE_VALUE;
    // The folder keeps the separator: "/*" lists "/", and "a//*" lists "a//".
    thread_local std::string t_strFolder;
    t_strFolder.assign(pszPattern, nLength - 1);
    int nFolder = RetryOnInterrupt(
        [&] { return open(t_strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC); });
    if (nFolder < 0)
        return INVALID_HANDLE_VALUE;
    if (t_pScope) {
        struct stat status {};
        if (fstat(nFolder, &status) != 0 ||
            !t_pScope->IsOnScopeDevice(static_cast<std::uint64_t>(status.st_dev)) ||
            !t_pScope->m_listed.Add(static_cast<std::uint64_t>(status.st_dev),
                                    static_cast<std::uint64_t>(status.st_ino))) {
            close(nFolder);
            return INVALID_HANDLE_VALUE;
        }
    }
    CFolderListing* pListing = TakeListing();
    pListing->nFolder = nFolder;
    const dirent64* pEntry = NextEntry(pListing);
    if (!pEntry) {
        close(nFolder);
        GiveBackListing(pListing);
        return INVALID_HANDLE_VALUE;
    }
    FillEntry(pListing, pEntry, pFindData);
    return pListing;
}

BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* pFindData) {
    CFolderListing* pListing = static_cast<CFolderListing*>(hFindFile);
    const dirent64* pEntry = NextEntry(pListing);
    if (!pEntry)
        return FALSE;
    FillEntry(pListing, pEntry, pFindData);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    CFolderListing* pListing = static_cast<CFolderListing*>(hFindFile);
    // Never retried: the descriptor is gone whatever close reports.
    BOOL bClosed = close(pListing->nFolder) == 0;
    GiveBackListing(pListing);
    if (CListingObserver* pObserver = g_pObserver.load())
        pObserver->OnFindClose();
    return bClosed;
}

CListingScope::CListingScope(bool bOneDevice)
    : m_pOuter(t_pScope), m_bOneDevice(bOneDevice), m_bDeviceKnown(false), m_nDevice(0) {
    t_pScope = this;
}

bool CListingScope::IsOnScopeDevice(std::uint64_t nDevice) {
    if (!m_bOneDevice)
        return true;
    if (!m_bDeviceKnown) {
        m_bDeviceKnown = true;
        m_nDevice = nDevice;
    }
    return nDevice == m_nDevice;
}

CListingScope::~CListingScope() {
    t_pScope = m_pOuter;
}

CListingObserver::CListingObserver() {
    g_pObserver.store(this);
}

CListingObserver::~CListingObserver() {
    g_pObserver.store(nullptr);
}
