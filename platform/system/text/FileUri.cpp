/*
 * Makes a path absolute against the current folder and writes it as a file URI, byte by byte.
 * FileUriFromPath relies on AbsolutePath and passes its empty result on.
 */
#include "platform/system/text/FileUri.h"

#include <cerrno>
#include <climits>
#include <unistd.h>
#include <vector>

std::string AbsolutePath(const std::string& strPath) {
    if (strPath.empty() || strPath.front() == '/')
        return strPath;
    std::vector<char> folder(PATH_MAX);
    while (!getcwd(folder.data(), folder.size())) {
        // ERANGE means only that the buffer is too small, so it doubles and asks again.
        if (errno != ERANGE)
            return {};
        folder.resize(folder.size() * 2);
    }
    std::string strAbsolute(folder.data());
    // The root folder already ends in a slash: "/" and "a" give "/a", not "//a".
    if (strAbsolute.back() != '/')
        strAbsolute += '/';
    return strAbsolute + strPath;
}

std::string FileUriFromPath(const std::string& strPath) {
    const std::string strAbsolute = AbsolutePath(strPath);
    if (strAbsolute.empty())
        return {};
    static const char kHex[] = "0123456789ABCDEF";
    std::string strUri = "file://";
    for (unsigned char c : strAbsolute) {
        bool bKeep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (bKeep) {
            strUri += static_cast<char>(c);
        } else {
            // A space, 0x20, becomes "%20".
            strUri += '%';
            strUri += kHex[c >> 4];
            strUri += kHex[c & 0xF];
        }
    }
    return strUri;
}
