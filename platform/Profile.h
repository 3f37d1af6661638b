#pragma once
// The settings file: a plain "[Section]" / "key=value" text file read and
// written by our own code. Names match ASCII case-insensitively on reading;
// values are bytes, stored and returned without decoding, quoting or escaping.

#include <string>

#include "platform/WinTypes.h"

// The value of `key` in `section`, or `deflt` (null: empty text) when the file,
// the section or the key is missing or cannot be read.
std::string GetPrivateProfileStringA(const char* section, const char* key, const char* deflt,
                                     const char* path);

// The value of `key` read as a signed decimal integer, or `deflt` when it is
// missing or is not one.
int GetPrivateProfileIntA(const char* section, const char* key, int deflt, const char* path);

// Sets `key` in `section` to `value`, creating the file, the section or the key
// as needed. The file is replaced whole or not at all; FALSE when not.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path);
