/*
 * Puts text or a file list on the clipboard by copying it into global memory blocks and handing
 * those over. Both entry points build their blocks before they open the clipboard, so a failed
 * allocation leaves its old contents alone. A block belongs to the code here until
 * SetClipboardData succeeds and to the clipboard afterwards, so each path frees exactly the blocks
 * that were not taken.
 */
#include "actions/ClipboardTransfers.h"

#include "platform/desktop/Clipboard.h"
#include "platform/system/memory/GlobalMemory.h"
#include "platform/system/process/Sleep.h"

#include <cstring>
#include <string>

namespace {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr DWORD kFirstWaitMs = 1;
constexpr DWORD kLastWaitMs = 1024;

// Stores the lowest byte first whatever the host's byte order: 2 becomes 02 00 00 00.
void WriteDword(unsigned char* pDest, DWORD dwValue) {
    for (int i = 0; i < 4; ++i)
        pDest[i] = static_cast<unsigned char>(dwValue >> (8 * i));
}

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

// The DROPFILES block of the paths.
HGLOBAL FileListBlock(const CStringArray& files) {
    // pFiles, then the drop point, fNC and fWide, which stay zero.
    std::string block(DROPFILES_SIZE, '\0');
    WriteDword(reinterpret_cast<unsigned char*>(block.data()), DROPFILES_SIZE);
    for (int i = 0; i < files.GetSize(); ++i) {
        block += files[i].Str();
        block += '\0';
    }
    // The list ends at an empty string, so this extra zero closes it: "/a" and "/b" give
    // "/a\0/b\0\0" after the header.
    block += '\0';
    return BlockOf(block.data(), block.size());
}

// Frees the block unless the clipboard took it.
void PlaceOrFree(UINT uFormat, HGLOBAL hMem) {
    if (!SetClipboardData(uFormat, hMem))
        GlobalFree(hMem);
}

} // namespace

bool CopyTextToClipboard(HWND owner, const char* text) {
    HGLOBAL hText = BlockOf(text, std::strlen(text) + 1);
    if (!hText)
        return false;

    bool bOpen = OpenClipboard(owner);
    for (DWORD dwWait = kFirstWaitMs; !bOpen; dwWait *= 2) {
        Sleep(dwWait);
        // The test for equality works because doubling 1 reaches 1024 exactly; a last wait that is
        // no power of two would be stepped over.
        if (dwWait == kLastWaitMs)
            break;
        bOpen = OpenClipboard(owner);
    }
    if (!bOpen) {
        GlobalFree(hText);
        return false;
    }
    // When emptying fails, the text is not placed at all; in both failures hText is still ours to
    // free.
    if (!EmptyClipboard() || !SetClipboardData(CF_TEXT, hText)) {
        CloseClipboard();
        GlobalFree(hText);
        return false;
    }
    CloseClipboard();
    return true;
}

void PutFilesOnClipboard(HWND owner, const CStringArray* files, DWORD dropEffect) {
    HGLOBAL hFiles = FileListBlock(*files);
    if (!hFiles)
        return;
    unsigned char effect[4];
    WriteDword(effect, dropEffect);
    HGLOBAL hEffect = BlockOf(effect, sizeof effect);
    if (!hEffect) {
        GlobalFree(hFiles);
        return;
    }
    UINT uEffectFormat = RegisterClipboardFormatA(CFSTR_PREFERREDDROPEFFECT);

    if (!OpenClipboard(owner)) {
        GlobalFree(hFiles);
        GlobalFree(hEffect);
        return;
    }
    // Each step goes on whatever the one before it gave.
    EmptyClipboard();
    PlaceOrFree(CF_HDROP, hFiles);
    PlaceOrFree(uEffectFormat, hEffect);
    CloseClipboard();
}
