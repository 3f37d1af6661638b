#pragma once
// The user's base folders, as the freedesktop base directories name them:
// where programs keep their settings, their state, their cache and the files
// that live only while the user is logged in.

#include <string>

enum class BaseFolder { Config, State, Cache, Runtime };

// $HOME when it is an absolute path, else the home folder of the user's entry
// in the user database; empty when neither is an absolute path.
std::string HomeFolder();

// $XDG_CONFIG_HOME, $XDG_STATE_HOME, $XDG_CACHE_HOME or $XDG_RUNTIME_DIR when it
// holds an absolute path. A value that is unset, empty or relative is ignored,
// and the folder is then ~/.config, ~/.local/state or ~/.cache; the run-time
// folder has no such default and is then empty, as every folder is when there
// is no home. The folder may not exist.
std::string BaseFolderPath(BaseFolder folder);

// The program's own folder in it: BaseFolderPath(folder) + "/velbrina", or
// empty when that is.
std::string ProgramFolderIn(BaseFolder folder);
