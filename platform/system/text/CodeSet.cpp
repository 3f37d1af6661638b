/*
 * Converts UTF-8 text with iconv for the environment's locale, and tests whether that locale's
 * code set can hold Japanese. Both public functions look the code set up afresh on each call, so
 * nothing is cached between calls. Conversion then takes one of three paths: text returned
 * unchanged, character-by-character ASCII forms, or a buffered loop that puts '?' for what fails.
 */
#include "platform/system/text/CodeSet.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace {

constexpr char kAscii[] = "ANSI_X3.4-1968";

// The code set of the environment's locale, as glibc names it; "" when the
// locale cannot be had.
std::string LocaleCodeSet() {
    // The empty name makes newlocale read the environment, so the result doesn't depend on
    // setlocale having been called and the process's own locale stays untouched.
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return "";
    // Copied into a string first, because nl_langinfo_l's result may not outlive the locale
    // object.
    std::string strCodeSet = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return strCodeSet;
}

// Counts the first byte and the continuation bytes (10xxxxxx) after it: E3 83 95 41 gives 3. The
// result is at least 1, so callers always advance.
std::size_t CharacterLength(std::string_view text) {
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// Each character outside ASCII by the ASCII form that the C library knows for
// it, or else as it was.
std::string InAscii(std::string_view text) {
    iconv_t cd = iconv_open((std::string(kAscii) + "//TRANSLIT").c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(text);
    std::string strOut;
    while (!text.empty()) {
        if ((static_cast<unsigned char>(text[0]) & 0x80) == 0) {
            strOut += text[0];
            text.remove_prefix(1);
            continue;
        }
        const std::size_t nLength = CharacterLength(text);
        char* pIn = const_cast<char*>(text.data());
        std::size_t nIn = nLength;
        char buffer[16];
        char* pOut = buffer;
        std::size_t nOut = sizeof buffer;
        // Returns the descriptor to its initial state, so a failed character can't affect this
        // one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t nDone = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        const std::string_view ascii(buffer, static_cast<std::size_t>(pOut - buffer));
        // A real '?' is ASCII and was copied above, so a lone '?' here means no ASCII form was
        // found, and the original bytes are kept.
        if (nDone != static_cast<std::size_t>(-1) && nIn == 0 && !ascii.empty() && ascii != "?")
            strOut += ascii;
        else
            strOut += text.substr(0, nLength);
        text.remove_prefix(nLength);
    }
    iconv_close(cd);
    return strOut;
}

} // namespace

std::string InLocaleCodeSet(std::string_view text) {
    const std::string strCodeSet = LocaleCodeSet();
    if (strCodeSet.empty() || strcasecmp(strCodeSet.c_str(), "UTF-8") == 0)
        return std::string(text);
    if (strcasecmp(strCodeSet.c_str(), kAscii) == 0)
        return InAscii(text);
    iconv_t cd = iconv_open(strCodeSet.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(text);

    std::string strOut;
    char* pIn = const_cast<char*>(text.data());
    std::size_t nIn = text.size();
    char buffer[256];
    while (nIn > 0) {
        char* pOut = buffer;
        std::size_t nOut = sizeof buffer;
        const std::size_t nDone = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        strOut.append(buffer, static_cast<std::size_t>(pOut - buffer));
        // E2BIG only means the buffer filled up; iconv has already moved pIn and nIn, so the next
        // round resumes there.
        if (nDone != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // A character that the code set lacks, or a broken one: one '?' for
        // the whole character, then on with the next.
        strOut += '?';
        do {
            ++pIn;
            --nIn;
        } while (nIn > 0 && (static_cast<unsigned char>(*pIn) & 0xC0) == 0x80);
    }
    // A null input flushes the descriptor: a stateful code set may still need a closing shift
    // sequence.
    char* pOut = buffer;
    std::size_t nOut = sizeof buffer;
    iconv(cd, nullptr, nullptr, &pOut, &nOut);
    strOut.append(buffer, static_cast<std::size_t>(pOut - buffer));
    iconv_close(cd);
    return strOut;
}

bool LocaleShowsJapanese() {
    const std::string strCodeSet = LocaleCodeSet();
    if (strCodeSet.empty() || strcasecmp(strCodeSet.c_str(), "UTF-8") == 0)
        return true;
    iconv_t cd = iconv_open(strCodeSet.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Kana and kanji, as the texts have them: ファイル検索 in UTF-8.
    char szSample[] = "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE6\xA4\x9C\xE7\xB4\xA2";
    char* pIn = szSample;
    std::size_t nIn = sizeof szSample - 1;
    char buffer[64];
    char* pOut = buffer;
    std::size_t nOut = sizeof buffer;
    // The buffer is ample for these six characters, 12 bytes in Shift_JIS, so failure points to
    // the code set.
    const bool bShown = iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    return bShown;
}
