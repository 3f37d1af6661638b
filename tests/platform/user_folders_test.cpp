// The user's folders as user-dirs.dirs names them: the six offered, in their
// order, relative to the home or absolute, quoted and escaped as xdg-user-dirs
// writes them; what the file turns off or cannot mean is passed over.

#include "platform/system/files/UserFolders.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Each row gives ParseUserFolders the text of a file and the home as plain strings, so the user's
// real folders play no part. The result follows a fixed order, Music, Pictures, Videos, Documents,
// Downloads, Desktop, whatever the order of the lines; Templates and Public are left out.
TEST(user_folders_test, the_six_folders_in_their_order) {
    const std::string strHome = "/home/me";
    const struct {
        const char* pszCase;
        std::string strText;
        Strings folders;
    } rows[] = {
        {"as xdg-user-dirs writes them",
         "# This file is written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
         "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n"
         "XDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
         "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
         "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
         {"/home/me/Music", "/home/me/Pictures", "/home/me/Videos", "/home/me/Documents",
          "/home/me/Downloads", "/home/me/Desktop"}},
        {"in the user's language, absolute, escaped",
         "XDG_MUSIC_DIR=\"$HOME/音楽\"\r\n  XDG_PICTURES_DIR=\"/data/photos/\"\n"
         "XDG_VIDEOS_DIR=\"$HOME/say \\\"\\$(x)\\\" \\\\\"\n",
         {"/home/me/音楽", "/data/photos", "/home/me/say \"$(x)\" \\"}},
        {"turned off, relative, unquoted, unknown, cut short",
         "XDG_MUSIC_DIR=\"$HOME\"\nXDG_PICTURES_DIR=\"$HOME/\"\nXDG_VIDEOS_DIR=\"Videos\"\n"
         "XDG_DOCUMENTS_DIR=$HOME/Documents\nXDG_OTHER_DIR=\"$HOME/Other\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/Down\" trailing\nXDG_DESKTOP_DIR=\"$HOME/Desk",
         {}},
        {"the last line of a key wins; one folder once",
         "XDG_MUSIC_DIR=\"$HOME/Old\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
         "XDG_VIDEOS_DIR=\"$HOME/Music\"\n",
         {"/home/me/Music"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszCase);
        // Comparing whole vectors checks order and number too, so a folder that should be passed
        // over fails its row.
        EXPECT_EQ(ParseUserFolders(row.strText, strHome), row.folders);
    }
    // Put in place of $HOME, an empty home would turn this line into /Music, a folder at the root.
    EXPECT_EQ(ParseUserFolders("XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""), Strings{})
        << "no home, no folder below it";
}

} // namespace
