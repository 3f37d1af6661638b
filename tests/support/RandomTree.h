#pragma once
// Seeded random trees for differential tests of the walk: folders of 0 to a few
// thousand entries, names of 1 to 255 bytes (bytes that are no UTF-8 among
// them), files and folders mixed, links to folders (cycles included), folders
// that cannot be listed, and a few entries that are neither folder nor file.
// Many listings are sized to the byte, so that across seeds a listing ends at
// every offset of a listing block, those within its last kilobyte above all:
// each entry of a listing takes 20 bytes and its name, rounded up to 8, and
// "." and ".." take 24 each.

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The seeds a test runs, the first and how many: nCount from 1, unless
// VELBRINA_WALK_SEEDS=FIRST:COUNT names others (bench/walk_differential.sh).
inline std::pair<std::uint32_t, std::uint32_t> RandomTreeSeeds(std::uint32_t nCount) {
    const char* pszSeeds = std::getenv("VELBRINA_WALK_SEEDS");
    if (!pszSeeds)
        return {1, nCount};
    const std::string strSeeds = pszSeeds;
    const std::size_t nColon = strSeeds.find(':');
    return {static_cast<std::uint32_t>(std::stoul(strSeeds.substr(0, nColon))),
            static_cast<std::uint32_t>(std::stoul(strSeeds.substr(nColon + 1)))};
}

struct RandomTreeShape {
    // The folders made, the root among them, and the entries of all of them.
    std::size_t nFolders = 60;
    std::size_t nEntries = 20000;
};

class CRandomTree {
  public:
    static constexpr std::size_t BLOCK = 32768;

    CRandomTree(const std::string& strRoot, std::uint32_t nSeed, const RandomTreeShape& shape)
        : m_random(nSeed), m_shape(shape) {
        m_pending.push_back(strRoot);
        m_folders.push_back(strRoot);
        // A copy: filling a folder queues more.
        for (std::size_t i = 0; i < m_pending.size(); ++i)
            Fill(std::string(m_pending[i]));
    }

    // Every folder made, in the order made.
    const std::vector<std::string>& Folders() const { return m_folders; }

  private:
    std::size_t Uniform(std::size_t nLeast, std::size_t nMost) {
        return std::uniform_int_distribution<std::size_t>(nLeast, nMost)(m_random);
    }

    // The bytes of one listing's entries besides "." and "..".
    std::size_t ListingBytes() {
        switch (Uniform(0, 9)) {
        case 0:
        case 1:
            return 0;
        case 2:
        case 3:
        case 4:
        case 5:
            // Within a little over a kilobyte of the end of the first or the
            // second block.
            return Uniform(1, 2) * BLOCK - 48 - 8 * Uniform(0, 150);
        case 6:
            // Many short names.
            return 24 * Uniform(1000, 3000);
        default:
            return 8 * Uniform(3, 3 * BLOCK / 8);
        }
    }

    // A name that takes nBytes (24 to 280, a multiple of 8) in a listing, new
    // in its folder.
    std::string Name(std::size_t nBytes, std::set<std::string>& taken) {
        static const std::string kBytes =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ._-+~'\xE9\xFF\x80";
        const std::size_t nMost = std::min<std::size_t>(nBytes - 20, 255);
        const std::size_t nLeast = nBytes == 24 ? 1 : nBytes - 27;
        for (int nTry = 0;; ++nTry) {
            // Names of 1 to 4 bytes run out: later tries take 4.
            std::size_t nLength = nTry < 8 ? Uniform(nLeast, nMost) : nMost;
            std::string strName;
            for (std::size_t i = 0; i < nLength; ++i)
                strName += kBytes[Uniform(0, kBytes.size() - 1)];
            if (strName != "." && strName != ".." && taken.insert(strName).second)
                return strName;
        }
    }

    // The sizes of the entries that take nBytes together.
    std::vector<std::size_t> EntrySizes(std::size_t nBytes) {
        std::vector<std::size_t> sizes;
        while (nBytes > 280 + 24) {
            std::size_t nSize = 8 * Uniform(3, 35);
            sizes.push_back(nSize);
            nBytes -= nSize;
        }
        if (nBytes > 280) {
            sizes.push_back(24);
            nBytes -= 24;
        }
        if (nBytes > 0)
            sizes.push_back(nBytes);
        return sizes;
    }

    void Fill(const std::string& strFolder) {
        std::size_t nBytes = ListingBytes();
        std::vector<std::size_t> sizes = EntrySizes(nBytes);
        if (m_nEntries + sizes.size() > m_shape.nEntries)
            sizes.resize(m_shape.nEntries > m_nEntries ? Uniform(0, m_shape.nEntries - m_nEntries)
                                                       : 0);
        m_nEntries += sizes.size();
        std::set<std::string> taken;
        for (std::size_t nSize : sizes) {
            const std::string strPath = strFolder + "/" + Name(nSize, taken);
            const std::size_t nKind = Uniform(0, 99);
            if (nKind < 6 && m_folders.size() < m_shape.nFolders) {
                ::mkdir(strPath.c_str(), 0755);
                m_folders.push_back(strPath);
                m_pending.push_back(strPath);
            } else if (nKind < 8 && m_folders.size() < m_shape.nFolders) {
                // Cannot be listed by anyone but root; what it holds is never seen.
                ::mkdir(strPath.c_str(), 0755);
                MakeFile(strPath + "/unseen");
                ::chmod(strPath.c_str(), 0);
                m_folders.push_back(strPath);
            } else if (nKind < 10) {
                // To a folder made already: above this one, a cycle.
                const std::string& strTarget = m_folders[Uniform(0, m_folders.size() - 1)];
                EXPECT_EQ(::symlink(strTarget.c_str(), strPath.c_str()), 0);
            } else if (nKind < 11) {
                ::mkfifo(strPath.c_str(), 0644);
            } else if (nKind < 12) {
                EXPECT_EQ(::symlink("/nonexistent", strPath.c_str()), 0);
            } else {
                MakeFile(strPath);
            }
        }
    }

    static void MakeFile(const std::string& strPath) {
        int nFile = ::open(strPath.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (nFile >= 0)
            ::close(nFile);
    }

    std::mt19937 m_random;
    RandomTreeShape m_shape;
    std::vector<std::string> m_pending;
    std::vector<std::string> m_folders;
    std::size_t m_nEntries = 0;
};
