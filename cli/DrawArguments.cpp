#include "cli/DrawArguments.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

const char DRAW_USAGE[] =
    "usage: velbrina-draw [--subfolders] [--wildcard LIST] [--seed N | --fraction F] FOLDER";

const char DRAW_HELP[] =
    "Draws one file at random from FOLDER: its path goes to stdout, the status line to stderr.\n"
    "\n"
    "  --subfolders     walk the folders below FOLDER too\n"
    "  --wildcard LIST  patterns separated by ';', such as \"*.gif; *.jpg\" (default \"*\")\n"
    "  --seed N         seed the generator with N (0 to 4294967295) instead of the clock\n"
    "  --fraction F     draw with the fraction F (0 <= F < 1) instead of the generator\n"
    "  --help           print this text\n"
    "\n"
    "Ctrl-C stops the walk and draws from what was found; a second Ctrl-C ends at once.\n"
    "Exit status: 0 drawn, 1 no matching file, 2 bad arguments or folder,\n"
    "3 the path could not be written, 130 ended by a second Ctrl-C.\n";

namespace {

// Decimal digits only: strtoul would take a sign, blanks and wrap "-1" round.
bool ParseSeed(std::string_view text, DWORD& dwSeed) {
    if (text.empty())
        return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 0xFFFFFFFFu)
            return false;
    }
    dwSeed = static_cast<DWORD>(value);
    return true;
}

bool ParseFraction(const char* text, double& dFraction) {
    // strtod skips leading blanks; a number given on the command line has none.
    if (*text == '\0' || std::strchr(" \t\n\v\f\r", *text) != nullptr)
        return false;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // NaN fails both comparisons, so it is refused like any value out of range.
    if (*end != '\0' || !(value >= 0.0 && value < 1.0))
        return false;
    dFraction = value;
    return true;
}

std::string Quoted(std::string_view text) {
    std::string strQuoted(1, '\'');
    strQuoted += text;
    strQuoted += '\'';
    return strQuoted;
}

} // namespace

bool ParseDrawArguments(int argc, const char* const* argv, DrawArguments& args,
                        std::string& strError) {
    bool bWildCard = false;
    bool bFolder = false;
    bool bOptionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (bOptionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (bFolder) {
                strError = "only one FOLDER may be given, " + Quoted(arg) + " is a second one";
                return false;
            }
            args.strFolder = arg;
            bFolder = true;
            continue;
        }
        if (arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            args.bHelp = true;
            return true;
        }
        if (arg == "--subfolders") {
            args.bSubFolder = 1;
            continue;
        }

        // The options that take a value: "--name VALUE" or "--name=VALUE".
        std::string_view name = arg;
        const char* value = nullptr;
        if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = argv[i] + eq + 1;
        }
        if (name != "--wildcard" && name != "--seed" && name != "--fraction") {
            strError = "unknown option " + Quoted(name);
            return false;
        }
        if (value == nullptr) {
            if (i + 1 == argc) {
                strError = std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (name == "--wildcard") {
            if (bWildCard) {
                strError = "--wildcard given more than once";
                return false;
            }
            bWildCard = true;
            args.strWildCard = value;
        } else if (args.bSeed || args.bFraction) {
            strError = "--seed and --fraction may be given only once, and not together";
            return false;
        } else if (name == "--seed") {
            args.bSeed = true;
            if (!ParseSeed(value, args.dwSeed)) {
                strError = "--seed takes a whole number from 0 to 4294967295, not " + Quoted(value);
                return false;
            }
        } else {
            args.bFraction = true;
            if (!ParseFraction(value, args.dFraction)) {
                strError = "--fraction takes a number from 0 up to, not including, 1, not " +
                           Quoted(value);
                return false;
            }
        }
    }
    if (!bFolder) {
        strError = "no FOLDER given";
        return false;
    }
    if (args.strFolder.empty()) {
        // An empty folder text would be joined into "/*" and walk the whole disk.
        strError = "FOLDER must not be empty";
        return false;
    }
    return true;
}
