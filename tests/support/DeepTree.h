#pragma once
// A chain of folders too deep for one system call: nLevels folders, one inside
// the other, each named by nNameLength bytes and holding one file, "f.mp3". Its
// paths run past PATH_MAX, so it is made and removed a level at a time, each
// relative to the folder above it.

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class CDeepTree {
  public:
    CDeepTree(const std::string& strRoot, int nLevels, std::size_t nNameLength)
        : m_strRoot(strRoot) {
        int nAt = ::open(strRoot.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(nAt, 0) << strRoot;
        m_folders.push_back(nAt);
        std::string strPath = strRoot;
        for (int i = 0; i < nLevels && nAt >= 0; ++i) {
            std::string name(nNameLength, static_cast<char>('a' + i % 26));
            EXPECT_EQ(::mkdirat(nAt, name.c_str(), 0755), 0) << "level " << i;
            nAt = ::openat(nAt, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            EXPECT_GE(nAt, 0) << "level " << i;
            m_folders.push_back(nAt);
            m_names.push_back(name);
            strPath += "/" + name;
            m_paths.push_back(strPath);
            int nFile = ::openat(nAt, "f.mp3", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            EXPECT_GE(nFile, 0) << "level " << i;
            EXPECT_EQ(::write(nFile, "velbrina\n", 9), 9);
            ::close(nFile);
        }
    }
    ~CDeepTree() {
        for (std::size_t i = m_folders.size(); i-- > 1;) {
            ::unlinkat(m_folders[i], "f.mp3", 0);
            ::close(m_folders[i]);
            ::unlinkat(m_folders[i - 1], m_names[i - 1].c_str(), AT_REMOVEDIR);
        }
        ::close(m_folders[0]);
    }
    CDeepTree(const CDeepTree&) = delete;
    CDeepTree& operator=(const CDeepTree&) = delete;

    // The path of level nLevel (1 = the first folder below the root).
    const std::string& Path(int nLevel) const { return m_paths[nLevel - 1]; }

  private:
    std::string m_strRoot;
    std::vector<int> m_folders;
    std::vector<std::string> m_names;
    std::vector<std::string> m_paths;
};
