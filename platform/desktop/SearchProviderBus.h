#pragma once
// The desktop's search on the session bus: GNOME Shell's search provider
// (org.gnome.Shell.SearchProvider2) and a KRunner runner (org.kde.krunner1),
// served by a process of its own that has no window. The answers are the
// program's (CSearchAnswers); this layer speaks D-Bus, keeps the startup id or
// activation token that a host hands over, and ends the process when no call
// has come for a while, so that it only runs while someone searches.

#include "platform/system/process/DetachedProcess.h"

#include <string>
#include <vector>

constexpr char SEARCH_BUS_NAME[] = "org.velbrina.Velbrina.SearchProvider";
constexpr char GNOME_SEARCH_PATH[] = "/org/velbrina/Velbrina/SearchProvider";
constexpr char KRUNNER_PATH[] = "/org/velbrina/Velbrina/Runner";

// One result as a host shows it; texts in UTF-8, the id ASCII.
struct SearchResult {
    std::string strId;
    std::string strName;
    std::string strDescription;
    // The words named it whole, not only its start.
    bool bExact = false;
};

// What the search asks of the program. Each call must answer at once: it
// runs on the one thread that serves every call.
class CSearchAnswers {
  public:
    virtual ~CSearchAnswers() = default;
    // The results for the words typed, best first.
    virtual std::vector<SearchResult> Find(const std::vector<std::string>& words) = 0;
    // The result that an id names among those Find can give now; false when it
    // names none (an id from an older search, or one a host made up).
    virtual bool Result(const std::string& strId, SearchResult& result) = 0;
    // Starts what the result stands for, the startup id or activation token
    // that the host passed in the started program's environment. An id that
    // names no result starts nothing.
    virtual void Activate(const std::string& strId, const EnvironmentChanges& startup) = 0;
    // Opens the program's window, for a host's "more results" (the words given).
    virtual void OpenWindow(const std::vector<std::string>& words,
                            const EnvironmentChanges& startup) = 0;
};

// Serves both interfaces under SEARCH_BUS_NAME on the session bus until no
// call has come for nIdleMs, then returns 0. Also 0, at once, when the name is
// another process's (a copy that serves already) or there is no bus to serve
// on: the host then asks that copy, or nobody.
int ServeDesktopSearch(CSearchAnswers& answers, int nIdleMs);
