#pragma once
// The user's own folders as xdg-user-dirs names them in user-dirs.dirs
// ($XDG_CONFIG_HOME/user-dirs.dirs): Music, Pictures and the rest, in the
// user's language ("$HOME/Musique", "$HOME/音楽").

#include <string>
#include <string_view>
#include <vector>

// The folders that the text of a user-dirs.dirs names for music, pictures,
// videos, documents, downloads and the desktop, in that order, each once:
// "$HOME/…" with home for $HOME, or an absolute path; a backslash keeps the
// byte after it. A folder that is the home itself (how the file turns one off),
// a value of another form and every other key are passed over.
std::vector<std::string> ParseUserFolders(std::string_view text, const std::string& strHome);

// The folders of the user's user-dirs.dirs, as ParseUserFolders gives them;
// none when there is no such file or no home.
std::vector<std::string> UserFolders();
