#include "platform/system/process/CommandLineReader.h"

#include <algorithm>
#include <getopt.h>
#include <string_view>

namespace {

// The value getopt_long gives a long option without a short one: past every char.
constexpr int LONG_ONLY = 0x100;

// The option as the user wrote it, without an "=VALUE" part.
std::string OptionName(const char* pszLast, int nShort) {
    std::string_view last = pszLast;
    if (nShort == 0 || nShort >= LONG_ONLY || last.starts_with("--"))
        return std::string(last.substr(0, last.find('=')));
    return std::string("-") + static_cast<char>(nShort);
}

} // namespace

CCommandLineReader::CCommandLineReader(int argc, const char* const* argv,
                                       std::span<const CommandOption> options)
    : m_argc(argc), m_argv(argv), m_options(options) {
    // "+": stop at each operand, which Next takes, so that the order of argv
    // is kept; ":": a missing value is told apart from an unknown option.
    m_strShort = "+:";
    for (std::size_t i = 0; i < options.size(); ++i) {
        const CommandOption& opt = options[i];
        const int nValue = opt.cShort ? opt.cShort : LONG_ONLY + static_cast<int>(i);
        m_long.push_back(
            {opt.pszLong, opt.bTakesValue ? required_argument : no_argument, nullptr, nValue});
        if (opt.cShort) {
            m_strShort += opt.cShort;
            if (opt.bTakesValue)
                m_strShort += ':';
        }
    }
    m_long.push_back({nullptr, 0, nullptr, 0});
    optind = 0;
    opterr = 0;
}

CCommandLineReader::~CCommandLineReader() = default;

bool CCommandLineReader::Next(CommandLineItem& item) {
    item = CommandLineItem();
    if (m_bOperandsOnly) {
        if (optind >= m_argc)
            return false;
        item.pszValue = m_argv[optind++];
        return true;
    }
    const int nBefore = std::max(optind, 1);
    // getopt_long never changes the strings; with "+" it does not reorder argv either.
    const int nOption =
        getopt_long(m_argc, const_cast<char**>(m_argv), m_strShort.c_str(), m_long.data(), nullptr);
    if (nOption == -1) {
        if (optind >= m_argc)
            return false;
        // getopt stepped over a "--", which ends the options. (A "--" that
        // was an option's value is no end of the options.)
        m_bOperandsOnly = optind > nBefore;
        item.pszValue = m_argv[optind++];
        return true;
    }
    // With "+" getopt reads argv in order: what it has just read, a group of
    // short options included, is the argument it began at.
    const char* pszRead = m_argv[nBefore];
    if (nOption == ':' || nOption == '?') {
        item.strWritten = OptionName(pszRead, optopt);
        if (nOption == ':')
            item.kind = CommandLineItem::Kind::MissingValue;
        else if (optopt != 0 && std::string_view(pszRead).starts_with("--"))
            item.kind = CommandLineItem::Kind::UnwantedValue;
        else
            item.kind = CommandLineItem::Kind::Unknown;
        return true;
    }
    item.kind = CommandLineItem::Kind::Option;
    if (nOption >= LONG_ONLY) {
        item.nOption = static_cast<std::size_t>(nOption - LONG_ONLY);
    } else {
        const auto found =
            std::find_if(m_options.begin(), m_options.end(),
                         [&](const CommandOption& opt) { return opt.cShort == nOption; });
        item.nOption = static_cast<std::size_t>(found - m_options.begin());
    }
    item.pszValue = optarg;
    item.strWritten = OptionName(pszRead, nOption);
    return true;
}
