#include "app/SearchService.h"

#include "app/SearchTerms.h"
#include "engine/RecentFolders.h"
#include "engine/SearchKey.h"
#include "platform/desktop/SearchProviderBus.h"
#include "platform/system/files/ModuleFileName.h"
#include "platform/system/files/UserFolders.h"
#include "platform/system/listing/FolderCheck.h"
#include "platform/system/process/DetachedProcess.h"
#include "platform/system/text/Translation.h"

#include <algorithm>

namespace {

// The service ends when no search has asked anything for this long; the bus
// starts it again for the next.
constexpr int IDLE_MS = 60 * 1000;
// How long a call waits, at the most, for the folders it offers to say afresh
// that they are there, all together. A folder on a local disk answers in
// microseconds, and the call returns then; on a busy machine, where the
// threads that ask may not run for several milliseconds, a folder whose fresh
// answer is late has the one that came last (FolderCheck.h).
constexpr unsigned FOLDER_WAIT_MS = 10;
// How long the service waits for the folders' first answers before it serves:
// the bus holds the call that started it meanwhile, and that call and the
// next then find answers to stand in for late ones. Only a folder on a mount
// that hangs makes it wait so long, once.
constexpr unsigned FIRST_ANSWERS_WAIT_MS = 250;

class CProgramSearch : public CSearchAnswers {
  public:
    std::vector<SearchResult> Find(const std::vector<std::string>& words) override {
        std::vector<SearchResult> results;
        for (const std::string& strFolder : FoldersNamed(words, Offered()))
            results.push_back(ResultFor(strFolder, NamesWholeFolder(words, strFolder)));
        return results;
    }

    bool Result(const std::string& strId, SearchResult& result) override {
        std::string strFolder;
        if (!FolderOf(strId, strFolder))
            return false;
        result = ResultFor(strFolder, false);
        return true;
    }

    void Activate(const std::string& strId, const EnvironmentChanges& startup) override {
        std::string strFolder;
        if (FolderOf(strId, strFolder))
            Start({"--draw", "--", strFolder}, startup);
    }

    void OpenWindow(const std::vector<std::string>&, const EnvironmentChanges& startup) override {
        Start({}, startup);
    }

    // Asks the folders that the first calls will offer, so that their answers
    // are there when those calls come.
    static void AskFirst() { Offered(FIRST_ANSWERS_WAIT_MS); }

  private:
    // What the search offers now, best first: the recent folders, newest
    // first, then the user's own folders; each once, each a folder now. Read
    // afresh for every call, since the window may have drawn meanwhile: two
    // small files and a status per folder, never a listing.
    static std::vector<std::string> Offered(unsigned nWaitMs = FOLDER_WAIT_MS) {
        std::vector<std::string> folders = ReadRecentFolders(DefaultRecentFoldersPath());
        for (const std::string& strFolder : UserFolders()) {
            const std::string strNormal = NormalFolderPath(strFolder);
            if (std::find(folders.begin(), folders.end(), strNormal) == folders.end())
                folders.push_back(strNormal);
        }
        // A folder on a mount that no longer answers is left out rather than
        // waited for.
        const std::vector<bool> answering = FoldersAnswering(folders, nWaitMs);
        std::vector<std::string> offered;
        for (std::size_t i = 0; i < folders.size(); ++i)
            if (answering[i])
                offered.push_back(folders[i]);
        return offered;
    }

    // The folder offered now whose result strId is; false when there is none.
    static bool FolderOf(const std::string& strId, std::string& strFolder) {
        for (const std::string& strOffered : Offered()) {
            if (SearchResultId(strOffered) == strId) {
                strFolder = strOffered;
                return true;
            }
        }
        return false;
    }

    static SearchResult ResultFor(const std::string& strFolder, bool bExact) {
        SearchResult result;
        result.strId = SearchResultId(strFolder);
        result.strName = TranslateFormat(TRANSLATABLE("SearchService", "%1からファイルを引く"),
                                         {FolderDisplayName(strFolder)});
        result.strDescription = strFolder;
        result.bExact = bExact;
        return result;
    }

    // This program, in a window of its own, with the arguments.
    static void Start(std::vector<std::string> args, const EnvironmentChanges& startup) {
        std::string strProgram;
        if (GetModuleFileNameA(nullptr, strProgram) == 0)
            return;
        args.insert(args.begin(), strProgram);
        StartDetached(args, nullptr, startup);
    }
};

} // namespace

int RunSearchService() {
    LoadProgramTexts();
    CProgramSearch search;
    search.AskFirst();
    return ServeDesktopSearch(search, IDLE_MS);
}
