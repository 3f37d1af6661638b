#include "platform/PathMatch.h"

#include "platform/Mbcs.h"

#include <cstring>

namespace {

unsigned char FoldAscii(unsigned char b) {
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

const unsigned char* NextChar(const unsigned char* p) {
    return _mbsinc(p);
}

// The character at pName equals the pattern's character at pPattern (a ';'
// is never part of a longer character, so this one ends before the pattern
// does). Returns the length of the name's character, or 0 when they differ.
std::size_t MatchChar(const unsigned char* pName, const unsigned char* pPattern) {
    std::size_t nName = static_cast<std::size_t>(NextChar(pName) - pName);
    std::size_t nPattern = static_cast<std::size_t>(NextChar(pPattern) - pPattern);
    if (nName != nPattern)
        return 0;
    if (nName == 1)
        return FoldAscii(*pName) == FoldAscii(*pPattern) ? 1 : 0;
    return std::memcmp(pName, pPattern, nName) == 0 ? nName : 0;
}

// Matches the whole name against the pattern [pPattern, pEnd). A '*' that
// fails is retried one character further on; only the latest '*' needs to be
// retried, since an earlier one could only shift what the later one absorbs.
bool MatchPattern(const unsigned char* pName, const unsigned char* pPattern,
                  const unsigned char* pEnd) {
    const unsigned char* pStarPattern = nullptr;
    const unsigned char* pStarName = nullptr;
    while (*pName) {
        if (pPattern < pEnd && *pPattern == '*') {
            pStarPattern = ++pPattern;
            pStarName = pName;
            continue;
        }
        if (pPattern < pEnd && *pPattern == '?') {
            pName = NextChar(pName);
            ++pPattern;
            continue;
        }
        if (pPattern < pEnd) {
            if (std::size_t n = MatchChar(pName, pPattern)) {
                pName += n;
                pPattern += n;
                continue;
            }
        }
        if (!pStarPattern)
            return false;
        pStarName = NextChar(pStarName);
        pName = pStarName;
        pPattern = pStarPattern;
    }
    while (pPattern < pEnd && *pPattern == '*')
        ++pPattern;
    return pPattern == pEnd;
}

// "*" followed by ASCII text without wildcards, the shape of nearly every list
// ("*.mp3"): a comparison of the name's tail. Outside code page 932 an ASCII
// byte is always a character of its own, so the tail starts on a character.
bool IsPlainSuffix(const unsigned char* pPattern, const unsigned char* pEnd) {
    if (pPattern == pEnd || *pPattern != '*' || _getmbcp() == 932)
        return false;
    for (const unsigned char* p = pPattern + 1; p < pEnd; ++p)
        if (*p == '*' || *p == '?' || *p >= 0x80)
            return false;
    return true;
}

bool MatchSuffix(const unsigned char* pName, std::size_t nNameLength, const unsigned char* pSuffix,
                 std::size_t nSuffixLength) {
    if (nSuffixLength > nNameLength)
        return false;
    const unsigned char* pTail = pName + nNameLength - nSuffixLength;
    for (std::size_t i = 0; i < nSuffixLength; ++i)
        if (FoldAscii(pTail[i]) != FoldAscii(pSuffix[i]))
            return false;
    return true;
}

} // namespace

BOOL PathMatchSpecA(const char* pszFile, const char* pszSpec) {
    const unsigned char* pName = reinterpret_cast<const unsigned char*>(pszFile);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pszSpec);
    std::size_t nNameLength = std::strlen(pszFile);
    for (;;) {
        while (*p == ' ')
            ++p;
        if (*p == 0)
            return FALSE;
        const unsigned char* pPattern = p;
        while (*p && *p != ';')
            ++p;
        const unsigned char* pEnd = p;
        std::size_t nPatternLength = static_cast<std::size_t>(pEnd - pPattern);
        if (nPatternLength == 3 && std::memcmp(pPattern, "*.*", 3) == 0)
            return TRUE;
        if (IsPlainSuffix(pPattern, pEnd)) {
            if (MatchSuffix(pName, nNameLength, pPattern + 1, nPatternLength - 1))
                return TRUE;
        } else if (MatchPattern(pName, pPattern, pEnd)) {
            return TRUE;
        }
        if (*p == ';')
            ++p;
    }
}
