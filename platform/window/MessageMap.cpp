#include "platform/window/MessageMap.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (entry.nMessage != nMessage)
        return false;
    if (nMessage != WM_COMMAND)
        return true;
    // A command from an accelerator's key (no control sends it) reaches the
    // handler of the same command from a menu, as the class library routes
    // commands.
    const WORD nCode = lParam == 0 && HIWORD(wParam) == ACCELERATOR_COMMAND ? 0 : HIWORD(wParam);
    // Ids travel as 16 bits, so -1 arrives as 0xFFFF.
    const WORD nId = LOWORD(wParam);
    return entry.nCode == nCode && static_cast<WORD>(entry.nId) <= nId &&
           nId <= static_cast<WORD>(entry.nLastId);
}

} // namespace

const MessageMapEntry* FindMessageEntry(const MessageMap* pMap, UINT nMessage, WPARAM wParam,
                                        LPARAM lParam) {
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* pEntry = pMap->pEntries; pEntry->pfnThunk != nullptr;
             ++pEntry) {
            if (Matches(*pEntry, nMessage, wParam, lParam))
                return pEntry;
        }
    }
    return nullptr;
}
