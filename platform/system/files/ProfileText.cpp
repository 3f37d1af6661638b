#include "platform/system/files/ProfileText.h"

#include "platform/system/text/AsciiCase.h"

#include <cstddef>

namespace {

enum class LineKind { Blank, Comment, Header, Entry };

// One line of the text: [nStart, nContentEnd) without its line end, nEnd just
// behind it. For a header, strName is the section's name; for an entry with
// '=', strName is the key and the value begins at nValueStart.
struct ProfileLine {
    std::size_t nStart = 0;
    std::size_t nContentEnd = 0;
    std::size_t nEnd = 0;
    LineKind kind = LineKind::Blank;
    bool bHasValue = false;
    std::string_view strName;
    std::size_t nValueStart = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A text that an editor saved as "UTF-8 with BOM" begins with the mark; it is
// no part of the first line.
std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark
               ? text.substr(kByteOrderMark.size())
               : text;
}

// A value is stored in double quotes when its outer blanks would otherwise be
// trimmed away, or when its own enclosing quotes would be taken off on reading.
bool NeedsQuotes(std::string_view value) {
    return !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                              (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
}

std::string StoredValue(std::string_view value) {
    if (!NeedsQuotes(value))
        return std::string(value);
    std::string stored;
    stored.reserve(value.size() + 2);
    stored.append(1, '"').append(value).append(1, '"');
    return stored;
}

std::string_view WithoutEnclosingQuotes(std::string_view value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"'
               ? value.substr(1, value.size() - 2)
               : value;
}

// The line that begins at nStart (which must be inside the text).
ProfileLine ReadLine(std::string_view text, std::size_t nStart) {
    ProfileLine line;
    line.nStart = nStart;
    std::size_t nNewline = text.find('\n', nStart);
    line.nEnd = nNewline == std::string_view::npos ? text.size() : nNewline + 1;
    line.nContentEnd = nNewline == std::string_view::npos ? text.size() : nNewline;
    if (nNewline != std::string_view::npos && line.nContentEnd > nStart &&
        text[line.nContentEnd - 1] == '\r')
        --line.nContentEnd;

    std::string_view content = text.substr(nStart, line.nContentEnd - nStart);
    std::string_view trimmed = Trim(content);
    if (trimmed.empty()) {
        line.kind = LineKind::Blank;
    } else if (trimmed.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos) {
        line.kind = LineKind::Header;
        line.strName = Trim(trimmed.substr(1, trimmed.find(']') - 1));
    } else {
        // Any other line counts as an entry, even without '=': it holds the
        // place where the section's next key goes.
        line.kind = LineKind::Entry;
        std::size_t nEquals = content.find('=');
        if (nEquals != std::string_view::npos) {
            line.bHasValue = true;
            line.strName = Trim(content.substr(0, nEquals));
            std::size_t nValue = nEquals + 1;
            while (nValue < content.size() && IsBlank(content[nValue]))
                ++nValue;
            line.nValueStart = nStart + nValue;
        }
    }
    return line;
}

bool IsKeyLine(const ProfileLine& line, std::string_view key) {
    return line.kind == LineKind::Entry && line.bHasValue &&
           SameIgnoringAsciiCase(line.strName, key);
}

std::string_view LineEndOf(std::string_view text) {
    std::size_t nNewline = text.find('\n');
    return nNewline != std::string_view::npos && nNewline > 0 && text[nNewline - 1] == '\r' ? "\r\n"
                                                                                            : "\n";
}

// What ends an unfinished last line (`before` is the text up to its end). A line
// whose last byte is a CR takes CRLF whatever the file's line ends: a bare LF
// would join that CR into a line end and cut it off the line.
std::string_view LineEndAfter(std::string_view before, std::string_view lineEnd) {
    return !before.empty() && before.back() == '\r' ? "\r\n" : lineEnd;
}

} // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
    text = WithoutByteOrderMark(text);
    section = Trim(section);
    key = Trim(key);
    bool bInSection = false;
    for (std::size_t nPos = 0; nPos < text.size();) {
        ProfileLine line = ReadLine(text, nPos);
        nPos = line.nEnd;
        if (line.kind == LineKind::Header) {
            if (bInSection)
                return std::nullopt;
            bInSection = SameIgnoringAsciiCase(line.strName, section);
        } else if (bInSection && IsKeyLine(line, key)) {
            return std::string(WithoutEnclosingQuotes(
                Trim(text.substr(line.nValueStart, line.nContentEnd - line.nValueStart))));
        }
    }
    return std::nullopt;
}

bool IsWritableProfileEntry(std::string_view section, std::string_view key,
                            std::string_view value) {
    auto hasLineBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    section = Trim(section);
    key = Trim(key);
    if (section.empty() || section.find(']') != std::string_view::npos)
        return false;
    return !key.empty() && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';';
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    std::string_view mark = text.substr(0, text.size() - WithoutByteOrderMark(text).size());
    text.remove_prefix(mark.size());
    section = Trim(section);
    key = Trim(key);
    const std::string stored = StoredValue(value);
    std::string_view lineEnd = LineEndOf(text);
    std::string result(text);

    bool bInSection = false;
    std::size_t nInsertAt = std::string_view::npos; // behind the section's last key line so far
    bool bInsertNeedsLineEnd = false;
    LineKind lastKind = LineKind::Blank;
    for (std::size_t nPos = 0; nPos < text.size();) {
        ProfileLine line = ReadLine(text, nPos);
        nPos = line.nEnd;
        lastKind = line.kind;
        if (line.kind == LineKind::Header) {
            if (bInSection)
                break;
            if (SameIgnoringAsciiCase(line.strName, section)) {
                bInSection = true;
                nInsertAt = line.nEnd;
                bInsertNeedsLineEnd = line.nEnd == line.nContentEnd;
            }
        } else if (bInSection && line.kind == LineKind::Entry) {
            if (IsKeyLine(line, key))
                return std::string(mark) + result.replace(line.nValueStart,
                                                          line.nContentEnd - line.nValueStart,
                                                          stored);
            nInsertAt = line.nEnd;
            bInsertNeedsLineEnd = line.nEnd == line.nContentEnd;
        }
    }

    std::string keyLine = std::string(key) + "=" + stored + std::string(lineEnd);
    if (bInSection) {
        if (bInsertNeedsLineEnd)
            keyLine.insert(0, LineEndAfter(text.substr(0, nInsertAt), lineEnd));
        return std::string(mark) + result.insert(nInsertAt, keyLine);
    }

    if (!result.empty()) {
        if (result.back() != '\n')
            result += LineEndAfter(result, lineEnd);
        // A blank line sets the new section apart, unless the text ends in one.
        if (lastKind != LineKind::Blank)
            result += lineEnd;
    }
    return std::string(mark) + result + "[" + std::string(section) + "]" + std::string(lineEnd) +
           keyLine;
}
