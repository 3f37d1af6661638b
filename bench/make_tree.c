// Builds the synthetic trees the walk benchmark runs on.
//
//   make_tree deep ROOT F1 F2 ... FN FILES  ROOT, then N levels of folders with
//                                           fan-out Fi, FILES files in every folder
//   make_tree flat ROOT FILES               one folder holding FILES files
//
// Half of every folder's files end in ".mp3", the other half in a mix of
// extensions that "*.mp3" must not match. Names vary in length the way a music
// collection's do, so the name pool and the tables see realistic sizes.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* const g_words[] = {"intro",  "a",     "nocturne in blue", "live", "remaster",
                                      "b-side", "theme", "interlude (demo)", "coda", "x"};
static const char* const g_others[] = {"jpg", "txt", "flac", "cue", "m3u"};

static void Fail(const char* what, const char* name) {
    fprintf(stderr, "make_tree: %s %s: %s\n", what, name, strerror(errno));
    exit(1);
}

static void MakeFiles(int dirFd, int files, unsigned long* pSerial) {
    char name[128];
    for (int i = 0; i < files; ++i) {
        unsigned long n = (*pSerial)++;
        const char* word = g_words[n % (sizeof g_words / sizeof *g_words)];
        if (i % 2 == 0)
            snprintf(name, sizeof name, "%02d %s %lu.mp3", i / 2 + 1, word, n);
        else
            snprintf(name, sizeof name, "%02d %s %lu.%s", i / 2 + 1, word, n,
                     g_others[n % (sizeof g_others / sizeof *g_others)]);
        int fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            Fail("cannot create", name);
        close(fd);
    }
}

static void MakeLevel(int dirFd, const int* fanouts, int levels, int files,
                      unsigned long* pSerial) {
    MakeFiles(dirFd, files, pSerial);
    if (levels == 0)
        return;
    char name[64];
    for (int i = 0; i < fanouts[0]; ++i) {
        snprintf(name, sizeof name, "folder %d-%d", levels, i);
        if (mkdirat(dirFd, name, 0755) != 0)
            Fail("cannot create", name);
        int subFd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (subFd < 0)
            Fail("cannot open", name);
        MakeLevel(subFd, fanouts + 1, levels - 1, files, pSerial);
        close(subFd);
    }
}

int main(int argc, char** argv) {
    if (argc < 4 || (strcmp(argv[1], "deep") != 0 && strcmp(argv[1], "flat") != 0)) {
        fprintf(stderr, "usage: make_tree deep ROOT F1 ... FN FILES | make_tree flat ROOT FILES\n");
        return 2;
    }
    const char* root = argv[2];
    if (mkdir(root, 0755) != 0)
        Fail("cannot create", root);
    int rootFd = open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        Fail("cannot open", root);
    unsigned long serial = 0;
    int levels = argc - 4;
    int fanouts[16];
    if (levels > 16 || (strcmp(argv[1], "flat") == 0 && levels != 0)) {
        fprintf(stderr, "make_tree: bad level list\n");
        return 2;
    }
    for (int i = 0; i < levels; ++i)
        fanouts[i] = atoi(argv[3 + i]);
    MakeLevel(rootFd, fanouts, levels, atoi(argv[argc - 1]), &serial);
    close(rootFd);
    return 0;
}
