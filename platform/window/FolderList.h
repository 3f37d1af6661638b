#pragma once
// A folder field's list: the folders that the program offers (the recent ones,
// newest first), shown under the field, and what the file system completes
// of a folder path as it is typed.

#include "platform/window/Wnd.h"

#include <string>
#include <vector>

// pEdit, an edit field of a dialog, offers folders: Alt+Down or F4 opens the
// list of all of them, in their order; as the user types, the list shows
// those that begin with the text, then the folders of the file system whose
// path begins with it (for a text that begins with "/": the folders of its
// last folder whose names begin with what follows the last "/", hidden ones
// only when that begins with a dot). The file system is listed on a thread
// of the field's own, one listing at a time, the newest text's; the window
// never waits for it, so a folder that does not answer (a mount that hangs)
// holds up no more than its own completion. A choice puts the folder's
// bytes, as given or as listed, in the field. A later call replaces the
// folders offered.
void OfferFolders(CWnd* pEdit, std::vector<std::string> folders);
