#pragma once
// The two entries every folder listing holds besides its own: "." (the folder
// itself) and ".." (the folder above it).

constexpr bool IsDotOrDotDot(const char* pszName) {
    return pszName[0] == '.' && (pszName[1] == 0 || (pszName[1] == '.' && pszName[2] == 0));
}
