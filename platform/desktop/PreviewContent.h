#pragma once
// What the preview shows for a file: the picture it holds, fitted to the
// preview's area, or else the facts about it (its type, size and time of
// change). Made on the preview's own thread: reading a file may take long.

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>

// Pictures larger than this are not decoded, whatever their file's size: the
// decoded picture alone would take 400 MB.
constexpr std::int64_t MOST_PREVIEW_PIXELS = 100'000'000;
// Nor files larger than this, whatever they claim to hold.
constexpr std::int64_t MOST_PREVIEW_FILE_BYTES = 200'000'000;

struct PreviewContent {
    // False when the path names no file (it went since its draw): nothing is
    // shown. The rest is for a file.
    bool bFile = false;
    // The picture, fitted to the area and turned as its EXIF data says; null
    // when the file holds none that can be shown.
    QImage picture;
    // The file's type: its description in the user's language, and the names
    // of its icon and its kind's icon in the icon theme.
    QString typeName;
    QString iconName;
    QString genericIconName;
    std::int64_t nSize = 0;
    // Seconds since the epoch.
    std::int64_t nMTime = 0;
};

// What the file at strPath shows in an area of that size: the cache's current
// thumbnail (ThumbnailCache.h) when it has one, else the picture decoded at
// the area's size, else the facts alone.
PreviewContent MakePreviewContent(const std::string& strPath, QSize area);

// Bounds what any decode of a picture in the process may allocate to what the
// largest one that the preview decodes takes. Called on the window's thread
// before the preview's thread starts.
void LimitPictureDecoding();
