/*
 * Ties a uniquely named directory under the system's temporary folder to the life of one object.
 * The file helpers resolve names through Path(), so a name must be relative: an absolute one would
 * replace the folder.
 */
#pragma once
// A fresh folder for one test, removed with everything in it. Names default to
// the settings file's.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>

class CTempFolder {
  public:
    CTempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velbrina-test-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place; on failure m_folder stays empty,
        // which the check below reports.
        if (::mkdtemp(pattern.data()))
            m_folder = pattern;
        EXPECT_FALSE(m_folder.empty()) << "no temporary folder";
    }
    ~CTempFolder() {
        // The overload with an error code does not throw for file system errors, which would end
        // the program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // A copy would delete the folder while the other object still used it.
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::string Path(const std::string& name = "velbrina.ini") const {
        return (m_folder / name).string();
    }

    void Put(const std::string& bytes, const std::string& name = "velbrina.ini") const {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string Contents(const std::string& name = "velbrina.ini") const {
        // A missing file reads as an empty string, just like an empty one.
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The names in the folder: a temporary file left behind shows here.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

  private:
    std::filesystem::path m_folder;
};
