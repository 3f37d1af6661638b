#pragma once
// A folder's path from its chain of parents, for the tables that keep each
// folder as its parent's number and its own name: the root's name as given,
// then a separator and a name for each level below it. A root that ends in
// the separator keeps it, so the join doubles it.
//
// A chain gives, for a folder's number n, chain.ParentOf(n) (negative for the
// root) and chain.NameOf(n) (a std::string_view).

#include "platform/system/base/WinTypes.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <class Chain>
void BuildChainPath(const Chain& chain, std::int64_t nFolder, std::string& strPath) {
    // Two passes up the chain: one to size the path, one to fill it from its
    // end, so that no depth of tree needs a stack or a second buffer.
    std::size_t nLength = 0;
    for (std::int64_t n = nFolder;;) {
        nLength += chain.NameOf(n).size();
        n = chain.ParentOf(n);
        if (n < 0)
            break;
        ++nLength;
    }
    strPath.resize(nLength);
    for (std::int64_t n = nFolder;;) {
        const std::string_view name = chain.NameOf(n);
        nLength -= name.size();
        std::memcpy(strPath.data() + nLength, name.data(), name.size());
        n = chain.ParentOf(n);
        if (n < 0)
            break;
        strPath[--nLength] = PATH_SEPARATOR;
    }
}
