#pragma once
// A command line read item by item as GNU programs read theirs: short options
// that may be grouped (-sq) and take their value joined or apart (-n2, -n 2),
// long ones that may be shortened to any beginning no other shares and take
// their value after '=' or apart (--count=2, --count 2), operands anywhere
// among the options, and "--", after which everything is an operand.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

struct CommandOption {
    const char* pszLong; // without its "--"
    char cShort;         // 0: none
    bool bTakesValue;
};

struct CommandLineItem {
    enum class Kind {
        Option,        // options[nOption], with pszValue when it takes one
        Operand,       // pszValue
        MissingValue,  // an option that takes a value was given none
        UnwantedValue, // "--name=VALUE" for an option that takes none
        Unknown,       // no such option, or a beginning that several long ones share
    };
    Kind kind = Kind::Operand;
    std::size_t nOption = 0;
    const char* pszValue = nullptr;
    // Every kind but Operand: the option as the user wrote it, without an
    // "=VALUE" part; a short one of a group as itself (-n of -sn).
    std::string strWritten;
};

// The C library keeps the reading's place in globals: one reader at a time,
// in one thread. argv and options must outlive it.
class CCommandLineReader {
  public:
    CCommandLineReader(int argc, const char* const* argv, std::span<const CommandOption> options);
    ~CCommandLineReader();
    CCommandLineReader(const CCommandLineReader&) = delete;
    CCommandLineReader& operator=(const CCommandLineReader&) = delete;
    // The next item, false after the last. An error item is no end: the
    // reading goes on after it, should the caller want to.
    bool Next(CommandLineItem& item);

  private:
    int m_argc;
    const char* const* m_argv;
    std::span<const CommandOption> m_options;
    std::string m_strShort;
    std::vector<struct option> m_long;
    bool m_bOperandsOnly = false;
};
