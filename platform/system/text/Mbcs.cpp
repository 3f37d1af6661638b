/*
 * Steps through and searches byte strings one character at a time under a code page that the whole
 * process shares. _setmbcp resolves and stores the code page; _mbsinc and _mbsrchr load it once a
 * call and have CharLength measure each character. A malformed or cut-off sequence counts as one
 * byte, so a scan keeps moving and still meets the terminating zero.
 */
#include "platform/system/text/Mbcs.h"

#include <atomic>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace {

std::atomic<int> g_nCodePage{CP_UTF8};

bool IsSingleByteCodePage(int codepage) {
    switch (codepage) {
    case _MB_CP_SBCS:
    case 437:
    case 850:
    case 874:
    case 20127:
        return true;
    default:
        return (codepage >= 1250 && codepage <= 1258) || (codepage >= 28591 && codepage <= 28605);
    }
}

// The code set of the environment's locale, as a code page. A locale that
// cannot be made, or one whose code set is neither UTF-8 nor Shift_JIS, is read
// byte by byte.
int EnvironmentCodePage() {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return _MB_CP_SBCS;
    // The name belongs to the locale object, so it is compared before freelocale.
    const char* pszCodeSet = nl_langinfo_l(CODESET, locale);
    int codepage = _MB_CP_SBCS;
    if (strcasecmp(pszCodeSet, "UTF-8") == 0)
        codepage = CP_UTF8;
    else if (strcasecmp(pszCodeSet, "SHIFT_JIS") == 0 || strcasecmp(pszCodeSet, "SJIS") == 0 ||
             strcasecmp(pszCodeSet, "CP932") == 0 || strcasecmp(pszCodeSet, "WINDOWS-31J") == 0)
        codepage = 932;
    freelocale(locale);
    return codepage;
}

bool InRange(unsigned char b, unsigned char lo, unsigned char hi) {
    return b >= lo && b <= hi;
}

std::size_t Utf8Length(const unsigned char* p) {
    unsigned char b = p[0];
    // 0x80 to 0xC1 are trail bytes or leads of overlong two-byte forms; none starts a character.
    if (b < 0xC2 || b > 0xF4)
        return 1;
    // The second byte's range depends on the first, which rules out overlong
    // forms, surrogates and values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    std::size_t n = 2;
    if (b >= 0xE0) {
        n = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    }
    if (b >= 0xF0) {
        n = 4;
        lo = b == 0xF0 ? 0x90 : 0x80;
        hi = b == 0xF4 ? 0x8F : 0xBF;
    }
    // The bytes are checked in order, so a zero that cuts a sequence short ends the check before
    // anything behind it is read: E3 81 00 has length 1.
    if (!InRange(p[1], lo, hi))
        return 1;
    for (std::size_t i = 2; i < n; ++i)
        if (!InRange(p[i], 0x80, 0xBF))
            return 1;
    return n;
}

bool IsCp932Lead(unsigned char b) {
    return InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC);
}

bool IsCp932Trail(unsigned char b) {
    return InRange(b, 0x40, 0x7E) || InRange(b, 0x80, 0xFC);
}

std::size_t CharLength(const unsigned char* p, int codepage) {
    if (p[0] < 0x80)
        return 1;
    if (codepage == CP_UTF8)
        return Utf8Length(p);
    if (codepage == 932)
        return IsCp932Lead(p[0]) && IsCp932Trail(p[1]) ? 2 : 1;
    return 1;
}

} // namespace

int _setmbcp(int codepage) {
    if (codepage == _MB_CP_ANSI)
        codepage = EnvironmentCodePage();
    else if (codepage != CP_UTF8 && codepage != 932 && !IsSingleByteCodePage(codepage))
        return -1;
    g_nCodePage.store(codepage);
    return 0;
}

int _getmbcp() {
    return g_nCodePage.load(std::memory_order_relaxed);
}

unsigned char* _mbsrchr(const unsigned char* str, unsigned int c) {
    // One load serves the whole scan, so a change on another thread cannot move the character
    // borders halfway.
    int codepage = _getmbcp();
    const unsigned char* pLast = nullptr;
    for (const unsigned char* p = str;;) {
        std::size_t n = CharLength(p, codepage);
        unsigned int value = p[0];
        if (n == 2 && codepage == 932)
            value = (static_cast<unsigned int>(p[0]) << 8) | p[1];
        // In UTF-8 value holds just the first byte of a longer character; without the length test
        // a search for 0xE3 would hit E3 81 82.
        if (value == c && (n == 1 || codepage == 932))
            pLast = p;
        // The end is tested after the comparison, so a search for 0 finds the terminator.
        if (*p == 0)
            break;
        p += n;
    }
    return const_cast<unsigned char*>(pLast);
}

unsigned char* _mbsinc(const unsigned char* current) {
    return const_cast<unsigned char*>(current + CharLength(current, _getmbcp()));
}
