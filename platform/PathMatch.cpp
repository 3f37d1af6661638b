#include "platform/PathMatch.h"

#include "platform/Mbcs.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// pSuffix is already folded to lower case: only the name's tail needs folding.
bool MatchFoldedSuffix(const unsigned char* pName, std::size_t nNameLength,
                       const std::string& strSuffix) {
    std::size_t nSuffixLength = strSuffix.size();
    if (nSuffixLength > nNameLength)
        return false;
    const unsigned char* pTail = pName + nNameLength - nSuffixLength;
    for (std::size_t i = 0; i < nSuffixLength; ++i)
        if (FoldAscii(pTail[i]) != static_cast<unsigned char>(strSuffix[i]))
            return false;
    return true;
}

// A walk matches every name against one list, so the list is split into its
// patterns once and kept, per thread, for the next call with the same text in
// the same code page.
struct CompiledPattern {
    // A plain suffix: the text after the '*', in lower case. Otherwise the
    // pattern itself.
    std::string strText;
    bool bSuffix;
};

struct CompiledSpec {
    bool bCompiled = false;
    int nCodePage = 0;
    std::string strSpec;
    bool bMatchesAll = false; // the list holds "*.*"
    std::vector<CompiledPattern> patterns;
};

const CompiledSpec& CompiledFor(const char* pszSpec) {
    thread_local CompiledSpec t_spec;
    int nCodePage = _getmbcp();
    if (t_spec.bCompiled && t_spec.nCodePage == nCodePage && t_spec.strSpec == pszSpec)
        return t_spec;
    t_spec.bCompiled = true;
    t_spec.nCodePage = nCodePage;
    t_spec.strSpec = pszSpec;
    t_spec.bMatchesAll = false;
    t_spec.patterns.clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pszSpec);
    for (;;) {
        while (*p == ' ')
            ++p;
        if (*p == 0)
            return t_spec;
        const unsigned char* pPattern = p;
        while (*p && *p != ';')
            ++p;
        const unsigned char* pEnd = p;
        std::size_t nPatternLength = static_cast<std::size_t>(pEnd - pPattern);
        if (nPatternLength == 3 && std::memcmp(pPattern, "*.*", 3) == 0)
            t_spec.bMatchesAll = true;
        CompiledPattern pattern{std::string(pPattern, pEnd), IsPlainSuffix(pPattern, pEnd)};
        if (pattern.bSuffix) {
            pattern.strText.erase(0, 1);
            for (char& c : pattern.strText)
                c = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
        }
        t_spec.patterns.push_back(std::move(pattern));
        if (*p == ';')
            ++p;
    }
}

} // namespace

BOOL PathMatchSpecA(const char* pszFile, const char* pszSpec) {
    const CompiledSpec& spec = CompiledFor(pszSpec);
    if (spec.bMatchesAll)
        return TRUE;
    const unsigned char* pName = reinterpret_cast<const unsigned char*>(pszFile);
    std::size_t nNameLength = std::strlen(pszFile);
    for (const CompiledPattern& pattern : spec.patterns) {
        const unsigned char* pPattern =
            reinterpret_cast<const unsigned char*>(pattern.strText.data());
        if (pattern.bSuffix ? MatchFoldedSuffix(pName, nNameLength, pattern.strText)
                            : MatchPattern(pName, pPattern, pPattern + pattern.strText.size()))
            return TRUE;
    }
    return FALSE;
}
