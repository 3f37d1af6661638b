// Every option of velbrina-draw's table is told in its manual page and offered,
// as taking a value or not, by each shell's completion; --help lists it.

#include "cli/DrawArguments.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that can't be opened is only recorded as a failure and yields no lines, so the calling
// test runs on and fails again for each option it looks up.
std::vector<std::string> LinesOf(const std::string& strRelative) {
    std::ifstream file(std::string(VELBRINA_SOURCE_DIR) + "/" + strRelative);
    EXPECT_TRUE(file) << strRelative;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::string Long(const DrawOption& option) {
    return std::string("--") + option.pszLong;
}

// Call this only when cShort is not zero; a zero would put a NUL byte after the hyphen instead of
// giving an empty string.
std::string Short(const DrawOption& option) {
    return std::string("-") + option.cShort;
}

// A man page writes each hyphen as "\-".
std::string InRoff(const std::string& strOption) {
    std::string strRoff;
    // Hyphens inside the name are turned too: --no-repeat becomes \-\-no\-repeat.
    for (char c : strOption)
        strRoff += c == '-' ? std::string("\\-") : std::string(1, c);
    return strRoff;
}

// Whether the line holds the option whole, not as the start of a longer one.
bool Names(const std::string& strLine, const std::string& strOption) {
    // The search goes on one character past each hit, so a longer option earlier in the line does
    // not hide the whole one after it.
    for (std::size_t nAt = strLine.find(strOption); nAt != std::string::npos;
         nAt = strLine.find(strOption, nAt + 1)) {
        const std::size_t nEnd = nAt + strOption.size();
        // The backslash counts as part of a name because a hyphen in roff starts with one: \-\-no
        // is not whole in \-\-no\-repeat. A font escape set right after the name therefore also
        // keeps it from matching.
        const bool bEnds =
            nEnd == strLine.size() || !(std::isalnum(static_cast<unsigned char>(strLine[nEnd])) ||
                                        strLine[nEnd] == '-' || strLine[nEnd] == '\\');
        const bool bBegins =
            nAt == 0 || !(std::isalnum(static_cast<unsigned char>(strLine[nAt - 1])) ||
                          strLine[nAt - 1] == '-' || strLine[nAt - 1] == '\\');
        if (bBegins && bEnds)
            return true;
    }
    return false;
}

TEST(draw_option_docs_test, the_manual_page_has_an_item_for_each_option_with_its_value) {
    const std::vector<std::string> lines = LinesOf("data/velbrina-draw.1.in");
    std::set<std::string> valueNames;
    // Value names are gathered from the whole table first, so that each item can also be checked
    // for a value that belongs to another option.
    for (const DrawOption& option : DrawOptions())
        if (option.pszValueName)
            valueNames.insert(option.pszValueName);
    for (const DrawOption& option : DrawOptions()) {
        SCOPED_TRACE(Long(option));
        bool bFound = false;
        // An item is known by the .TP line before it, so the search starts at the second line.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string& item = lines[i];
            if (lines[i - 1] != ".TP" || !Names(item, InRoff(Long(option))))
                continue;
            bFound = true;
            if (option.cShort) {
                EXPECT_TRUE(Names(item, InRoff(Short(option)))) << item;
            }
            // The value is set in italics or after a blank (\fILIST\fR, " N"),
            // and a switch's item names none.
            for (const std::string& strValue : valueNames) {
                const bool bOwn = option.pszValueName && strValue == option.pszValueName;
                // The word boundary keeps a short value name from matching the start of a longer
                // one: N is not found in " NAME".
                const std::regex value(R"((\\fI| ))" + strValue + R"(\b)");
                EXPECT_EQ(std::regex_search(item, value), bOwn) << item << ": " << strValue;
            }
        }
        EXPECT_TRUE(bFound) << "no .TP item names it";
    }
}

TEST(draw_option_docs_test,
     bash_offers_each_option_and_offers_nothing_after_one_that_takes_a_value) {
    const std::vector<std::string> lines = LinesOf("data/completions/velbrina-draw.bash");
    std::set<std::string> offered, takingValues;
    const std::regex word("-[-a-z0-9]*");
    // A case line counts only if it holds nothing but options parted by bars and the closing
    // bracket: "-n|--count)" fits, "-*)" does not.
    const std::regex casePattern(R"(^\s*-[-a-z0-9]+(\s*\|\s*-[-a-z0-9]+)*\)\s*$)");
    bool bInWords = false;
    for (const std::string& line : lines) {
        if (line.find("compgen -W") != std::string::npos)
            bInWords = true;
        // The line that opens the word list is itself read for words. Stray pieces such as a lone
        // "-" do no harm, since the sets are only asked for names from the table.
        std::set<std::string>* pInto = bInWords                              ? &offered
                                       : std::regex_match(line, casePattern) ? &takingValues
                                                                             : nullptr;
        if (pInto)
            for (std::sregex_iterator it(line.begin(), line.end(), word), end; it != end; ++it)
                pInto->insert(it->str());
        // Checked after the words are taken, so the closing line still counts and a list on one
        // line opens and closes there.
        if (bInWords && line.find("-- \"$cur\"") != std::string::npos)
            bInWords = false;
    }
    for (const DrawOption& option : DrawOptions()) {
        SCOPED_TRACE(Long(option));
        std::vector<std::string> names = {Long(option)};
        if (option.cShort)
            names.push_back(Short(option));
        for (const std::string& name : names) {
            EXPECT_EQ(offered.count(name), 1u) << name;
            // What a case branch does is not looked at, so a switch standing alone in such a
            // pattern fails here.
            EXPECT_EQ(takingValues.count(name), option.pszValueName ? 1u : 0u) << name;
        }
    }
}

TEST(draw_option_docs_test, zsh_and_fish_offer_each_option_as_taking_a_value_or_not) {
    std::ostringstream zsh;
    for (const std::string& line : LinesOf("data/completions/_velbrina-draw"))
        zsh << line << '\n';
    const std::vector<std::string> fish = LinesOf("data/completions/velbrina-draw.fish");
    for (const DrawOption& option : DrawOptions()) {
        SCOPED_TRACE(Long(option));
        const bool bValue = option.pszValueName != nullptr;
        // zsh: "--name=" and "-x+" take a value; "--name[", "{-x,--name}" do not.
        const std::string strZsh = zsh.str();
        EXPECT_NE(strZsh.find(Long(option) + (bValue ? "=" : (option.cShort ? "}" : "["))),
                  std::string::npos);
        if (option.cShort) {
            // Built by appending: gcc 12 warns, falsely, of an overlap in
            // a character text joined to a temporary string.
            std::string strPair = "{";
            // For -n, --count with a value this gives "{-n+,--count", so the short name must come
            // first in the braces.
            strPair += Short(option) + (bValue ? "+," : ",") + Long(option);
            EXPECT_NE(strZsh.find(strPair), std::string::npos);
        }
        int nLines = 0;
        for (const std::string& line : fish) {
            if (!Names(line + " ", std::string("-l ") + option.pszLong))
                continue;
            ++nLines;
            // Checked both ways: without a short name the text sought ends in a NUL byte, which a
            // text line does not hold, so both sides are false.
            EXPECT_EQ(option.cShort != 0, Names(line, "-s " + std::string(1, option.cShort)))
                << line;
            // In fish, -r demands a value and -x does so while also turning off file names; a
            // switch must have neither.
            EXPECT_EQ(bValue, Names(line, "-x") || Names(line, "-r")) << line;
        }
        EXPECT_EQ(nLines, 1) << "fish has one line for it";
    }
}

TEST(draw_option_docs_test, help_lists_each_option_with_its_short_name_and_value) {
    const std::string strHelp = DrawHelp();
    for (const DrawOption& option : DrawOptions()) {
        // Six blanks stand in for the width of "  -n, ", which keeps the long names in one column.
        std::string strNames = option.cShort ? "  " + Short(option) + ", " : "      ";
        strNames += Long(option);
        if (option.pszValueName)
            strNames += std::string(" ") + option.pszValueName;
        // The newline ties the entry to the start of a line, and the two blanks end it, so a
        // switch listed with a value, or an option listed without its own, is not found.
        EXPECT_NE(strHelp.find("\n" + strNames + "  "), std::string::npos) << strNames;
    }
}

} // namespace
