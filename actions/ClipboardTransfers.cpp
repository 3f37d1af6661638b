/*
 * Copies text or a list of files to the clipboard. Text first goes into a movable global block, so
 * that the clipboard is open only while it is emptied and set. That block belongs to this code
 * until SetClipboardData accepts it, and to the system from then on. File paths are gathered as
 * plain strings before the clipboard is opened.
 */
#include "actions/ClipboardTransfers.h"

#include "platform/desktop/Clipboard.h"
#include "platform/system/memory/GlobalMemory.h"
#include "platform/system/process/Sleep.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr DWORD kFirstWaitMs = 1;
constexpr DWORD kLastWaitMs = 1024;

// A block holding a copy of the bytes, or null (nothing left allocated).
HGLOBAL BlockOf(const void* pBytes, std::size_t cbBytes) {
    HGLOBAL hMem = GlobalAlloc(kBlockFlags, cbBytes);
    if (!hMem)
        return nullptr;
    void* pDest = GlobalLock(hMem);
    if (!pDest) {
        GlobalFree(hMem);
        return nullptr;
    }
    std::memcpy(pDest, pBytes, cbBytes);
    GlobalUnlock(hMem);
    return hMem;
}

} // namespace

bool CopyTextToClipboard(HWND owner, const char* text) {
    HGLOBAL hText = BlockOf(text, std::strlen(text) + 1);
    if (!hText)
        return false;

    bool bOpen = OpenClipboard(owner);
    // One attempt comes before the loop and ten more follow the waits of 1 to 512 ms; the wait of
    // 1024 ms ends the loop.
    for (DWORD dwWait = kFirstWaitMs; !bOpen; dwWait *= 2) {
        Sleep(dwWait);
        if (dwWait == kLastWaitMs)
            break;
        bOpen = OpenClipboard(owner);
    }
    if (!bOpen) {
        GlobalFree(hText);
        return false;
    }
    // If emptying fails, the set is not tried. After either failure the block is still ours and is
    // freed here; after a success it must not be.
    if (!EmptyClipboard() || !SetClipboardData(CF_TEXT, hText)) {
        CloseClipboard();
        GlobalFree(hText);
        return false;
    }
    CloseClipboard();
    return true;
}

void PutFilesOnClipboard(HWND owner, const CStringArray* files, DWORD dropEffect) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(files->GetSize()));
    for (int i = 0; i < files->GetSize(); ++i)
        paths.emplace_back((*files)[i].Str());
    // Only the move bit counts: 2 or 3 gives Move, 0 or 1 gives Copy.
    const FilePaste paste = (dropEffect & DROPEFFECT_MOVE) ? FilePaste::Move : FilePaste::Copy;

    if (!OpenClipboard(owner))
        return;
    // Each step goes on whatever the one before it gave.
    EmptyClipboard();
    SetClipboardFiles(paths, paste);
    CloseClipboard();
}
