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

#include "platform/system/base/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// TRUE when pszFile matches one of the patterns of pszSpec.
BOOL PathMatchSpecA(const char* pszFile, const char* pszSpec);

// A wildcard list split into its patterns once, for a walk that matches every
// name it meets against the same list. It matches as PathMatchSpecA does; the
// code page must not change while it is in use (plain suffixes are sorted out
// by the code page at construction, other patterns read it as they match).
class CWildcardList {
  public:
    explicit CWildcardList(const char* pszSpec);

    // nLength is the length of pszFile, which the caller has measured already.
    bool Matches(const char* pszFile, std::size_t nLength) const;

  private:
    struct Pattern {
        // A plain suffix ("*" then ASCII text without wildcards): the text after
        // the '*' in lower case, and for each of its bytes the bit that folds an
        // ASCII letter to lower case (0x20 for letters, 0 otherwise). Any other
        // pattern: the pattern itself, and no fold.
        std::string strText;
        std::string strFold;
        bool bSuffix;
        // A suffix of 1 to 8 bytes, also as the word that loads from its bytes,
        // and its fold bits likewise, so that a name of 8 bytes or more compares
        // its tail in one step.
        bool bShortSuffix;
        std::uint64_t nTextWord;
        std::uint64_t nFoldWord;
    };

    bool MatchesSuffix(const Pattern& pattern, const unsigned char* pName,
                       std::size_t nLength) const;
    bool MatchesAnyPattern(const unsigned char* pName, std::size_t nLength) const;

    bool m_bMatchesAll;   // the list holds "*.*"
    bool m_bOnlySuffixes; // every pattern is a plain suffix
    std::vector<Pattern> m_patterns;
};
