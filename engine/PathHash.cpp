#include "engine/PathHash.h"

#include "engine/LittleEndian.h"
#include "platform/system/base/WinTypes.h"

namespace {

std::uint64_t Mix(std::uint64_t nValue) {
    nValue *= 0xBF58476D1CE4E5B9ull;
    return nValue ^ (nValue >> 31);
}

} // namespace

std::uint64_t HashOfBytes(std::string_view bytes) {
    const auto* pBytes = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t nLength = bytes.size();
    std::uint64_t nHash = 0x9E3779B97F4A7C15ull ^ nLength;
    // Eight bytes at a time: a byte at a time took most of the time of
    // hashing a whole table.
    for (; nLength >= 8; pBytes += 8, nLength -= 8)
        nHash = Mix(nHash ^ LittleEndianAt(pBytes, 8));
    // The last bytes of a name of eight or more, as the top of the word that
    // ends with them, shifted down: a loop over them, as long as the name's
    // length decides, was mispredicted for every other name.
    std::uint64_t nTail = 0;
    if (bytes.size() >= 8 && nLength > 0)
        nTail = LittleEndianAt(pBytes + nLength - 8, 8) >> (64 - 8 * nLength);
    else
        nTail = LittleEndianAt(pBytes, nLength);
    return Mix(nHash ^ nTail);
}

std::uint64_t HashBelow(std::uint64_t nFolder, std::string_view name) {
    return Mix((nFolder ^ HashOfBytes(name)) * 0x9E3779B97F4A7C15ull);
}

bool HashOfPathBelow(std::string_view folder, std::string_view path, std::uint64_t& nHash,
                     std::uint64_t nFolder) {
    if (path.size() <= folder.size() + 1 || !path.starts_with(folder) ||
        path[folder.size()] != PATH_SEPARATOR)
        return false;
    std::string_view rest = path.substr(folder.size() + 1);
    nHash = nFolder;
    for (std::size_t nSlash; (nSlash = rest.find(PATH_SEPARATOR)) != std::string_view::npos;) {
        nHash = HashBelow(nHash, rest.substr(0, nSlash));
        rest.remove_prefix(nSlash + 1);
    }
    nHash = HashBelow(nHash, rest);
    return true;
}
