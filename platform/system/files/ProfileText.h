#pragma once
// The text of a settings file, without the file: "[Section]" header lines,
// "key=value" lines, ';' comment lines and blank lines, LF or CRLF line ends,
// and perhaps a UTF-8 byte order mark before the first line. Names match with
// ASCII letter case ignored; spaces and tabs around names and values are not
// part of them, and neither is one pair of double quotes around a value. Values
// are bytes, never escaped. Only the first section of a name counts, and in it
// only the first line of a key.

#include <optional>
#include <string>
#include <string_view>

// The value of `key` in `section`; nothing when the section or the key is
// absent. A key line with nothing after '=' holds the empty value.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key);

// Whether `key` = `value` in `section` can be written as lines that read back as
// exactly that entry and add nothing else: no line break anywhere, a section
// name without ']', a key without '=' that does not begin like a header or a
// comment. Names must not be empty.
bool IsWritableProfileEntry(std::string_view section, std::string_view key, std::string_view value);

// `text` with `key` in `section` set to `value` (a writable entry): the value
// replaced on the key's own line, or a key line added after the last key line of
// the section, or the section added at the end. The value goes in double quotes
// when it has a blank at either end or is itself enclosed in them, so that it
// reads back exactly. Every other byte is kept, the byte order mark too, and
// added lines end as the text's first line does (LF in a text without one).
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);
