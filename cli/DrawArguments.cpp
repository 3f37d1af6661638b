#include "cli/DrawArguments.h"

#include "cli/Quoted.h"
#include "platform/system/Translation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <string>
#include <string_view>
#include <vector>

const char DRAW_USAGE[] = "usage: velbrina-draw [--subfolders] [--wildcard LIST] "
                          "[--seed N | --fraction F] [--jobs N] [--quiet] [OPTION]... FOLDER";

const char DRAW_HELP[] =
    "Draws one file at random from FOLDER: its path goes to stdout, the status line to stderr.\n"
    "\n"
    "  -s, --subfolders     walk the folders below FOLDER too\n"
    "  -w, --wildcard LIST  patterns separated by ';', such as \"*.gif; *.jpg\" (default \"*\")\n"
    "      --seed N         seed the generator with N (0 to 4294967295) instead of the clock\n"
    "      --fraction F     draw with the fraction F (0 <= F < 1) instead of the generator\n"
    "  -j, --jobs N         list folders on N threads (1 to 256; default: the cores, at most 8)\n"
    "  -n, --count N        draw N different files (fewer if fewer match), one per line\n"
    "  -0, --print0         end each path with a NUL byte instead of a line break\n"
    "  -x, --exclude LIST   do not enter folders whose names match LIST, such as\n"
    "                       \".git; node_modules\"; may be given again to add to it\n"
    "      --skip-hidden    leave out files and folders whose names begin with '.'\n"
    "      --one-file-system  do not enter folders on another file system than FOLDER\n"
    "      --no-repeat      draw no file again until every file has been drawn, sharing the\n"
    "                       window's history of the same search\n"
    "      --history FILE   keep the no-repeat history in FILE instead\n"
    "      --forget         clear the history of the search the other options name,\n"
    "                       and draw nothing\n"
    "  -q, --quiet          print no status line\n"
    "  -h, --help           print this text\n"
    "      --version        print the version\n"
    "\n"
    "On a terminal, stderr shows the count of matching files while a long walk runs.\n"
    "Ctrl-C stops the walk and draws from what was found; a second Ctrl-C ends it\n"
    "at once by SIGINT (a shell reports 130).\n"
    "Exit status: 0 drawn, 1 no matching file, 2 bad arguments or folder,\n"
    "3 the path (or with --forget the history) could not be written.\n";

namespace {

// Decimal digits only: strtoul would take a sign, blanks and wrap "-1" round.
bool ParseWholeNumber(std::string_view text, DWORD& dwValue) {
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
    dwValue = static_cast<DWORD>(value);
    return true;
}

// The most threads --jobs takes: far more than a walk gains from.
constexpr DWORD MAX_JOBS = 256;

// Reads pszValue as a whole number from dwLeast to dwMost for the option
// pszOption, or says why it cannot.
bool ParseWholeNumberOption(const char* pszOption, const char* pszValue, DWORD dwLeast,
                            DWORD dwMost, DWORD& dwValue, std::string& strError) {
    if (ParseWholeNumber(pszValue, dwValue) && dwValue >= dwLeast && dwValue <= dwMost)
        return true;
    strError = TranslateFormat(
        TRANSLATABLE("velbrina-draw",
                     "%1 には %2 から %3 までの整数を指定します (%4 は使えません)"),
        {pszOption, std::to_string(dwLeast), std::to_string(dwMost), Quoted(pszValue)});
    return false;
}

// The reason for an option that may be given only once.
std::string GivenTwice(const char* pszOption) {
    return TranslateFormat(TRANSLATABLE("velbrina-draw", "%1 が二度以上指定されています"),
                           {pszOption});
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

enum LongOnly : int {
    OPT_SEED = 0x100,
    OPT_FRACTION,
    OPT_VERSION,
    OPT_SKIP_HIDDEN,
    OPT_ONE_FILE_SYSTEM,
    OPT_NO_REPEAT,
    OPT_HISTORY,
    OPT_FORGET,
};

// getopt_long keeps its place in globals; every parse starts afresh.
constexpr char SHORT_OPTIONS[] = "+:hqsw:j:n:0x:";
const option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, OPT_VERSION},
    {"quiet", no_argument, nullptr, 'q'},
    {"subfolders", no_argument, nullptr, 's'},
    {"wildcard", required_argument, nullptr, 'w'},
    {"seed", required_argument, nullptr, OPT_SEED},
    {"fraction", required_argument, nullptr, OPT_FRACTION},
    {"jobs", required_argument, nullptr, 'j'},
    {"count", required_argument, nullptr, 'n'},
    {"print0", no_argument, nullptr, '0'},
    {"exclude", required_argument, nullptr, 'x'},
    {"skip-hidden", no_argument, nullptr, OPT_SKIP_HIDDEN},
    {"one-file-system", no_argument, nullptr, OPT_ONE_FILE_SYSTEM},
    {"no-repeat", no_argument, nullptr, OPT_NO_REPEAT},
    {"history", required_argument, nullptr, OPT_HISTORY},
    {"forget", no_argument, nullptr, OPT_FORGET},
    {nullptr, 0, nullptr, 0},
};

// The option as the user wrote it, without an "=VALUE" part.
std::string OptionName(const char* pszLast, int nShort) {
    std::string_view last = pszLast;
    if (nShort == 0 || nShort >= 0x100 || last.starts_with("--"))
        return std::string(last.substr(0, last.find('=')));
    return std::string("-") + static_cast<char>(nShort);
}

// The option that getopt_long has just read with its value, as the user wrote
// it: the value is the argument after it (-n 0, --count 0) or part of it
// (-n0, --count=0).
std::string OptionWithValue(const char* const* argv, int nShort) {
    const bool bValueApart = optind >= 2 && optarg == argv[optind - 1];
    return OptionName(argv[optind - (bValueApart ? 2 : 1)], nShort);
}

} // namespace

bool ParseDrawArguments(int argc, const char* const* argv, DrawArguments& args,
                        std::string& strError) {
    bool bWildCard = false;
    // GNU getopt permutes argv (options may follow FOLDER); it never changes the strings.
    char** ppArgv = const_cast<char**>(argv);
    std::vector<std::string> folders;
    optind = 0;
    opterr = 0;
    for (;;) {
        const int nBefore = std::max(optind, 1);
        int nOption = getopt_long(argc, ppArgv, SHORT_OPTIONS, LONG_OPTIONS, nullptr);
        if (nOption == -1) {
            if (optind >= argc)
                break;
            // getopt stepped over a "--", which ends the options: everything
            // after it is an operand. (A "--" that was an option's value is no
            // end of the options.)
            if (optind > nBefore) {
                for (int i = optind; i < argc; ++i)
                    folders.emplace_back(argv[i]);
                break;
            }
            // "+" makes getopt stop at each operand; take it and read on.
            folders.emplace_back(argv[optind]);
            ++optind;
            continue;
        }
        switch (nOption) {
        case 'h':
            args.bHelp = true;
            return true;
        case OPT_VERSION:
            args.bVersion = true;
            return true;
        case 'q':
            args.bQuiet = true;
            break;
        case 's':
            args.walk.bSubFolder = 1;
            break;
        case 'w':
            if (bWildCard) {
                strError = GivenTwice("--wildcard");
                return false;
            }
            bWildCard = true;
            args.walk.szWildCard = optarg;
            break;
        case 'j': {
            DWORD dwJobs = 0;
            if (args.nJobs != 0) {
                strError = GivenTwice("--jobs");
                return false;
            }
            if (!ParseWholeNumberOption(OptionWithValue(argv, nOption).c_str(), optarg, 1, MAX_JOBS,
                                        dwJobs, strError))
                return false;
            args.nJobs = dwJobs;
            break;
        }
        case OPT_SEED:
        case OPT_FRACTION:
            if (args.bSeed || args.bFraction) {
                strError = TranslateText(TRANSLATABLE(
                    "velbrina-draw", "--seed と --fraction はどちらか一方を一度だけ指定できます"));
                return false;
            }
            if (nOption == OPT_SEED) {
                args.bSeed = true;
                if (!ParseWholeNumberOption(OptionWithValue(argv, nOption).c_str(), optarg, 0,
                                            0xFFFFFFFFu, args.dwSeed, strError))
                    return false;
            } else {
                args.bFraction = true;
                if (!ParseFraction(optarg, args.dFraction)) {
                    strError = TranslateFormat(
                        TRANSLATABLE(
                            "velbrina-draw",
                            "--fraction には 0 以上 1 未満の数を指定します (%1 は使えません)"),
                        {Quoted(optarg)});
                    return false;
                }
            }
            break;
        case 'n':
            if (!ParseWholeNumberOption(OptionWithValue(argv, nOption).c_str(), optarg, 1,
                                        0xFFFFFFFFu, args.dwCount, strError))
                return false;
            break;
        case '0':
            args.bPrint0 = true;
            break;
        case 'x':
            if (!args.walk.szExcludeFolders.empty())
                args.walk.szExcludeFolders += "; ";
            args.walk.szExcludeFolders += optarg;
            break;
        case OPT_SKIP_HIDDEN:
            args.walk.bSkipHidden = 1;
            break;
        case OPT_ONE_FILE_SYSTEM:
            args.walk.bOneFileSystem = 1;
            break;
        case OPT_NO_REPEAT:
            args.bNoRepeat = 1;
            break;
        case OPT_HISTORY:
            if (!args.strHistoryFile.empty() || !*optarg) {
                strError = TranslateText(TRANSLATABLE(
                    "velbrina-draw", "--history には FILE を一つ、一度だけ指定します"));
                return false;
            }
            args.strHistoryFile = optarg;
            break;
        case OPT_FORGET:
            args.bForget = true;
            break;
        case ':':
            strError = TranslateFormat(TRANSLATABLE("velbrina-draw", "%1 には値が必要です"),
                                       {OptionName(argv[optind - 1], optopt)});
            return false;
        default:
            if (optopt != 0 && std::string_view(argv[optind - 1]).starts_with("--"))
                strError = TranslateFormat(TRANSLATABLE("velbrina-draw", "%1 は値を取りません"),
                                           {OptionName(argv[optind - 1], optopt)});
            else
                strError = TranslateFormat(TRANSLATABLE("velbrina-draw", "不明なオプション %1"),
                                           {Quoted(OptionName(argv[optind - 1], optopt))});
            return false;
        }
    }
    if (args.bFraction && args.dwCount > 1) {
        strError = TranslateText(TRANSLATABLE(
            "velbrina-draw",
            "--fraction は一つのファイルを引くので、2 以上の --count とは指定できません"));
        return false;
    }
    if (!args.strHistoryFile.empty() && !args.bNoRepeat && !args.bForget) {
        strError = TranslateText(
            TRANSLATABLE("velbrina-draw", "--history は --no-repeat か --forget と指定します"));
        return false;
    }
    if (folders.empty()) {
        strError = TranslateText(TRANSLATABLE("velbrina-draw", "FOLDER が指定されていません"));
        return false;
    }
    if (folders.size() > 1) {
        strError = TranslateFormat(
            TRANSLATABLE("velbrina-draw", "FOLDER は一つだけ指定できます (%1 は二つ目です)"),
            {Quoted(folders[1])});
        return false;
    }
    args.walk.szFolder = folders[0];
    if (args.walk.szFolder.empty()) {
        // An empty folder text would be joined into "/*" and walk the whole disk.
        strError = TranslateText(TRANSLATABLE("velbrina-draw", "FOLDER が空です"));
        return false;
    }
    return true;
}
