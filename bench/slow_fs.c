// A read-only view of a folder through FUSE in which every folder's opening
// and every read of its listing first waits a while, as on a network share
// where each of them is a round trip to the server: the benchmark's stand-in
// for a listing bound by latency rather than by the processor.
//
//   slow_fs SOURCE MOUNTPOINT DELAY_US [FUSE OPTION...]
//
// It mounts SOURCE on MOUNTPOINT and goes to the background once the mount is
// there; `fusermount3 -u MOUNTPOINT` ends it. Requests are served on many
// threads at once (as many as -o max_threads allows), as a server would.
// Names, kinds and inode numbers are SOURCE's; nothing else is offered (no
// file's contents).
#define FUSE_USE_VERSION 35
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static int g_source = -1;
static long g_delayNs;

// One open listing: the entry read from the folder and not yet handed to the
// kernel (its buffer was full), and the offset that comes after it.
struct OpenListing {
    DIR* dir;
    struct dirent* pending;
    off_t offset;
};

static void Delay(void) {
    struct timespec wait = {g_delayNs / 1000000000L, g_delayNs % 1000000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

// FUSE's paths start at the mount's root, "/"; SOURCE's descriptor is ours.
static const char* Relative(const char* path) {
    return path[1] ? path + 1 : ".";
}

static void* Init(struct fuse_conn_info* conn, struct fuse_config* config) {
    (void)conn;
    config->use_ino = 1;
    return NULL;
}

static int GetAttr(const char* path, struct stat* status, struct fuse_file_info* file) {
    (void)file;
    return fstatat(g_source, Relative(path), status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int ReadLink(const char* path, char* target, size_t size) {
    ssize_t length = readlinkat(g_source, Relative(path), target, size - 1);
    if (length < 0)
        return -errno;
    target[length] = 0;
    return 0;
}

static int OpenDir(const char* path, struct fuse_file_info* file) {
    Delay();
    int fd = openat(g_source, Relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    struct OpenListing* listing = calloc(1, sizeof *listing);
    if (!listing || !(listing->dir = fdopendir(fd))) {
        int error = listing ? errno : ENOMEM;
        close(fd);
        free(listing);
        return -error;
    }
    file->fh = (uintptr_t)listing;
    return 0;
}

static int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                   struct fuse_file_info* file, enum fuse_readdir_flags flags) {
    (void)path;
    (void)flags;
    Delay();
    struct OpenListing* listing = (struct OpenListing*)(uintptr_t)file->fh;
    if (offset != listing->offset) {
        seekdir(listing->dir, offset);
        listing->pending = NULL;
        listing->offset = offset;
    }
    for (;;) {
        if (!listing->pending) {
            errno = 0;
            listing->pending = readdir(listing->dir);
            if (!listing->pending)
                return errno ? -errno : 0;
        }
        struct stat status = {0};
        status.st_ino = listing->pending->d_ino;
        status.st_mode = (mode_t)listing->pending->d_type << 12;
        if (fill(buffer, listing->pending->d_name, &status, listing->pending->d_off, 0) != 0)
            return 0;
        listing->offset = listing->pending->d_off;
        listing->pending = NULL;
    }
}

static int ReleaseDir(const char* path, struct fuse_file_info* file) {
    (void)path;
    struct OpenListing* listing = (struct OpenListing*)(uintptr_t)file->fh;
    closedir(listing->dir);
    free(listing);
    return 0;
}

static const struct fuse_operations g_operations = {
    .init = Init,
    .getattr = GetAttr,
    .readlink = ReadLink,
    .opendir = OpenDir,
    .readdir = ReadDir,
    .releasedir = ReleaseDir,
};

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: slow_fs SOURCE MOUNTPOINT DELAY_US [FUSE OPTION...]\n");
        return 2;
    }
    g_source = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_source < 0) {
        fprintf(stderr, "slow_fs: cannot open %s: %s\n", argv[1], strerror(errno));
        return 1;
    }
    g_delayNs = atol(argv[3]) * 1000L;
    // fuse_main takes the mount point and FUSE's own options; the source and
    // the delay are ours.
    char* fuseArgv[64];
    int fuseArgc = 0;
    fuseArgv[fuseArgc++] = argv[0];
    fuseArgv[fuseArgc++] = argv[2];
    fuseArgv[fuseArgc++] = "-oro,default_permissions,fsname=slow_fs";
    for (int i = 4; i < argc && fuseArgc < 63; ++i)
        fuseArgv[fuseArgc++] = argv[i];
    fuseArgv[fuseArgc] = NULL;
    return fuse_main(fuseArgc, fuseArgv, &g_operations, NULL);
}
