// Preloaded into velbrina-draw by its tests: a Ctrl-C that arrives exactly while
// the walk opens the folder named VELBRINA_TEST_INTERRUPT_AT (its last path
// component). raise() delivers SIGINT on the calling thread before it returns,
// so the stop is in place before the folder's first entry is read, and the
// outcome of the walk is known in advance. VELBRINA_TEST_INTERRUPTS says how
// many Ctrl-Cs arrive there (1 when unset).
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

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

DIR* opendir(const char* pszPath) {
    DIR* (*pfnOpendir)(const char*) = (DIR * (*)(const char*)) dlsym(RTLD_NEXT, "opendir");
    const char* pszAt = getenv("VELBRINA_TEST_INTERRUPT_AT");
    if (pszAt && IsFolderNamed(pszPath, pszAt)) {
        const char* pszCount = getenv("VELBRINA_TEST_INTERRUPTS");
        for (int n = pszCount ? atoi(pszCount) : 1; n > 0; --n)
            raise(SIGINT);
    }
    return pfnOpendir(pszPath);
}
