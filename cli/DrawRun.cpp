#include "cli/DrawRun.h"

#include "cli/DrawArguments.h"
#include "cli/Quoted.h"
#include "cli/WalkProgress.h"
#include "engine/DrawCore.h"
#include "engine/DrawHistory.h"
#include "engine/SearchJob.h"
#include "engine/StatusLine.h"
#include "platform/system/files/StateFile.h"
#include "platform/system/listing/FileAttributes.h"
#include "platform/system/listing/Listing.h"
#include "platform/system/process/InterruptStop.h"
#include "platform/system/process/RandomSeed.h"
#include "platform/system/text/CodeSet.h"
#include "platform/system/text/Mbcs.h"
#include "platform/system/text/Translation.h"
#include "res/Version.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names as bytes, exactly as found: no decoding on the way out.
void PutEnded(std::FILE* pFile, const std::string& text, char cEnd) {
    std::fwrite(text.data(), 1, text.size(), pFile);
    std::fputc(cEnd, pFile);
}

void PutLine(std::FILE* pFile, const std::string& text) {
    PutEnded(pFile, text, '\n');
}

// The program's texts go out in the locale's code set, unlike names.
void PutText(std::FILE* pFile, const std::string& strText) {
    PutLine(pFile, InLocaleCodeSet(strText));
}

void PutError(std::FILE* pErr, const std::string& strReason) {
    PutText(pErr, "velbrina-draw: " + strReason);
}

// The system's reason for a failure that set errno, to follow the text it
// explains: in the C library's words, English, as no locale is set for them.
std::string SystemReason(int nError) {
    return nError == 0 ? std::string() : std::string(": ") + std::strerror(nError);
}

// Only a root decides exit status 2; the walk skips the folders below the
// roots that cannot be listed, as it would any other.
bool CheckRoot(const std::string& strFolder, std::string& strError) {
    const std::string strQuoted = Quoted(strFolder);
    DWORD dwAttributes = GetFileAttributesA(strFolder.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
        strError = TranslateFormat(
            TRANSLATABLE("velbrina-draw",
                         "フォルダ %1 がありません (存在しないか、たどり着けません)"),
            {strQuoted});
        return false;
    }
    if (!(dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        strError = TranslateFormat(TRANSLATABLE("velbrina-draw", "%1 はフォルダではありません"),
                                   {strQuoted});
        return false;
    }
    ListingEntry entry;
    CFolderListing* pListing = OpenListing(strFolder.c_str(), &entry);
    if (!pListing) {
        strError = TranslateFormat(TRANSLATABLE("velbrina-draw", "フォルダ %1 の中を読めません"),
                                   {strQuoted});
        return false;
    }
    CloseListing(pListing);
    return true;
}

// Walks on a thread of its own, so that this one can read a no-repeat
// history meanwhile and show the count found so far unless bQuiet, waits for
// its end, and draws the files asked for from what it found.
std::vector<std::string> WalkAndDraw(CDrawCore& draw, const DrawArguments& args, std::FILE* pErr) {
    CWalkEnd end;
    draw.SetDone([&end] { end.Signal(); });
    // Ctrl-C raises the walk's stop once the walk's start has cleared it and
    // before the walker runs: an interrupt that came before (while the folder
    // was checked) is remembered until then, and one during a walk that ends
    // before this thread runs again is not lost.
    const DrawStart start = draw.Walk(args.walk, args.bNoRepeat, args.bByFolder, args.fraction,
                                      [](SearchJob& job) { StopOnInterrupt(&job.bStop); });
    SearchJob& job = draw.Job();
    if (start != DrawStart::Started) {
        // No thread to be had: the walk runs here, Ctrl-C still stops it.
        WalkIntoTables(job);
    } else {
        if (job.bNoRepeat)
            ReadHistoryAhead(job);
        if (args.bQuiet)
            end.Wait(INFINITE);
        else
            WaitShowingProgress(end, job, pErr);
    }
    StopOnInterrupt(nullptr);
    // Waits for the walker, whose last act was the signal, before its
    // completion goes.
    std::vector<std::string> drawn = draw.DrawSeveral(args.dwCount);
    draw.SetDone(nullptr);
    return drawn;
}

// The search that the options name, as the history knows it.
void DescribeSearch(const DrawArguments& args, SearchJob& job) {
    job.walk = args.walk;
    job.szHistoryFile = args.strHistoryFile;
}

DrawExit ForgetSearch(const DrawArguments& args, std::FILE* pErr) {
    SearchJob job;
    DescribeSearch(args, job);
    errno = 0;
    if (!ForgetSearchHistory(job)) {
        const int nError = errno;
        PutError(pErr, TranslateFormat(TRANSLATABLE("velbrina-draw", "履歴 %1 を消せません"),
                                       {Quoted(HistoryPathOf(job))}) +
                           SystemReason(nError));
        return DrawExit::OutputFailed;
    }
    return DrawExit::Success;
}

// A file named as the history that is not one is the user's: it is refused
// before anything is drawn, and never touched. In a folder that others may
// write into, what stands there may be anyone's: the draw goes on without the
// history and says why.
bool CheckHistory(const DrawArguments& args, std::string& strError) {
    SearchJob job;
    DescribeSearch(args, job);
    const std::string strPath = HistoryPathOf(job);
    const FolderTrust folder = StateFolderTrust(strPath);
    if (folder == FolderTrust::NotOwn || folder == FolderTrust::OthersMayWrite ||
        MayHoldHistory(strPath))
        return true;
    strError = TranslateFormat(TRANSLATABLE("velbrina-draw", "%1 は履歴ではありません"),
                               {Quoted(strPath)});
    return false;
}

// Each path, byte for byte, ended as the options ask. On a failure errno says why.
bool PutPaths(std::FILE* pOut, const std::vector<std::string>& paths, bool bPrint0) {
    errno = 0;
    for (const std::string& strPath : paths)
        PutEnded(pOut, strPath, bPrint0 ? '\0' : '\n');
    return std::fflush(pOut) == 0 && !std::ferror(pOut);
}

} // namespace

DrawExit RunDrawCommand(int argc, const char* const* argv, std::FILE* pOut, std::FILE* pErr) {
    DrawArguments args;
    std::string strError;
    if (!ParseDrawArguments(argc, argv, args, strError)) {
        PutError(pErr, strError + TranslateText(TRANSLATABLE("velbrina-draw", " (--help を参照)")));
        return DrawExit::BadUsage;
    }
    if (args.bHelp) {
        PutLine(pOut, DRAW_USAGE);
        std::fputs(DrawHelp().c_str(), pOut);
        return std::fflush(pOut) == 0 ? DrawExit::Success : DrawExit::OutputFailed;
    }
    if (args.bVersion) {
        PutLine(pOut, "velbrina-draw " VELBRINA_VERSION);
        return std::fflush(pOut) == 0 ? DrawExit::Success : DrawExit::OutputFailed;
    }

    if ((args.bForget || args.bNoRepeat) && !CheckHistory(args, strError)) {
        PutError(pErr, strError);
        return DrawExit::BadUsage;
    }
    if (args.bForget)
        return ForgetSearch(args, pErr);

    // From here on a Ctrl-C stops the draw instead of ending the process.
    StopOnInterrupt(nullptr);
    // Wildcards match characters of the locale's code set, as in the window.
    _setmbcp(_MB_CP_ANSI);
    for (std::string_view root : WalkRoots(args.walk))
        if (!CheckRoot(std::string(root), strError)) {
            PutError(pErr, strError);
            return DrawExit::BadUsage;
        }

    // Not the window's clock seed: scripts start many draws at once.
    CDrawCore draw(args.seed ? *args.seed : RandomSeed());
    SearchJob& job = draw.Job();
    job.szHistoryFile = args.strHistoryFile;
    job.nListingThreads = args.jobs.value_or(0);
    // The first fraction is taken before the walk, as the window takes it.
    const std::vector<std::string> drawn = WalkAndDraw(draw, args, pErr);
    const CString strStatus = draw.Finish().strStatus;
    DrawExit result = DrawExit::NotFound;
    if (!drawn.empty()) {
        result = DrawExit::Success;
        if (!PutPaths(pOut, drawn, args.bPrint0)) {
            const int nError = errno;
            PutError(pErr, TranslateText(TRANSLATABLE("velbrina-draw",
                                                      "引いたファイルのパスを書き出せません")) +
                               SystemReason(nError));
            result = DrawExit::OutputFailed;
            // Nobody saw these files: they must not be used up for the round.
            if (job.bNoRepeat && job.bHistorySaved)
                TakeBackDraws(job, drawn);
        }
    } else {
        PutText(pErr, TranslateText(SEARCH_NOT_FOUND_TEXT));
    }
    if (!args.bQuiet) {
        PutText(pErr, strStatus.Str());
    } else if (std::string strWarnings = BuildHistoryWarnings(job); !strWarnings.empty()) {
        // A history not kept means files that repeat: -q hides the count, not that.
        PutError(pErr, strWarnings.substr(strWarnings.find_first_not_of(' ')));
    }
    std::fflush(pErr);
    return result;
}
