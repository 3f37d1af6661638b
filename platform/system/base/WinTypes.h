#pragma once
// The scalar types and handles that the program's code is written against.
// Widths are those the code relies on: DWORD and UINT are 32 bits unsigned,
// WPARAM/LPARAM/LRESULT are pointer-sized.

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPVOID = void*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// A window handle names a registered message target (WindowHandle.h). It is an
// opaque value, never dereferenced: a handle whose window is gone simply names
// nothing.
struct HWND__;
using HWND = HWND__*;

// Directory separator of this platform, used wherever paths are joined or cut.
constexpr char PATH_SEPARATOR = '/';
