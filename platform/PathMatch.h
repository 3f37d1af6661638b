#pragma once
// Matching of a file name against a wildcard list such as "*.gif; *.jpg".
// - The list's patterns are separated by ';'; blanks after a ';' (and at the
//   start of the list) do not belong to the next pattern.
// - '*' stands for any run of characters, '?' for exactly one character, in the
//   current multibyte code page (Mbcs.h): one code point of UTF-8, one double-byte
//   character of code page 932.
// - ASCII letters match regardless of case; every other character only itself.
// - "*.*" matches every name, with or without a dot.
// - A list without any pattern, like the empty text, matches nothing; an empty
//   pattern matches only the empty name.

#include "platform/WinTypes.h"

// TRUE when pszFile matches one of the patterns of pszSpec.
BOOL PathMatchSpecA(const char* pszFile, const char* pszSpec);
