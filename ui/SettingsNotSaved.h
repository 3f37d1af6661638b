#pragma once
// What the user is told when settings could not be written.

#include "platform/system/base/WinTypes.h"

// With bSaved FALSE, says in a message box that the settings file could not
// be written, and names it; a lost setting would otherwise come back as its
// old value at the next start without a word. A file the user made read-only
// is meant to stay as it is, and gets no word.
void SayIfSettingsNotSaved(BOOL bSaved);
