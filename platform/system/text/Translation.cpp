#include "platform/system/text/Translation.h"

#include "platform/system/files/ModuleFileName.h"
#include "platform/system/files/WholeFile.h"
#include "platform/system/listing/FileAttributes.h"
#include "platform/system/text/PathFolder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

constexpr char kSourceLanguage[] = "ja";
constexpr char kFallbackLanguage[] = "en";
constexpr char kCataloguePrefix[] = "velbrina_";
constexpr char kCatalogueSuffix[] = ".qm";

// The file layout that lrelease writes: a magic number, then blocks of a tag
// byte and a 32-bit big-endian length. The messages block holds each message
// as tagged fields up to an end tag; lrelease keeps the context and source
// text in every message, which is what the lookup needs.
constexpr unsigned char kMagic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                      0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
constexpr unsigned char kMessagesBlock = 0x69;
enum MessageTag : unsigned char {
    TagEnd = 1,
    TagTranslation = 3,
    TagObsolete1 = 5,
    TagSourceText = 6,
    TagContext = 7,
    TagComment = 8,
};
constexpr std::uint32_t kNullText = 0xFFFFFFFF;

// Empty while the source texts are shown, which lets TranslateText return at once.
std::unordered_map<std::string, std::string> g_translations;

// A message is found by its context and source text, and by its source text
// alone (the first context's translation); the separator is the one lrelease
// puts between a context and its text, which no text holds.
std::string ContextKey(std::string_view context, std::string_view source) {
    std::string strKey(context);
    strKey += '\x04';
    strKey += source;
    return strKey;
}

std::uint32_t Read32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// For example U+3042 takes the three-byte branch: 0xE0 | 3, 0x80 | 1 and 0x80 | 2 give E3 81 82.
void AppendUtf8(std::string& strOut, std::uint32_t nCode) {
    if (nCode < 0x80) {
        strOut += static_cast<char>(nCode);
    } else if (nCode < 0x800) {
        strOut += static_cast<char>(0xC0 | (nCode >> 6));
        strOut += static_cast<char>(0x80 | (nCode & 0x3F));
    } else if (nCode < 0x10000) {
        strOut += static_cast<char>(0xE0 | (nCode >> 12));
        strOut += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (nCode & 0x3F));
    } else {
        strOut += static_cast<char>(0xF0 | (nCode >> 18));
        strOut += static_cast<char>(0x80 | ((nCode >> 12) & 0x3F));
        strOut += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (nCode & 0x3F));
    }
}

// Translations are UTF-16, big-endian; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const unsigned char* p, std::size_t nBytes) {
    std::string strOut;
    // An odd byte left at the end is dropped.
    for (std::size_t i = 0; i + 1 < nBytes; i += 2) {
        std::uint32_t nUnit = (std::uint32_t{p[i]} << 8) | p[i + 1];
        if (nUnit >= 0xD800 && nUnit < 0xDC00 && i + 3 < nBytes) {
            const std::uint32_t nLow = (std::uint32_t{p[i + 2]} << 8) | p[i + 3];
            if (nLow >= 0xDC00 && nLow < 0xE000) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200,
                // which is U+1F600.
                AppendUtf8(strOut, 0x10000 + ((nUnit - 0xD800) << 10) + (nLow - 0xDC00));
                // The loop adds the other two, so the whole pair is passed.
                i += 2;
                continue;
            }
        }
        AppendUtf8(strOut, nUnit >= 0xD800 && nUnit < 0xE000 ? 0xFFFD : nUnit);
    }
    return strOut;
}

// Adds the messages of one messages block; false when a field runs past it.
bool ReadMessages(const unsigned char* p, const unsigned char* pEnd,
                  std::unordered_map<std::string, std::string>& translations) {
    // On failure the map may already hold some messages; LoadTranslation then discards it.
    while (p < pEnd) {
        std::string strSource;
        std::string strContext;
        std::string strTranslation;
        bool bTranslated = false;
        for (;;) {
            // A message has to close with its end tag, so a block that stops inside one is
            // refused.
            if (p >= pEnd)
                return false;
            const unsigned char nTag = *p++;
            if (nTag == TagEnd)
                break;
            // This field is four bytes with no length before them, unlike the other fields.
            if (nTag == TagObsolete1) {
                if (pEnd - p < 4)
                    return false;
                p += 4;
                continue;
            }
            // The size of an unknown field cannot be known, so there is no way to step past it.
            if (nTag != TagTranslation && nTag != TagSourceText && nTag != TagContext &&
                nTag != TagComment)
                return false;
            if (pEnd - p < 4)
                return false;
            const std::uint32_t nLength = Read32(p);
            p += 4;
            // The null mark is no length. It is caught before the bounds check, which would
            // otherwise refuse the whole catalogue over one untranslated message.
            if (nTag == TagTranslation && nLength == kNullText)
                continue;
            // The length is compared with the bytes left before p moves, so p never leaves the
            // block.
            if (nLength > static_cast<std::size_t>(pEnd - p))
                return false;
            // A message with numerus forms has several; the first is taken.
            if (nTag == TagTranslation && !bTranslated) {
                strTranslation = Utf8FromUtf16(p, nLength);
                bTranslated = true;
            } else if (nTag == TagSourceText) {
                strSource.assign(reinterpret_cast<const char*>(p), nLength);
            } else if (nTag == TagContext) {
                strContext.assign(reinterpret_cast<const char*>(p), nLength);
            }
            p += nLength;
        }
        if (bTranslated && !strSource.empty()) {
            // emplace keeps an entry that exists, so the first message wins under either key. The
            // strings are moved only in the second call, since the first still needs both.
            translations.emplace(ContextKey(strContext, strSource), strTranslation);
            translations.emplace(std::move(strSource), std::move(strTranslation));
        }
    }
    return true;
}

bool IsSourceLocale(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The catalogue for one locale or language name ("en_US.UTF-8", "en"): the
// language with its territory first, then the language alone. "" for the
// source language or a name with no catalogue.
std::string CatalogueFor(std::string_view name, const std::string& strFolder, bool& bSource) {
    name = name.substr(0, name.find_first_of(".@"));
    const std::string_view language = name.substr(0, name.find('_'));
    bSource = IsSourceLocale(name) || language == kSourceLanguage;
    if (bSource)
        return "";
    for (std::string_view candidate : {name, language}) {
        if (candidate.empty())
            continue;
        const std::string strCandidate(candidate);
        if (IsFile((strFolder + '/' + kCataloguePrefix + strCandidate + kCatalogueSuffix).c_str()))
            return strCandidate;
    }
    return "";
}

const char* Environment(const char* pszName) {
    const char* pszValue = std::getenv(pszName);
    // An empty variable counts as unset, so the next one in order is asked.
    return pszValue != nullptr && *pszValue != '\0' ? pszValue : nullptr;
}

// The catalogue that LANGUAGE or the locale names; "" with bSource set when
// they ask for the source texts, "" alone when they name no language of ours.
std::string NamedLanguage(const std::string& strFolder, bool& bSource) {
    const char* pszLocale = Environment("LC_ALL");
    if (pszLocale == nullptr)
        pszLocale = Environment("LC_MESSAGES");
    if (pszLocale == nullptr)
        pszLocale = Environment("LANG");
    const std::string_view locale = pszLocale != nullptr ? pszLocale : "";
    bSource = IsSourceLocale(locale);
    if (bSource)
        return "";
    if (const char* pszList = Environment("LANGUAGE")) {
        std::string_view list = pszList;
        while (!list.empty()) {
            const std::size_t nColon = list.find(':');
            std::string strLanguage = CatalogueFor(list.substr(0, nColon), strFolder, bSource);
            if (!strLanguage.empty() || bSource)
                return strLanguage;
            list = nColon == std::string_view::npos ? std::string_view() : list.substr(nColon + 1);
        }
    }
    return CatalogueFor(locale, strFolder, bSource);
}

} // namespace

std::string ChooseLanguage(const std::string& strFolder, bool bSourceShown) {
    bool bSource = false;
    std::string strLanguage = NamedLanguage(strFolder, bSource);
    if (!strLanguage.empty() || (bSource && bSourceShown))
        return strLanguage;
    // A language we have no texts for: its reader more likely reads English
    // than Japanese. And English for everyone where Japanese cannot show.
    return IsFile(
               (strFolder + '/' + kCataloguePrefix + kFallbackLanguage + kCatalogueSuffix).c_str())
               ? kFallbackLanguage
               : "";
}

std::string TranslationsFolder() {
    std::string strModule;
    if (GetModuleFileNameA(nullptr, strModule) == 0)
        return "";
    return FolderPartOf(strModule) + VELBRINA_TRANSLATIONS_FROM_BIN;
}

bool LoadTranslation(const std::string& strPath) {
    // The old texts go first, so a failure below leaves the source texts rather than another
    // language's.
    g_translations.clear();
    std::string data;
    if (ReadWholeFile(strPath.c_str(), data) != FileRead::Read || data.size() < sizeof kMagic ||
        std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
        return false;
    // Messages gather in a local map that replaces the shared one only after the whole file has
    // been read, so a damaged catalogue is never half in use.
    std::unordered_map<std::string, std::string> translations;
    const unsigned char* const pData = reinterpret_cast<const unsigned char*>(data.data());
    const unsigned char* p = pData + sizeof kMagic;
    const unsigned char* const pEnd = pData + data.size();
    while (p < pEnd) {
        // A block's head is five bytes: the tag and the length.
        if (pEnd - p < 5)
            return false;
        const unsigned char nBlock = p[0];
        const std::uint32_t nLength = Read32(p + 1);
        p += 5;
        if (nLength > static_cast<std::size_t>(pEnd - p))
            return false;
        // Blocks of other kinds are passed over by their length.
        if (nBlock == kMessagesBlock && !ReadMessages(p, p + nLength, translations))
            return false;
        p += nLength;
    }
    g_translations = std::move(translations);
    return true;
}

bool SourceTextsShown() {
    return g_translations.empty();
}

std::string LoadProgramTexts(bool bSourceShown) {
    const std::string strFolder = TranslationsFolder();
    const std::string strLanguage = ChooseLanguage(strFolder, bSourceShown);
    if (strLanguage.empty()) {
        g_translations.clear();
        return kSourceLanguage;
    }
    // A catalogue that cannot be loaded leaves none: the source texts show.
    if (!LoadTranslation(strFolder + '/' + kCataloguePrefix + strLanguage + kCatalogueSuffix))
        return kSourceLanguage;
    return strLanguage;
}

const char* TranslateText(const char* pszSource) {
    if (pszSource == nullptr || g_translations.empty())
        return pszSource;
    const auto found = g_translations.find(pszSource);
    return found != g_translations.end() ? found->second.c_str() : pszSource;
}

const char* TranslateText(const char* pszContext, const char* pszSource) {
    // The one-argument form handles these cases: without a context it searches by source text
    // alone, and a null source text comes back as null.
    if (pszContext == nullptr || pszSource == nullptr || g_translations.empty())
        return TranslateText(pszSource);
    const auto found = g_translations.find(ContextKey(pszContext, pszSource));
    return found != g_translations.end() ? found->second.c_str() : TranslateText(pszSource);
}

// Replaces "%1", "%2" and so on by the arguments, in whatever order the translation has them: "%2:
// %1" with "a" and "b" gives "b: a". Inserted text is not scanned again, so a percent sign in an
// argument stays as it is. pszSource must not be null, since a string_view is made from the
// result.
std::string TranslateFormat(const char* pszSource, std::initializer_list<std::string_view> args) {
    const std::string_view text = TranslateText(pszSource);
    std::string strOut;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character below '1' gives a negative difference that becomes a huge size_t, so "%0"
        // fails the range test and is copied as it stands. At the last character args.size() fails
        // it too, which keeps a final '%'.
        const std::size_t nArg =
            i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : args.size();
        if (text[i] == '%' && nArg < args.size()) {
            strOut += args.begin()[nArg];
            ++i;
        } else {
            strOut += text[i];
        }
    }
    return strOut;
}
