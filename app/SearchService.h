#pragma once
// velbrina --search-service: the desktop's search answered from the recent
// folders and the user's own folders, a draw started on the one chosen.

// Serves until idle for a minute; the process's exit status.
int RunSearchService();
