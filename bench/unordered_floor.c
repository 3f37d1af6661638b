// The floor of a walk on several threads: folders listed with getdents64 by
// THREADS threads at once, each taking whichever folder waits next and
// queueing the folders it finds, in no order at all, counting only. It keeps
// no names but the paths of the folders still to list, and does nothing that
// an ordered walk needs (no order, no tables, no hand-over), so that it is
// what a walk on as many threads could take at best.
//
//   unordered_floor ROOT SUFFIX THREADS   prints "folders files matching"
//
// Folders are those that floor_walk.c lists (links to folders included, with
// no check for a loop: the benchmark's trees hold none); "matching" counts
// the files whose name ends in SUFFIX.
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// The folders still to list, a stack under one lock: a thread pushes all the
// folders of one listing at once, so that it takes the lock twice a folder.
static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t g_more = PTHREAD_COND_INITIALIZER;
static char** g_stack;
static size_t g_size, g_capacity;
// Threads listing a folder now: with none and an empty stack, the walk is done.
static unsigned g_busy;

static const char* g_suffix;
static size_t g_suffixLen;

struct Counts {
    unsigned long folders, files, matching;
};

static void PushAll(char** folders, size_t count) {
    if (g_size + count > g_capacity) {
        while (g_size + count > g_capacity)
            g_capacity *= 2;
        g_stack = realloc(g_stack, g_capacity * sizeof *g_stack);
    }
    memcpy(g_stack + g_size, folders, count * sizeof *folders);
    g_size += count;
}

static void List(const char* path, struct Counts* counts, char*** pFound, size_t* pFoundCount,
                 size_t* pFoundCap, char* buffer, size_t bufferSize) {
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ++counts->folders;
    size_t pathLen = strlen(path);
    for (;;) {
        long got = getdents64(fd, buffer, bufferSize);
        if (got <= 0)
            break;
        for (long at = 0; at < got;) {
            struct dirent64* entry = (struct dirent64*)(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            int isDir = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat st;
                isDir = fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
            }
            size_t nameLen = strlen(name);
            if (isDir) {
                if (*pFoundCount == *pFoundCap)
                    *pFound = realloc(*pFound, (*pFoundCap *= 2) * sizeof **pFound);
                char* sub = malloc(pathLen + nameLen + 2);
                memcpy(sub, path, pathLen);
                sub[pathLen] = '/';
                memcpy(sub + pathLen + 1, name, nameLen + 1);
                (*pFound)[(*pFoundCount)++] = sub;
            } else {
                ++counts->files;
                if (nameLen >= g_suffixLen &&
                    memcmp(name + nameLen - g_suffixLen, g_suffix, g_suffixLen) == 0)
                    ++counts->matching;
            }
        }
    }
    close(fd);
}

static void* Run(void* param) {
    // Counted here and handed over at the end: side by side in one array,
    // the threads' counts would share cache lines.
    struct Counts own = {0, 0, 0};
    struct Counts* counts = &own;
    size_t bufferSize = 32768, foundCap = 64;
    char* buffer = malloc(bufferSize);
    char** found = malloc(foundCap * sizeof *found);
    pthread_mutex_lock(&g_lock);
    for (;;) {
        while (g_size == 0 && g_busy > 0)
            pthread_cond_wait(&g_more, &g_lock);
        if (g_size == 0)
            break;
        char* path = g_stack[--g_size];
        ++g_busy;
        pthread_mutex_unlock(&g_lock);
        size_t foundCount = 0;
        List(path, counts, &found, &foundCount, &foundCap, buffer, bufferSize);
        free(path);
        pthread_mutex_lock(&g_lock);
        PushAll(found, foundCount);
        --g_busy;
        // Others wait for folders, or for the end.
        if (foundCount > 1 || (g_size == 0 && g_busy == 0))
            pthread_cond_broadcast(&g_more);
        else if (foundCount == 1)
            pthread_cond_signal(&g_more);
    }
    pthread_mutex_unlock(&g_lock);
    free(found);
    free(buffer);
    *(struct Counts*)param = own;
    return NULL;
}

int main(int argc, char** argv) {
    unsigned threads = argc == 4 ? (unsigned)atoi(argv[3]) : 0;
    if (threads == 0) {
        fprintf(stderr, "usage: unordered_floor ROOT SUFFIX THREADS\n");
        return 2;
    }
    g_suffix = argv[2];
    g_suffixLen = strlen(g_suffix);
    g_capacity = 1024;
    g_stack = malloc(g_capacity * sizeof *g_stack);
    g_stack[g_size++] = strdup(argv[1]);
    pthread_t* ids = calloc(threads, sizeof *ids);
    struct Counts* counts = calloc(threads, sizeof *counts);
    // The main thread is one of the walkers.
    for (unsigned i = 1; i < threads; ++i)
        pthread_create(&ids[i], NULL, Run, &counts[i]);
    Run(&counts[0]);
    struct Counts total = {0, 0, 0};
    for (unsigned i = 0; i < threads; ++i) {
        if (i > 0)
            pthread_join(ids[i], NULL);
        total.folders += counts[i].folders;
        total.files += counts[i].files;
        total.matching += counts[i].matching;
    }
    printf("%lu %lu %lu\n", total.folders, total.files, total.matching);
    free(counts);
    free(ids);
    free(g_stack);
    return 0;
}
