#pragma once
// Whether opening a file would run code: a regular file (links followed) that
// the caller may execute and that the system runs directly, a binary
// ("\x7fELF") or a script with an interpreter line ("#!"). The execute bit alone
// is not enough: some drives mark every file executable.

// True when pszPath names such a program.
bool IsRunnableProgram(const char* pszPath);

// True when pszPath names a regular file (links followed) that the caller may
// execute, whatever it holds: what a program's name is looked up as.
bool IsExecutableFile(const char* pszPath);
