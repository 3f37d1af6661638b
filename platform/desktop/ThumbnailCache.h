#pragma once
// The desktop's thumbnail cache, laid out as freedesktop.org's thumbnail
// rules say: $XDG_CACHE_HOME/thumbnails/{normal,large,x-large,xx-large}/,
// one PNG per file, named by the MD5 of the file's URI, that says in its text
// chunks which file it shows (Thumb::URI) and as of which change (Thumb::MTime).
// Other programs write it; this program only reads it, and trusts nothing in
// it: a thumbnail is used only when it names the file as it is now.

#include <QImage>
#include <cstdint>
#include <string>

// The cache's thumbnail of the file whose URI is strUri (FileUriFromPath) and
// whose modification time is nMTime (seconds, as stat gives it), from the
// smallest size at least nSide pixels on its longer side, else the largest
// there is; a null image when the cache holds no current one. Never follows a
// link in the cache, never opens what is not a regular file, and reads no more
// than a thumbnail can take; may block on a slow disk, so never on the window's
// thread.
QImage CachedThumbnail(const std::string& strUri, std::int64_t nMTime, int nSide);

// Where the cache's thumbnail of the file with that URI would be, in the size
// folder pszSize ("normal", "large"...); empty without a cache folder.
std::string ThumbnailPath(const std::string& strUri, const char* pszSize);
