#pragma once
// Memory blocks handed from the program to the clipboard. A block is named by
// a handle, not by its address: the address is lent out by GlobalLock.
// Handles are checked: an operation on a handle that names no live block fails
// instead of touching freed memory.

#include "platform/system/base/WinTypes.h"

#include <cstddef>

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_MOVEABLE = 0x2;
constexpr UINT GMEM_ZEROINIT = 0x40;

// A new block of dwBytes bytes; null when no memory can be had for it. The
// flags are not used: every block is zero-filled, as only GMEM_ZEROINIT asks
// on the first platform.
HGLOBAL GlobalAlloc(UINT, std::size_t dwBytes);

// The block's first byte, or null for a handle that names no block. Locks nest.
void* GlobalLock(HGLOBAL hMem);

// Undoes one GlobalLock. TRUE while the block is still locked, FALSE once it is
// unlocked (or the handle names no locked block).
BOOL GlobalUnlock(HGLOBAL hMem);

// Frees the block. Null on success; the handle itself when it names no block.
HGLOBAL GlobalFree(HGLOBAL hMem);

// The block's size in bytes, 0 for a handle that names no block.
std::size_t GlobalSize(HGLOBAL hMem);
