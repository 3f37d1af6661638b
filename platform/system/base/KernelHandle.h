#pragma once
// The kernel's object handle: an opaque value that names a listing or a thread.

#include <cstdint>

using HANDLE = void*;

// What a listing that cannot be opened hands back.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
