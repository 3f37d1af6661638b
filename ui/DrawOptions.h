#pragma once
// The options of the options dialog. The search's apply from the next search
// on, the preview's at once; they live in the settings file's section of their
// own, so that the main window's keys keep their meaning. Every option is off by default.

#include "engine/WalkOptions.h"
#include "platform/system/base/WinTypes.h"

#include <cstddef>
#include <cstdint>

struct DrawOptions {
    // 1: a draw leaves out the files drawn before for the same search.
    std::uint8_t bNoRepeat = 0;
    // 1: the window shows a preview of the drawn file below its status line.
    std::uint8_t bShowPreview = 0;
    // 1: every folder that holds a matching file has the same chance.
    std::uint8_t bByFolder = 0;
    // The walk's options that the dialog sets: bSkipHidden, bOneFileSystem,
    // szExcludeFolders and the file filters (whole days back from the draw,
    // newerThan and olderThan; nLeastSize in KiB, nMostSize in MiB) and the
    // further folders to draw from (szMoreFolders). The folder, the wildcard list
    // and the subfolder flag are the main window's fields, read at each search, and stay empty
    // here.
    WalkOptions walk;
};

// The most further folders read from the settings file.
inline constexpr std::size_t MOST_FURTHER_FOLDERS = 1000;

// The stored options; a missing key is its option off. Any non-zero number
// turns an option on.
DrawOptions ReadDrawOptions();
// One write per key; FALSE when any of them failed.
BOOL WriteDrawOptions(const DrawOptions& options);
