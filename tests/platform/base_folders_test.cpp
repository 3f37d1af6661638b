// The user's base folders: a variable counts only when it holds an absolute
// path, the home comes from HOME or else from the user database, and the
// run-time folder has no default.

#include "platform/system/files/BaseFolders.h"
#include "support/SystemCallFaults.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// A null value removes the variable, which is a different case from setting it to an empty string.
// The last argument of setenv makes it replace a value that is already there.
void SetOrUnset(const char* pszName, const char* pszValue) {
    pszValue ? setenv(pszName, pszValue, 1) : unsetenv(pszName);
}

// Takes the five variables out of the environment before each test, so that the expected paths do
// not depend on who runs the tests, and puts them back afterwards.
class base_folders_test : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* pszName : kNames)
            if (const char* pszValue = std::getenv(pszName)) {
                // The value is copied before unsetenv, since a pointer from getenv need not stay
                // valid once the environment changes.
                m_saved.emplace_back(pszName, pszValue);
                unsetenv(pszName);
            }
    }
    void TearDown() override {
        // Everything is removed first, because m_saved knows nothing of a variable that was absent
        // before the test but set by it.
        for (const char* pszName : kNames)
            unsetenv(pszName);
        for (const auto& [strName, strValue] : m_saved)
            setenv(strName.c_str(), strValue.c_str(), 1);
        // An injected failure must not reach into the next test.
        faults::Reset();
    }

    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};
    // Only variables that were set, an empty value included.
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(base_folders_test, a_variable_counts_only_when_absolute_else_the_home_gives_the_folder) {
    struct Row {
        BaseFolder folder;
        const char* pszVariable;
        const char* pszValue; // null: unset
        const char* pszExpected;
    } rows[] = {
        {BaseFolder::Config, "XDG_CONFIG_HOME", nullptr, "/home/me/.config"},
        {BaseFolder::Config, "XDG_CONFIG_HOME", "", "/home/me/.config"},
        {BaseFolder::Config, "XDG_CONFIG_HOME", "cfg", "/home/me/.config"},
        {BaseFolder::Config, "XDG_CONFIG_HOME", "/cfg", "/cfg"},
        {BaseFolder::State, "XDG_STATE_HOME", nullptr, "/home/me/.local/state"},
        {BaseFolder::State, "XDG_STATE_HOME", "", "/home/me/.local/state"},
        {BaseFolder::State, "XDG_STATE_HOME", "./st", "/home/me/.local/state"},
        {BaseFolder::State, "XDG_STATE_HOME", "/st", "/st"},
        {BaseFolder::Cache, "XDG_CACHE_HOME", nullptr, "/home/me/.cache"},
        {BaseFolder::Cache, "XDG_CACHE_HOME", "", "/home/me/.cache"},
        {BaseFolder::Cache, "XDG_CACHE_HOME", "cache", "/home/me/.cache"},
        {BaseFolder::Cache, "XDG_CACHE_HOME", "/var/cache/me", "/var/cache/me"},
        {BaseFolder::Runtime, "XDG_RUNTIME_DIR", nullptr, ""},
        {BaseFolder::Runtime, "XDG_RUNTIME_DIR", "", ""},
        {BaseFolder::Runtime, "XDG_RUNTIME_DIR", "run/user", ""},
        {BaseFolder::Runtime, "XDG_RUNTIME_DIR", "/run/user/1000", "/run/user/1000"},
    };
    // Absolute, so that a row whose own variable is refused falls back on a path below it.
    setenv("HOME", "/home/me", 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pszVariable) + "=" +
                     (row.pszValue ? row.pszValue : "(unset)"));
        SetOrUnset(row.pszVariable, row.pszValue);
        EXPECT_EQ(BaseFolderPath(row.folder), row.pszExpected);
        // A base of "/cfg" gives "/cfg/velbrina". An empty base must stay empty, or the program's
        // folder would land in the root as "/velbrina".
        const std::string strProgram =
            *row.pszExpected ? row.pszExpected + std::string("/velbrina") : "";
        EXPECT_EQ(ProgramFolderIn(row.folder), strProgram);
        unsetenv(row.pszVariable);
    }
}

TEST_F(base_folders_test, without_an_absolute_home_the_user_database_gives_it) {
    const passwd* pEntry = getpwuid(getuid());
    ASSERT_NE(pEntry, nullptr);
    ASSERT_EQ(pEntry->pw_dir[0], '/') << "the user database gives this user an absolute home";
    // Copied, because later calls to the user database may overwrite the entry that pEntry points
    // to.
    const std::string strDatabaseHome = pEntry->pw_dir;
    struct Row {
        const char* pszCase;
        const char* pszHome; // null: unset
        bool bUserKnown;
        std::string strHome;
    } rows[] = {
        {"HOME absolute", "/home/me", true, "/home/me"},
        {"HOME absolute, no user entry", "/home/me", false, "/home/me"},
        {"HOME unset", nullptr, true, strDatabaseHome},
        {"HOME empty", "", true, strDatabaseHome},
        {"HOME relative", "home/me", true, strDatabaseHome},
        {"HOME unset, no user entry", nullptr, false, ""},
        {"HOME relative, no user entry", "home/me", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCase);
        SetOrUnset("HOME", row.pszHome);
        // Clears the failure that an earlier row injected. Rows with a known user must reach the
        // real database again.
        faults::Reset();
        // ENOENT stands for a user without an entry. With an absolute HOME the answer is still
        // "/home/me", while an unset or relative one leaves no home at all.
        if (!row.bUserKnown)
            faults::Inject({"getpwuid_r", 1, ENOENT, 1000});
        EXPECT_EQ(HomeFolder(), row.strHome);
        // Without a home the result is empty, not "/.config" at the root.
        EXPECT_EQ(BaseFolderPath(BaseFolder::Config),
                  row.strHome.empty() ? "" : row.strHome + "/.config");
        EXPECT_EQ(ProgramFolderIn(BaseFolder::State),
                  row.strHome.empty() ? "" : row.strHome + "/.local/state/velbrina");
    }
}

} // namespace
