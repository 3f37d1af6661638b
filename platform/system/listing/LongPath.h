#pragma once
// Paths of any length. The kernel refuses a whole path of PATH_MAX bytes or
// more (ENAMETOOLONG), however short each of its names is; these calls then
// take the path in pieces below that limit, each opened relative to the folder
// the pieces before it lead to. Only a single name longer than the file system
// allows still fails. Links and ".." are followed exactly as in one call.

struct stat;

// open(2) of pszPath with nFlags (never O_CREAT): a descriptor, or -1 with errno.
int OpenAnyLength(const char* pszPath, int nFlags);

// stat(2) of pszPath, links followed: 0, or -1 with errno.
int StatAnyLength(const char* pszPath, struct stat* pStatus);
