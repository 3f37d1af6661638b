// The floor of the walk benchmark: the plainest breadth-first readdir walk,
// which only counts. It lists the same folders as velbrina-draw --subfolders
// (symbolic links to folders included) and stores nothing but the queue of
// folder paths, so no walker that keeps the names can be faster by design.
//
//   floor_walk ROOT SUFFIX   prints "folders files matching stored-name-bytes"
//
// "matching" counts the files whose name ends in SUFFIX; "stored-name-bytes" is
// what a walker that keeps every folder's and every matching file's name needs
// for them, terminators included (the memory bound of the benchmark).
#define _GNU_SOURCE
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: floor_walk ROOT SUFFIX\n");
        return 2;
    }
    size_t suffixLen = strlen(argv[2]);
    size_t capacity = 1024, head = 0, tail = 0;
    char** queue = malloc(capacity * sizeof *queue);
    queue[tail++] = strdup(argv[1]);
    unsigned long folders = 0, files = 0, matching = 0;
    unsigned long long nameBytes = strlen(argv[1]) + 1;
    while (head < tail) {
        char* path = queue[head++];
        DIR* dir = opendir(path);
        if (dir) {
            ++folders;
            size_t pathLen = strlen(path);
            struct dirent* entry;
            while ((entry = readdir(dir)) != NULL) {
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                int isDir = entry->d_type == DT_DIR;
                if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                    struct stat st;
                    isDir = fstatat(dirfd(dir), name, &st, 0) == 0 && S_ISDIR(st.st_mode);
                }
                size_t nameLen = strlen(name);
                if (isDir) {
                    if (tail == capacity)
                        queue = realloc(queue, (capacity *= 2) * sizeof *queue);
                    char* sub = malloc(pathLen + nameLen + 2);
                    memcpy(sub, path, pathLen);
                    sub[pathLen] = '/';
                    memcpy(sub + pathLen + 1, name, nameLen + 1);
                    queue[tail++] = sub;
                    nameBytes += nameLen + 1;
                } else {
                    ++files;
                    if (nameLen >= suffixLen &&
                        memcmp(name + nameLen - suffixLen, argv[2], suffixLen) == 0) {
                        ++matching;
                        nameBytes += nameLen + 1;
                    }
                }
            }
            closedir(dir);
        }
        free(path);
    }
    free(queue);
    printf("%lu %lu %lu %llu\n", folders, files, matching, nameBytes);
    return 0;
}
