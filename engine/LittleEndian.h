#pragma once
// Numbers as bytes, the least significant first, alike on every machine: the
// form of the history's records, and the words that a name's hash is made of.

#include <cstddef>
#include <cstdint>
#include <string>

// The nBytes bytes at pBytes (at most 8) as a number.
inline std::uint64_t LittleEndianAt(const unsigned char* pBytes, std::size_t nBytes) {
    std::uint64_t nWord = 0;
    for (std::size_t i = 0; i < nBytes; ++i)
        nWord |= static_cast<std::uint64_t>(pBytes[i]) << (8 * i);
    return nWord;
}

// Appends the low nBytes bytes of nWord (at most 8).
inline void AppendLittleEndian(std::string& strOut, std::uint64_t nWord, std::size_t nBytes) {
    for (std::size_t i = 0; i < nBytes; ++i)
        strOut += static_cast<char>(nWord >> (8 * i));
}
