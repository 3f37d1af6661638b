/*
 * Starts the program under test in a child process, waits for it to end, and turns its exit
 * status, stdout and stderr into an outcome that can be compared with an expected one. The parent
 * prepares arguments, environment and output files before the fork, so the child only redirects,
 * adjusts signals and user, and executes. Output goes to files rather than pipes, so the child
 * cannot block on a full pipe while the parent waits. On a mismatch the captured texts are split
 * into lines, made printable and reported as a diff.
 */
#include "draw_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <signal.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Reads in blocks and appends by count, so NUL bytes in the output survive.
std::string ReadAll(std::FILE* pFile) {
    std::string text;
    // The child wrote through a duplicate of this descriptor and so moved the shared file offset
    // to the end; without the rewind nothing would be read.
    std::rewind(pFile);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pFile)) > 0)
        text.append(buffer, n);
    return text;
}

// Bytes that would garble the report are shown as \xNN; UTF-8 stays readable.
std::string Printable(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the UTF-8 sequence: 検 starts with 0xE6, and 0xE6 >> 4
        // is 14, so 3 bytes. A stray continuation byte such as 0x85 matches no case and gives 0,
        // which sends it to the hex branch.
        std::size_t nLength = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // A sequence cut off by the end of the text counts as invalid, which also keeps the loop
        // below from reading past the end.
        bool bValid = nLength > 0 && i + nLength <= text.size();
        for (std::size_t k = 1; bValid && k < nLength; ++k)
            bValid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (bValid && ((c >= 0x20 && c != 0x7F) || c >= 0x80)) {
            shown.append(text, i, nLength);
            // The loop's own ++i steps over the last byte of the sequence.
            i += nLength - 1;
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return shown;
}

// Each line keeps its newline, so "a" and "a\n" compare as different and a missing final newline
// shows up in the diff. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Compares line by line at the same index, without realigning: expected "a\nb\n" against actual
// "a\nc\n" shows a as common, then "- b" and "+ c". One inserted line therefore makes the lines
// after it differ too, unless they happen to match at their new place.
void Diff(std::ostringstream& report, const char* pszStream, const std::string& expected,
          const std::string& actual) {
    report << "  " << pszStream << " differs:\n";
    std::vector<std::string> want = Lines(expected), got = Lines(actual);
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        if (i < want.size() && i < got.size() && want[i] == got[i]) {
            report << "      " << Printable(want[i]) << "\n";
            continue;
        }
        if (i < want.size())
            report << "    - " << Printable(want[i]) << "\n";
        if (i < got.size())
            report << "    + " << Printable(got[i]) << "\n";
    }
}

// Replaces only the digits between the fixed words, so " in 12 ms." becomes " in # ms." and the
// wording around the number is still compared. Text without such a phrase comes back unchanged.
std::string HideMilliseconds(const std::string& text) {
    static const std::regex elapsed("処理時間[0-9]+ミリ秒");
    static const std::regex english(" in [0-9]+ ms\\.");
    // 処理時間 and ミリ秒 in Shift_JIS.
    static const std::regex shiftJis("\x8F\x88\x97\x9D\x8E\x9E\x8A\xD4[0-9]+"
                                     "\x83\x7E\x83\x8A\x95\x62");
    std::string hidden = std::regex_replace(text, elapsed, "処理時間#ミリ秒");
    hidden = std::regex_replace(hidden, english, " in # ms.");
    return std::regex_replace(hidden, shiftJis,
                              "\x8F\x88\x97\x9D\x8E\x9E\x8A\xD4#\x83\x7E\x83\x8A\x95\x62");
}

// Quotes for a shell, so the reported command can be pasted: it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The user "nobody" may not reach the build tree, so such a child runs a copy
// of the program, with its catalogues where an install puts them, from a
// folder that every user can read. The copy is made once and goes with its
// folder when the test program ends.
class CUnprivilegedCopy {
  public:
    CUnprivilegedCopy() {
        std::string folder =
            (std::filesystem::temp_directory_path() / "velbrina-draw-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place. If it fails, both members stay empty and the
        // destructor removes nothing.
        if (!::mkdtemp(folder.data()))
            return;
        m_folder = folder;
        const std::filesystem::path translations = folder + "/share/velbrina/translations";
        std::filesystem::create_directories(folder + "/bin");
        std::filesystem::create_directories(translations);
        std::filesystem::copy(VELBRINA_TRANSLATIONS_DIR, translations,
                              std::filesystem::copy_options::recursive);
        std::string path = folder + "/bin/velbrina-draw";
        std::filesystem::copy_file(VELBRINA_DRAW_PATH, path);
        // mkdtemp creates its folder for the owner alone, and this iteration does not visit the
        // folder itself, hence the separate chmod after it. The program also gets 0644 here, so
        // its 0755 has to come after the loop.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
        ::chmod(folder.c_str(), 0755);
        ::chmod(path.c_str(), 0755);
        m_path = path;
    }
    ~CUnprivilegedCopy() {
        if (!m_folder.empty()) {
            // The error_code overload reports failure without throwing; an exception leaving a
            // destructor would end the test program.
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    // The object owns the folder on disk: a second one with the same path would delete it under
    // the first.
    CUnprivilegedCopy(const CUnprivilegedCopy&) = delete;
    CUnprivilegedCopy& operator=(const CUnprivilegedCopy&) = delete;

    const std::string& Path() const { return m_path; }

  private:
    std::string m_folder;
    std::string m_path;
};

std::string UnprivilegedCopy() {
    // Built on the first call and shared by later ones. That call has to happen in the parent,
    // before the fork, or the copy would exist only in that child's memory and be made again for
    // the next run.
    static const CUnprivilegedCopy copy;
    return copy.Path();
}

} // namespace

DrawOutcome RunDraw(const std::vector<std::string>& args, const DrawSetting& setting) {
    // Only root needs to step down: anyone else already cannot read a folder of mode 000.
    const bool bDropPrivileges = setting.bUnprivileged && ::geteuid() == 0;
    std::string program = bDropPrivileges ? UnprivilegedCopy() : std::string(VELBRINA_DRAW_PATH);
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of argStore, so argStore must not grow or change from
    // here until the exec. The same holds for envStore below.
    for (std::string& arg : argStore)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** p = environ; *p; ++p) {
        const std::string_view var = *p;
        // LC_ALL and the other LC_ variables take precedence over LANG, so inherited ones would
        // defeat the requested locale. The LANG prefix also catches LANGUAGE.
        const bool bLocale = var.starts_with("LANG") || var.starts_with("LC_");
        if (setting.strLocale.empty() || !bLocale)
            envStore.emplace_back(var);
    }
    if (!setting.strLocale.empty()) {
        envStore.push_back("LANG=" + setting.strLocale);
        envStore.push_back(std::string("LOCPATH=") + VELBRINA_TEST_LOCALES);
    }
    if (!setting.strInterruptAt.empty()) {
        envStore.push_back(std::string("LD_PRELOAD=") + INTERRUPT_AT_FOLDER_PATH);
        envStore.push_back("VELBRINA_TEST_INTERRUPT_AT=" + setting.strInterruptAt);
        envStore.push_back("VELBRINA_TEST_INTERRUPTS=" + std::to_string(setting.nInterrupts));
    }
    std::vector<char*> envp;
    for (std::string& var : envStore)
        envp.push_back(var.data());
    envp.push_back(nullptr);

    // With a path given, the stream is write-only and is not read back, so strOut stays empty and
    // a test has to expect empty stdout.
    std::FILE* pOut = setting.strStdoutPath.empty()
                          ? std::tmpfile()
                          : std::fopen(setting.strStdoutPath.c_str(), "w");
    std::FILE* pErr = std::tmpfile();
    DrawOutcome outcome;
    if (!pOut || !pErr) {
        ADD_FAILURE() << "no files for the child's output";
        // nStatus is still -1 here, which no finished child can give.
        return outcome;
    }
    const int nOut = ::fileno(pOut), nErr = ::fileno(pErr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(nOut, 1);
        ::dup2(nErr, 2);
        // An ignored signal stays ignored across execve, whereas a handler would be reset.
        if (setting.bIgnoreInterrupt)
            ::signal(SIGINT, SIG_IGN);
        // The group goes first, since after setuid the process may no longer change it. If either
        // call fails the child stops rather than run with root's rights. _exit skips static
        // destructors, which would otherwise delete the shared program copy from within the child.
        if (bDropPrivileges && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        ADD_FAILURE() << "cannot run " << program;
    else
        outcome.nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    if (setting.strStdoutPath.empty())
        outcome.strOut = ReadAll(pOut);
    outcome.strErr = ReadAll(pErr);
    std::fclose(pOut);
    std::fclose(pErr);
    return outcome;
}

::testing::AssertionResult DrawGives(const std::vector<std::string>& args,
                                     const DrawOutcome& expected, const DrawSetting& setting) {
    DrawOutcome actual = RunDraw(args, setting);
    // Only stderr is masked; stdout is compared exactly as captured.
    std::string wantErr = HideMilliseconds(expected.strErr),
                gotErr = HideMilliseconds(actual.strErr);
    if (actual.nStatus == expected.nStatus && actual.strOut == expected.strOut && gotErr == wantErr)
        return ::testing::AssertionSuccess();

    std::ostringstream report;
    report << "\n  $";
    if (!setting.strInterruptAt.empty())
        report << " (" << setting.nInterrupts << " Ctrl-C at '" << setting.strInterruptAt << "')";
    if (setting.bIgnoreInterrupt)
        report << " (SIGINT ignored)";
    if (setting.bUnprivileged)
        report << " (as nobody)";
    if (!setting.strLocale.empty())
        report << " LANG=" << setting.strLocale;
    report << " velbrina-draw";
    for (const std::string& arg : args)
        report << " " << Printable(Quoted(arg));
    if (!setting.strStdoutPath.empty())
        report << " > " << setting.strStdoutPath;
    report << "\n";
    if (actual.nStatus != expected.nStatus)
        report << "  exit status " << actual.nStatus << ", expected " << expected.nStatus << "\n";
    if (actual.strOut != expected.strOut)
        Diff(report, "stdout", expected.strOut, actual.strOut);
    if (gotErr != wantErr)
        Diff(report, "stderr", wantErr, gotErr);
    return ::testing::AssertionFailure() << report.str();
}
