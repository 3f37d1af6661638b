#pragma once
// The C run-time's multibyte string scans. A character is one to four bytes,
// as the current multibyte code page says:
// - 65001 (UTF-8): a well-formed UTF-8 sequence; any byte that starts none is
//   a character of its own.
// - 932 (Shift_JIS): a lead byte (0x81-0x9F, 0xE0-0xFC) and the trail byte
//   after it (0x40-0x7E, 0x80-0xFC); a lead byte without one stands alone.
// - single-byte code pages (and _MB_CP_SBCS): every byte.
// A scan never steps over a terminating zero. Until _setmbcp is first called
// the code page is UTF-8.

#include "platform/system/base/WinTypes.h"

constexpr int _MB_CP_SBCS = 0;
constexpr int _MB_CP_ANSI = -3;
constexpr int CP_UTF8 = 65001;

// Selects the code page for every thread. _MB_CP_ANSI picks the code set of the
// environment's locale (LC_ALL, LC_CTYPE, LANG), whatever locale the process has
// set. Returns 0, or -1 for a code page that is not supported (nothing changes).
int _setmbcp(int codepage);

// The code page in use.
int _getmbcp();

// The last character of str that equals c, or null. A single-byte c is found
// only as a whole character, never as the trail byte of a double-byte one; in
// code page 932 a double-byte character is found as (lead << 8) | trail.
unsigned char* _mbsrchr(const unsigned char* str, unsigned int c);

// The position of the character after the one at current.
unsigned char* _mbsinc(const unsigned char* current);
