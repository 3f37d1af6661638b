/*
 * Writes files with chosen bytes and mode bits and asks of each whether it counts as a runnable
 * program. The rows show that neither the execute bit nor the content is enough alone; links,
 * folders and missing paths follow.
 */
#include "platform/system/process/RunnableProgram.h"
#include "support/TempTree.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace {

TEST(runnable_program_test, only_executable_binaries_and_scripts_count) {
    CTempTree tree;
    std::ifstream elf("/bin/true", std::ios::binary);
    const std::string strElf((std::istreambuf_iterator<char>(elf)),
                             std::istreambuf_iterator<char>());
    // An unreadable /bin/true would give an empty string, and the first row would then fail for
    // the wrong reason.
    ASSERT_FALSE(strElf.empty());
    struct Row {
        const char* pszName;
        std::string content;
        mode_t mode;
        bool bRunnable;
    } rows[] = {
        {"program", strElf, 0755, true},
        {"program without execute bit", strElf, 0644, false},
        {"script.sh", "#!/bin/sh\necho hi\n", 0700, true},
        {"script without execute bit", "#!/bin/sh\n", 0644, false},
        {"song.mp3", "ID3\x03\x00 music", 0755, false},
        {"text with execute bit", "echo hi\n", 0755, false},
        {"empty", "", 0755, false},
    };
    for (const Row& row : rows) {
        tree.File(row.pszName, row.content);
        ASSERT_EQ(chmod(tree.Path(row.pszName).c_str(), row.mode), 0);
        EXPECT_EQ(IsRunnableProgram(tree.Path(row.pszName).c_str()), row.bRunnable) << row.pszName;
    }
    // Made after the loop, which creates its target; the answer must come from the script behind
    // the link.
    tree.Link("link to script", "script.sh");
    EXPECT_TRUE(IsRunnableProgram(tree.Path("link to script").c_str()));
    // Folders normally carry execute bits too, as search permission, so the mode alone must not
    // decide.
    tree.Folder("folder");
    EXPECT_FALSE(IsRunnableProgram(tree.Path("folder").c_str()));
    EXPECT_FALSE(IsRunnableProgram(tree.Path("missing").c_str()));
}

} // namespace
