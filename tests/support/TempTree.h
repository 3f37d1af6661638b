#pragma once
// A real folder tree for one test, removed with everything in it. Paths given to
// it are relative to the tree's root, which has no trailing separator; names are
// bytes and may be anything the file system takes (not valid UTF-8, 255 bytes).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class CTempTree {
  public:
    CTempTree() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velbrina-tree-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_root = pattern;
        EXPECT_FALSE(m_root.empty()) << "no temporary folder";
    }
    ~CTempTree() {
        for (const std::string& folder : m_locked)
            ::chmod(folder.c_str(), 0755);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    CTempTree(const CTempTree&) = delete;
    CTempTree& operator=(const CTempTree&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

    // The folder and every folder above it.
    void Folder(const std::string& relative) const {
        std::error_code error;
        std::filesystem::create_directories(Path(relative), error);
        EXPECT_FALSE(error) << "cannot make " << relative << ": " << error.message();
    }

    // A file with some content (so that openers see a type), its folders made.
    void File(const std::string& relative, const std::string& content = "velbrina\n") const {
        auto slash = relative.rfind('/');
        if (slash != std::string::npos)
            Folder(relative.substr(0, slash));
        std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
        out << content;
        EXPECT_TRUE(out.good()) << "cannot write " << relative;
    }

    void Files(const std::vector<std::string>& relatives) const {
        for (const std::string& relative : relatives)
            File(relative);
    }

    // A symbolic link at relative holding target as given (relative to the
    // link's folder, or absolute).
    void Link(const std::string& relative, const std::string& target) const {
        EXPECT_EQ(::symlink(target.c_str(), Path(relative).c_str()), 0)
            << "cannot link " << relative;
    }

    // Takes every permission from a folder (mode 000). The tree gives them back
    // before it is removed.
    void Lock(const std::string& relative) {
        m_locked.push_back(Path(relative));
        EXPECT_EQ(::chmod(m_locked.back().c_str(), 0), 0) << "cannot lock " << relative;
    }

    // Lets every user search and read the tree's root, for a test that drops its
    // privileges to see a locked folder as others do.
    void OpenToAll() const { ::chmod(m_root.c_str(), 0755); }

    std::string Contents(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The names in the root: a temporary file left behind shows here.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_root))
            names.insert(entry.path().filename().string());
        return names;
    }

  private:
    std::string m_root;
    std::vector<std::string> m_locked;
};

// A tree for the tests of one file at a time: a name left out is the settings
// file's.
class CTempFolder : public CTempTree {
  public:
    std::string Path(const std::string& name = "velbrina.ini") const {
        return CTempTree::Path(name);
    }
    void Put(const std::string& bytes, const std::string& name = "velbrina.ini") const {
        File(name, bytes);
    }
    std::string Contents(const std::string& name = "velbrina.ini") const {
        return CTempTree::Contents(name);
    }
};

// While it lives, the process acts as the user "nobody" when it started as root,
// so that a folder of mode 000 cannot be listed (root lists anything).
class CWithoutPrivileges {
  public:
    CWithoutPrivileges() : m_bDropped(::geteuid() == 0) {
        if (m_bDropped) {
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~CWithoutPrivileges() {
        if (m_bDropped) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    CWithoutPrivileges(const CWithoutPrivileges&) = delete;
    CWithoutPrivileges& operator=(const CWithoutPrivileges&) = delete;

  private:
    bool m_bDropped;
};
