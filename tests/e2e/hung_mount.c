// A folder mounted again elsewhere through FUSE, as a network mount that stops
// answering: every call passes through to the folder, except that opening a
// folder named "hung", or asking the status of anything named "stalled", does
// not return. A walk that reaches one is held inside the kernel, where it sees
// no stop flag; as on a hard network mount, only a fatal signal ends the call
// (the kernel's interrupt, which this answers).
//
// Usage: hung_mount SOURCE MOUNTPOINT LOG
// Stays in the foreground; LOG (an absolute path) gets the line "hung" each
// time a listing of "hung" is held, "stalled" each time a status is. End it
// with SIGKILL, and then unmount.
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <errno.h>
#include <fuse.h>
#include <limits.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char g_szSource[PATH_MAX];
static const char* g_pszLog;

static void SourcePath(const char* pszPath, char* pszOut) {
    snprintf(pszOut, PATH_MAX, "%s%s", g_szSource, pszPath);
}

static int IsNamed(const char* pszPath, const char* pszName) {
    const char* pszLast = strrchr(pszPath, '/');
    return pszLast && strcmp(pszLast + 1, pszName) == 0;
}

static int IsHung(const char* pszPath) {
    return IsNamed(pszPath, "hung");
}

// Notes the hang in the log, then holds the call until the kernel interrupts it.
static int Hold(const char* pszWhat) {
    FILE* pLog = fopen(g_pszLog, "a");
    if (pLog) {
        fprintf(pLog, "%s\n", pszWhat);
        fclose(pLog);
    }
    // The kernel's interrupt comes as a signal that ends the pause.
    while (!fuse_interrupted())
        pause();
    return -EINTR;
}

static int GetAttr(const char* pszPath, struct stat* pStat, struct fuse_file_info* pInfo) {
    (void)pInfo;
    if (IsNamed(pszPath, "stalled"))
        return Hold("stalled");
    char szSource[PATH_MAX];
    SourcePath(pszPath, szSource);
    return lstat(szSource, pStat) == 0 ? 0 : -errno;
}

static int OpenDir(const char* pszPath, struct fuse_file_info* pInfo) {
    if (IsHung(pszPath))
        return Hold("hung");
    char szSource[PATH_MAX];
    SourcePath(pszPath, szSource);
    DIR* pDir = opendir(szSource);
    if (!pDir)
        return -errno;
    pInfo->fh = (uint64_t)(uintptr_t)pDir;
    return 0;
}

static int ReadDir(const char* pszPath, void* pBuffer, fuse_fill_dir_t pfnFill, off_t nOffset,
                   struct fuse_file_info* pInfo, enum fuse_readdir_flags flags) {
    (void)pszPath;
    (void)nOffset;
    (void)flags;
    DIR* pDir = (DIR*)(uintptr_t)pInfo->fh;
    rewinddir(pDir);
    struct dirent* pEntry;
    while ((pEntry = readdir(pDir)) != NULL) {
        struct stat entry = {0};
        entry.st_ino = pEntry->d_ino;
        entry.st_mode = (mode_t)DTTOIF(pEntry->d_type);
        if (pfnFill(pBuffer, pEntry->d_name, &entry, 0, 0))
            break;
    }
    return 0;
}

static int ReleaseDir(const char* pszPath, struct fuse_file_info* pInfo) {
    (void)pszPath;
    closedir((DIR*)(uintptr_t)pInfo->fh);
    return 0;
}

// The kernel's interrupt of a call reaches the thread that serves it as this
// signal, which only has to end its pause.
static void OnInterrupt(int nSignal) {
    (void)nSignal;
}

static void* Init(struct fuse_conn_info* pConnection, struct fuse_config* pConfig) {
    (void)pConnection;
    pConfig->intr = 1;
    pConfig->intr_signal = SIGUSR1;
    return NULL;
}

static const struct fuse_operations kOperations = {
    .init = Init,
    .getattr = GetAttr,
    .opendir = OpenDir,
    .readdir = ReadDir,
    .releasedir = ReleaseDir,
};

int main(int argc, char** argv) {
    if (argc != 4 || !realpath(argv[1], g_szSource)) {
        fprintf(stderr, "usage: hung_mount SOURCE MOUNTPOINT LOG\n");
        return 2;
    }
    g_pszLog = argv[3];
    struct sigaction interrupt = {0};
    interrupt.sa_handler = OnInterrupt;
    sigaction(SIGUSR1, &interrupt, NULL);
    char* fuseArgs[] = {argv[0], "-f", argv[2], NULL};
    return fuse_main(3, fuseArgs, &kOperations, NULL);
}
