// Preloaded into velbrina-draw by its tests: a Ctrl-C that arrives exactly while
// the walk opens the folder named VELBRINA_TEST_INTERRUPT_AT (its last path
// component). raise() delivers SIGINT on the calling thread before it returns,
// so the stop is in place before the folder's first entry is read, and the
// outcome of the walk is known in advance. VELBRINA_TEST_INTERRUPTS says how
// many Ctrl-Cs arrive there (1 when unset).
// Likewise the walk holds still while it opens the folder named
// VELBRINA_TEST_HOLD_AT, until the test writes a byte to the FIFO
// VELBRINA_TEST_HOLD_FIFO: a walk as long as the test wants, with a known count
// of files found before it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int IsFolderNamed(const char* pszPath, const char* pszName) {
    size_t nEnd = strlen(pszPath);
    while (nEnd > 0 && pszPath[nEnd - 1] == '/')
        --nEnd;
    size_t nStart = nEnd;
    while (nStart > 0 && pszPath[nStart - 1] != '/')
        --nStart;
    return nEnd - nStart == strlen(pszName) &&
           memcmp(pszPath + nStart, pszName, nEnd - nStart) == 0;
}

static void HoldAt(const char* pszPath) {
    const char* pszAt = getenv("VELBRINA_TEST_HOLD_AT");
    const char* pszFifo = getenv("VELBRINA_TEST_HOLD_FIFO");
    if (pszAt && pszFifo && IsFolderNamed(pszPath, pszAt)) {
        int nFifo = open(pszFifo, O_RDONLY);
        char cByte;
        while (nFifo >= 0 && read(nFifo, &cByte, 1) < 0)
            ;
        if (nFifo >= 0)
            close(nFifo);
    }
}

static void InterruptAt(const char* pszPath) {
    const char* pszAt = getenv("VELBRINA_TEST_INTERRUPT_AT");
    if (pszAt && IsFolderNamed(pszPath, pszAt)) {
        const char* pszCount = getenv("VELBRINA_TEST_INTERRUPTS");
        for (int n = pszCount ? atoi(pszCount) : 1; n > 0; --n)
            raise(SIGINT);
    }
}

// Listings open their folder as a descriptor to read (O_DIRECTORY).
#define FORWARD_OPEN(name)                                                                         \
    int name(const char* pszPath, int nFlags, ...) {                                               \
        int (*pfnReal)(const char*, int, ...) =                                                    \
            (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name);                               \
        mode_t nMode = 0;                                                                          \
        if (nFlags & (O_CREAT | O_TMPFILE)) {                                                      \
            va_list args;                                                                          \
            va_start(args, nFlags);                                                                \
            nMode = va_arg(args, mode_t);                                                          \
            va_end(args);                                                                          \
        }                                                                                          \
        if (nFlags & O_DIRECTORY) {                                                                \
            HoldAt(pszPath);                                                                       \
            InterruptAt(pszPath);                                                                  \
        }                                                                                          \
        return pfnReal(pszPath, nFlags, nMode);                                                    \
    }

FORWARD_OPEN(open)
FORWARD_OPEN(open64)
