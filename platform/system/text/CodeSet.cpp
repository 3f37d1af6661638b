#include "platform/system/text/CodeSet.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace {

// The names glibc gives the code sets that need no conversion.
bool KeepsUtf8(const char* pszCodeSet) {
    return strcasecmp(pszCodeSet, "UTF-8") == 0 || strcasecmp(pszCodeSet, "ANSI_X3.4-1968") == 0;
}

} // namespace

std::string InLocaleCodeSet(std::string_view text) {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return std::string(text);
    const std::string strCodeSet = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    if (KeepsUtf8(strCodeSet.c_str()))
        return std::string(text);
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
    char* pOut = buffer;
    std::size_t nOut = sizeof buffer;
    iconv(cd, nullptr, nullptr, &pOut, &nOut);
    strOut.append(buffer, static_cast<std::size_t>(pOut - buffer));
    iconv_close(cd);
    return strOut;
}
