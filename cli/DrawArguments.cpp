/*
 * Reads the command line through one table, whose rows hold each option's spelling, value range,
 * help text and the function that stores it. The parser hands the spellings to the reader, gets
 * back items that name a row by its index, and calls that row's function; the help text is built
 * from the same rows. Rules about a single option are checked while its item is read. Rules that
 * join several options wait until all items are read, so the order on the command line does not
 * matter to them. The first error ends the parse with its reason.
 */
#include "cli/DrawArguments.h"

#include "cli/AgeAndSize.h"
#include "cli/Quoted.h"
#include "platform/system/process/CommandLineReader.h"
#include "platform/system/text/DecimalText.h"
#include "platform/system/text/Translation.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

const char DRAW_USAGE[] = "usage: velbrina-draw [--subfolders] [--wildcard LIST] "
                          "[--seed N | --fraction F] [--jobs N] [--quiet] [OPTION]... FOLDER...";

namespace {

// A whole number of at most 32 bits, as ParseDecimal reads it.
bool ParseWholeNumber(std::string_view text, DWORD& dwValue) {
    // Read into 64 bits and limited to 32, so the cast below loses nothing.
    std::uint64_t nValue = 0;
    if (!ParseDecimal(text, 0xFFFFFFFFu, nValue))
        return false;
    dwValue = static_cast<DWORD>(nValue);
    return true;
}

// Reads the option's value as a whole number in its range, or says why it
// cannot.
bool ReadWholeNumber(const DrawOption& option, const GivenOption& given, DWORD& dwValue,
                     std::string& strError) {
    // The limits come from the option's table row: --jobs 0 is a valid number but lies below that
    // row's least value of 1. A number outside the row's range has already been written to dwValue
    // when this returns false, so callers must not use it then.
    if (ParseWholeNumber(given.pszValue, dwValue) && dwValue >= option.dwLeast &&
        dwValue <= option.dwMost)
        return true;
    strError =
        TranslateFormat(TRANSLATABLE("velbrina-draw",
                                     "%1 には %2 から %3 までの整数を指定します (%4 は使えません)"),
                        {given.strWritten, std::to_string(option.dwLeast),
                         std::to_string(option.dwMost), Quoted(given.pszValue)});
    return false;
}

// Takes the whole text or nothing. In 0.5x strtod stops at the x, and in abc it stops at the
// start, so in both cases *end is not the closing NUL and the text is refused. 0 is accepted and 1
// is not.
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

// The reason for an option that may be given only once.
std::string GivenTwice(const DrawOption& option) {
    // Names the long form whichever one was typed: -j 2 -j 4 is reported as --jobs.
    return TranslateFormat(TRANSLATABLE("velbrina-draw", "%1 が二度以上指定されています"),
                           {std::string("--") + option.pszLong});
}

// --seed and --fraction each choose the draw's first fraction: one of them, once.
bool FirstFractionFree(const DrawArguments& args, std::string& strError) {
    // Tests whether the optionals hold a value, not what it is, so --seed 0 and --fraction 0 count
    // as given. Since this covers repeats as well as the mix of both, the two table rows leave
    // bOnce false.
    if (!args.seed && !args.fraction)
        return true;
    strError = TranslateText(
        TRANSLATABLE("velbrina-draw", "--seed と --fraction はどちらか一方を一度だけ指定できます"));
    return false;
}

using Given = const GivenOption&;

// Reads an AGE into moment, or says why it cannot.
bool ReadAge(Given given, WalkMoment& moment, std::string& strError) {
    // The text is tried as a date or as a count with a unit; both forms share one message, which
    // quotes the refused value and names the option as the user wrote it.
    if (ParseAge(given.pszValue, moment))
        return true;
    strError = TranslateFormat(
        TRANSLATABLE("velbrina-draw",
                     "%1 には 30d や 2024-05-01 のような AGE を指定します (%2 は使えません)"),
        {given.strWritten, Quoted(given.pszValue)});
    return false;
}

// Reads a SIZE into nSize, or says why it cannot.
bool ReadSize(Given given, std::uint64_t& nSize, std::string& strError) {
    if (ParseSize(given.pszValue, nSize))
        return true;
    strError = TranslateFormat(
        TRANSLATABLE("velbrina-draw",
                     "%1 には 4096 や 500k や 2M のような SIZE を指定します (%2 は使えません)"),
        {given.strWritten, Quoted(given.pszValue)});
    return false;
}

// The most threads --jobs takes: far more than a walk gains from.
constexpr DWORD MAX_JOBS = 256;

// The position of a row matters twice: it is the order in --help, and it is the index the parser
// uses to get from a command line item back to its option. Each row gives the long name, short
// letter, kind of value, value name, least and most number, bOnce, help text and setter. The
// setters capture nothing, which is what lets them be stored as plain function pointers.
constexpr DrawOption OPTIONS[] = {
    {"subfolders", 's', OptionValue::None, nullptr, 0, 0, false,
     "walk the folders below FOLDER too",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         args.walk.bSubFolder = 1;
         return true;
     }},
    {"wildcard", 'w', OptionValue::Text, "LIST", 0, 0, true,
     "patterns separated by ';', such as \"*.gif; *.jpg\" (default \"*\")",
     [](DrawArguments& args, const DrawOption&, Given given, std::string&) {
         // A second LIST would replace the first rather than add to it, so this row sets bOnce,
         // unlike --exclude.
         args.walk.szWildCard = given.pszValue;
         return true;
     }},
    {"seed", 0, OptionValue::WholeNumber, "N", 0, 0xFFFFFFFFu, false,
     "seed the generator with N (0 to 4294967295), for a draw made again",
     [](DrawArguments& args, const DrawOption& option, Given given, std::string& strError) {
         DWORD dwSeed = 0;
         // The conflict is checked before the value, so a second --seed is reported as such even
         // when its number is bad too.
         if (!FirstFractionFree(args, strError) ||
             !ReadWholeNumber(option, given, dwSeed, strError))
             return false;
         args.seed = dwSeed;
         return true;
     }},
    {"fraction", 0, OptionValue::Fraction, "F", 0, 0, false,
     "draw with the fraction F (0 <= F < 1) instead of the generator",
     [](DrawArguments& args, const DrawOption&, Given given, std::string& strError) {
         double dFraction = 0.0;
         if (!FirstFractionFree(args, strError))
             return false;
         if (!ParseFraction(given.pszValue, dFraction)) {
             strError = TranslateFormat(
                 TRANSLATABLE("velbrina-draw",
                              "--fraction には 0 以上 1 未満の数を指定します (%1 は使えません)"),
                 {Quoted(given.pszValue)});
             return false;
         }
         args.fraction = dFraction;
         return true;
     }},
    {"jobs", 'j', OptionValue::WholeNumber, "N", 1, MAX_JOBS, true,
     "list folders on N threads (1 to 256; default: the cores, at most 8, 16 with a filter)",
     [](DrawArguments& args, const DrawOption& option, Given given, std::string& strError) {
         DWORD dwJobs = 0;
         if (!ReadWholeNumber(option, given, dwJobs, strError))
             return false;
         args.jobs = dwJobs;
         return true;
     }},
    {"count", 'n', OptionValue::WholeNumber, "N", 1, 0xFFFFFFFFu, false,
     "draw N different files (fewer if fewer match), one per line",
     [](DrawArguments& args, const DrawOption& option, Given given, std::string& strError) {
         // Writes straight into args. The row does not set bOnce, so the last one given counts: -n
         // 2 -n 5 draws 5.
         return ReadWholeNumber(option, given, args.dwCount, strError);
     }},
    {"by-folder", 0, OptionValue::None, nullptr, 0, 0, false,
     "give every folder that holds a matching file the same chance,\n"
     "however many files it holds: draw a folder, then a file in it",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         args.bByFolder = 1;
         return true;
     }},
    {"print0", '0', OptionValue::None, nullptr, 0, 0, false,
     "end each path with a NUL byte instead of a line break",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         args.bPrint0 = true;
         return true;
     }},
    {"exclude", 'x', OptionValue::Text, "LIST", 0, 0, false,
     "do not enter folders whose names match LIST, such as\n"
     "\".git; node_modules\"; may be given again to add to it",
     [](DrawArguments& args, const DrawOption&, Given given, std::string&) {
         // The separator goes in only when something is there already: .git and then node_modules
         // become ".git; node_modules", with no separator in front.
         if (!args.walk.szExcludeFolders.empty())
             args.walk.szExcludeFolders += "; ";
         args.walk.szExcludeFolders += given.pszValue;
         return true;
     }},
    {"skip-hidden", 0, OptionValue::None, nullptr, 0, 0, false,
     "leave out files and folders whose names begin with '.'",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         args.walk.bSkipHidden = 1;
         return true;
     }},
    {"one-file-system", 0, OptionValue::None, nullptr, 0, 0, false,
     "do not enter folders on another file system than the FOLDER\n"
     "they lie below",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         args.walk.bOneFileSystem = 1;
         return true;
     }},
    {"newer-than", 0, OptionValue::Text, "AGE", 0, 0, true,
     "only files changed in the last AGE (30d, 12h; s m h d w)\n"
     "or since the date AGE (YYYY-MM-DD, from midnight)",
     [](DrawArguments& args, const DrawOption&, Given given, std::string& strError) {
         // Only this value is checked; it is not compared with --older-than, so two ages that
         // leave no file between them still parse.
         return ReadAge(given, args.walk.newerThan, strError);
     }},
    {"older-than", 0, OptionValue::Text, "AGE", 0, 0, true,
     "only files not changed in the last AGE, or before the date",
     [](DrawArguments& args, const DrawOption&, Given given, std::string& strError) {
         return ReadAge(given, args.walk.olderThan, strError);
     }},
    {"min-size", 0, OptionValue::Text, "SIZE", 0, 0, true,
     "only files of SIZE bytes or more (k, M, G: 1024, 1024^2, 1024^3)",
     [](DrawArguments& args, const DrawOption&, Given given, std::string& strError) {
         return ReadSize(given, args.walk.nLeastSize, strError);
     }},
    {"max-size", 0, OptionValue::Text, "SIZE", 0, 0, true, "only files of SIZE bytes or fewer",
     [](DrawArguments& args, const DrawOption&, Given given, std::string& strError) {
         return ReadSize(given, args.walk.nMostSize, strError);
     }},
    {"no-repeat", 0, OptionValue::None, nullptr, 0, 0, false,
     "draw no file again until every file has been drawn, sharing the\n"
     "window's history of the same search",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         args.bNoRepeat = 1;
         return true;
     }},
    {"history", 0, OptionValue::Text, "FILE", 0, 0, false,
     "keep the no-repeat history in FILE instead",
     [](DrawArguments& args, const DrawOption&, Given given, std::string& strError) {
         // An empty strHistoryFile stands for the shared history, so an empty FILE could not be
         // told from the option not being given. It would also get past the test for a second
         // --history, which looks at the same string.
         if (!args.strHistoryFile.empty() || !*given.pszValue) {
             strError = TranslateText(
                 TRANSLATABLE("velbrina-draw", "--history には FILE を一つ、一度だけ指定します"));
             return false;
         }
         args.strHistoryFile = given.pszValue;
         return true;
     }},
    {"forget", 0, OptionValue::None, nullptr, 0, 0, false,
     "clear the history of the search the other options name,\n"
     "and draw nothing",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         // Only notes the wish. The search to forget is named by the other options and the
         // folders, so a FOLDER is still required below.
         args.bForget = true;
         return true;
     }},
    {"quiet", 'q', OptionValue::None, nullptr, 0, 0, false, "print no status line",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         args.bQuiet = true;
         return true;
     }},
    {"help", 'h', OptionValue::None, nullptr, 0, 0, false, "print this text",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         args.bHelp = true;
         return true;
     }},
    {"version", 0, OptionValue::None, nullptr, 0, 0, false, "print the version",
     [](DrawArguments& args, const DrawOption&, Given, std::string&) {
         args.bVersion = true;
         return true;
     }},
};

// Where the descriptions in --help begin.
constexpr std::size_t HELP_COLUMN = 23;

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const DrawOption> DrawOptions() {
    return OPTIONS;
}

std::string DrawHelp() {
    std::string strHelp =
        "Draws one file at random from FOLDER, or from several in one draw: its path goes to\n"
        "stdout, the status line to stderr.\n\n";
    for (const DrawOption& option : OPTIONS) {
        // An option without a short letter gets six blanks, the width of "  -s, ", so that the
        // long names line up.
        std::string strLine = option.cShort ? std::string("  -") + option.cShort + ", " : "      ";
        strLine += std::string("--") + option.pszLong;
        if (option.pszValueName)
            strLine += std::string(" ") + option.pszValueName;
        // Pads to the column when at least two blanks fit, else adds just two. "  -s,
        // --subfolders" is 18 wide and gets 5, reaching 23; "      --one-file-system" is already
        // 23 wide, so its description begins two columns later.
        strLine.append(strLine.size() + 2 <= HELP_COLUMN ? HELP_COLUMN - strLine.size() : 2, ' ');
        // Copied character by character so that each line break in the description can be followed
        // by the indent that puts the next line under the first.
        for (const char* p = option.pszHelp; *p; ++p) {
            strLine += *p;
            if (*p == '\n')
                strLine.append(HELP_COLUMN, ' ');
        }
        strHelp += strLine + "\n";
    }
    return strHelp +
           "\n"
           "On a terminal, stderr shows the count of matching files while a long walk runs.\n"
           "Ctrl-C stops the walk and draws from what was found; a second Ctrl-C ends it\n"
           "at once by SIGINT (a shell reports 130).\n"
           "Exit status: 0 drawn, 1 no matching file, 2 bad arguments or folder,\n"
           "3 the path (or with --forget the history) could not be written.\n";
}

bool ParseDrawArguments(int argc, const char* const* argv, DrawArguments& args,
                        std::string& strError) {
    // Built row by row from OPTIONS and in its order: the reader's nOption indexes this list, the
    // given flags and OPTIONS alike. Skipping or sorting rows here would run the wrong setter.
    std::vector<CommandOption> options;
    for (const DrawOption& option : OPTIONS)
        options.push_back({option.pszLong, option.cShort, option.value != OptionValue::None});
    std::vector<bool> given(options.size());
    std::vector<std::string> folders;
    CCommandLineReader reader(argc, argv, options);
    for (CommandLineItem item; reader.Next(item);) {
        switch (item.kind) {
        case CommandLineItem::Kind::Operand:
            // The continue goes on with the for loop, past the option handling below, where an
            // operand has no nOption to look up. Folders may therefore stand between options; they
            // are kept aside until the end.
            folders.emplace_back(item.pszValue);
            continue;
        case CommandLineItem::Kind::MissingValue:
            strError = TranslateFormat(TRANSLATABLE("velbrina-draw", "%1 には値が必要です"),
                                       {item.strWritten});
            return false;
        case CommandLineItem::Kind::UnwantedValue:
            strError = TranslateFormat(TRANSLATABLE("velbrina-draw", "%1 は値を取りません"),
                                       {item.strWritten});
            return false;
        case CommandLineItem::Kind::Unknown:
            strError = TranslateFormat(TRANSLATABLE("velbrina-draw", "不明なオプション %1"),
                                       {Quoted(item.strWritten)});
            return false;
        case CommandLineItem::Kind::Option:
            break;
        }
        const DrawOption& option = OPTIONS[item.nOption];
        // Checked before the setter runs, so the first value is still in args when the repeat is
        // refused.
        if (option.bOnce && given[item.nOption]) {
            strError = GivenTwice(option);
            return false;
        }
        given[item.nOption] = true;
        // The GivenOption built here refers to item.strWritten, and item is filled anew on the
        // next turn, so a setter must not keep that reference.
        if (!option.pfnSet(args, option, {item.pszValue, item.strWritten}, strError))
            return false;
        // Leaves before the checks below, so --help needs no FOLDER and ignores everything after
        // it. An error that stands earlier still wins: --jobs 0 --help is refused.
        if (args.bHelp || args.bVersion)
            return true;
    }
    // One fraction settles one file. --count 1 asks for no more than that and is let through.
    if (args.fraction && args.dwCount > 1) {
        strError = TranslateText(TRANSLATABLE(
            "velbrina-draw",
            "--fraction は一つのファイルを引くので、2 以上の --count とは指定できません"));
        return false;
    }
    // Drawing a folder and then a file in it takes two numbers, while --fraction supplies one.
    // --seed stays allowed, since a generator can give both.
    if (args.fraction && args.bByFolder) {
        strError = TranslateText(TRANSLATABLE(
            "velbrina-draw", "--by-folder は一回の引きに二つの数を使うので、数を一つ与える "
                             "--fraction とは指定できません"));
        return false;
    }
    // Without either of the two, no history would be used and the FILE would be dropped silently.
    if (!args.strHistoryFile.empty() && !args.bNoRepeat && !args.bForget) {
        strError = TranslateText(
            TRANSLATABLE("velbrina-draw", "--history は --no-repeat か --forget と指定します"));
        return false;
    }
    if (folders.empty()) {
        strError = TranslateText(TRANSLATABLE("velbrina-draw", "FOLDER が指定されていません"));
        return false;
    }
    // Every folder is checked, not just the first, because each one becomes a root of the walk.
    for (const std::string& strFolder : folders)
        if (strFolder.empty()) {
            // An empty folder text would be listed as "/" and walk the whole disk.
            strError = TranslateText(TRANSLATABLE("velbrina-draw", "FOLDER が空です"));
            return false;
        }
    // The list is known to hold at least one folder here. With exactly one, begin() + 1 equals
    // end(), and szMoreFolders becomes empty.
    args.walk.szFolder = folders[0];
    args.walk.szMoreFolders.assign(folders.begin() + 1, folders.end());
    return true;
}
