/*
 * Finds the table entry that handles a message, searching a class's own map before those of its
 * bases.
 */
#include "platform/window/MessageMap.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT nMessage, WPARAM wParam) {
    if (entry.nMessage != nMessage)
        return false;
    // Other messages match by number alone; the entry's code and id are ignored.
    if (nMessage != WM_COMMAND)
        return true;
    // Ids travel as 16 bits, so -1 arrives as 0xFFFF.
    return entry.nCode == HIWORD(wParam) && static_cast<WORD>(entry.nId) == LOWORD(wParam);
}

} // namespace

const MessageMapEntry* FindMessageEntry(const MessageMap* pMap, UINT nMessage, WPARAM wParam) {
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* pEntry = pMap->pEntries; pEntry->pfnThunk != nullptr;
             ++pEntry) {
            if (Matches(*pEntry, nMessage, wParam))
                return pEntry;
        }
    }
    // Reached once a map without pfnGetBaseMap has been searched too.
    return nullptr;
}
