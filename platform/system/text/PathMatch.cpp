#include "platform/system/text/PathMatch.h"

#include "platform/system/text/AsciiCase.h"
#include "platform/system/text/Mbcs.h"

#include <bit>
#include <cstring>
#include <string>
#include <utility>

namespace {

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
// Out of line, so that the suffix comparison, nearly every list's case, runs
// without the registers this one needs.
[[gnu::noinline]] bool MatchPattern(const unsigned char* pName, const unsigned char* pPattern,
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

} // namespace

CWildcardList::CWildcardList(const char* pszSpec) : m_bMatchesAll(false), m_bOnlySuffixes(true) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pszSpec);
    for (;;) {
        while (*p == ' ')
            ++p;
        if (*p == 0)
            return;
        const unsigned char* pPattern = p;
        while (*p && *p != ';')
            ++p;
        const unsigned char* pEnd = p;
        std::size_t nPatternLength = static_cast<std::size_t>(pEnd - pPattern);
        if (nPatternLength == 3 && std::memcmp(pPattern, "*.*", 3) == 0)
            m_bMatchesAll = true;
        Pattern pattern{
            std::string(pPattern, pEnd), std::string(), IsPlainSuffix(pPattern, pEnd), false, 0, 0};
        if (pattern.bSuffix) {
            pattern.strText.erase(0, 1);
            for (char& c : pattern.strText) {
                c = FoldAscii(c);
                pattern.strFold += c >= 'a' && c <= 'z' ? '\x20' : '\0';
            }
            std::size_t nText = pattern.strText.size();
            pattern.bShortSuffix = nText >= 1 && nText <= 8;
            if (pattern.bShortSuffix) {
                std::memcpy(&pattern.nTextWord, pattern.strText.data(), nText);
                std::memcpy(&pattern.nFoldWord, pattern.strFold.data(), nText);
            }
        }
        m_bOnlySuffixes = m_bOnlySuffixes && pattern.bSuffix;
        m_patterns.push_back(std::move(pattern));
        if (*p == ';')
            ++p;
    }
}

inline bool CWildcardList::MatchesSuffix(const Pattern& pattern, const unsigned char* pName,
                                         std::size_t nLength) const {
    // The fold bit turns an upper-case letter into the lower-case one of the
    // suffix and leaves every other byte as it is.
    std::size_t nText = pattern.strText.size();
    if (pattern.bShortSuffix && nLength >= 8) {
        // The name's last 8 bytes; the shift keeps the last nText of them, in
        // the places the suffix's own bytes take in its word.
        static_assert(std::endian::native == std::endian::little);
        std::uint64_t nTail;
        std::memcpy(&nTail, pName + nLength - 8, 8);
        nTail >>= 8 * (8 - nText);
        return (nTail | pattern.nFoldWord) == pattern.nTextWord;
    }
    if (nText > nLength)
        return false;
    const unsigned char* pTail = pName + nLength - nText;
    const unsigned char* pText = reinterpret_cast<const unsigned char*>(pattern.strText.data());
    const unsigned char* pFold = reinterpret_cast<const unsigned char*>(pattern.strFold.data());
    for (std::size_t i = 0; i < nText; ++i)
        if ((pTail[i] | pFold[i]) != pText[i])
            return false;
    return true;
}

bool CWildcardList::Matches(const char* pszFile, std::size_t nLength) const {
    if (m_bMatchesAll)
        return true;
    const unsigned char* pName = reinterpret_cast<const unsigned char*>(pszFile);
    // Lists of suffixes alone, nearly every list, are matched here without a
    // call, so that this function needs no registers saved.
    if (!m_bOnlySuffixes)
        return MatchesAnyPattern(pName, nLength);
    for (const Pattern& pattern : m_patterns)
        if (MatchesSuffix(pattern, pName, nLength))
            return true;
    return false;
}

[[gnu::noinline]] bool CWildcardList::MatchesAnyPattern(const unsigned char* pName,
                                                        std::size_t nLength) const {
    for (const Pattern& pattern : m_patterns) {
        const unsigned char* pText = reinterpret_cast<const unsigned char*>(pattern.strText.data());
        if (pattern.bSuffix ? MatchesSuffix(pattern, pName, nLength)
                            : MatchPattern(pName, pText, pText + pattern.strText.size()))
            return true;
    }
    return false;
}

BOOL PathMatchSpecA(const char* pszFile, const char* pszSpec) {
    return CWildcardList(pszSpec).Matches(pszFile, std::strlen(pszFile)) ? TRUE : FALSE;
}
