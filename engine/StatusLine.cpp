/*
 * Turns the fields that a finished walk and draw left in the job into translated text for the
 * user. BuildDrawStatus starts from the count, time and ending, adds the filter's count, then has
 * AppendNoRepeatStatus add the round and the history's warnings. Nothing here changes the job, so
 * the draw must have set its fields first.
 */
#include "engine/StatusLine.h"

#include "engine/DrawHistory.h"
#include "platform/system/text/PathFolder.h"
#include "platform/system/text/Translation.h"

#include <string>

namespace {

// Each sentence carries its own full stop, so the builders join them with no separator between.
const char kFoundText[] = TRANSLATABLE("StatusLine", "%1のファイルを発見、処理時間%2ミリ秒。");
const char kCompleteText[] = TRANSLATABLE("StatusLine", "全ファイルを検索完了しました。");
const char kStoppedText[] = TRANSLATABLE("StatusLine", "指示により中断しました。");
const char kLeftOutText[] = TRANSLATABLE("StatusLine", "条件に合わず除いたファイルは%1。");
const char kNewRoundText[] =
    TRANSLATABLE("StatusLine", "すべて引き終えたので、最初から引き直しました。");
const char kRemainingText[] = TRANSLATABLE("StatusLine", "まだ引いていないファイルは残り%1。");
const char kHistoryNotSavedText[] = TRANSLATABLE("StatusLine", "履歴を保存できませんでした。");
const char kHistorySetAsideText[] =
    TRANSLATABLE("StatusLine", "壊れていた履歴を %1 に移しました。");
const char kHistoryFolderNotOwnText[] = TRANSLATABLE(
    "StatusLine", "履歴のフォルダ %1 は自分のものではないので、履歴を使いませんでした。");
const char kHistoryFolderSharedText[] = TRANSLATABLE(
    "StatusLine", "履歴のフォルダ %1 には他のユーザーも書き込めるので、履歴を使いませんでした。");

} // namespace

CString BuildStatusLine(DWORD dwFound, DWORD dwStartTime, DWORD dwNow, bool bComplete) {
    // Unsigned subtraction stays right across one wrap of the clock: a start of 4294967290 and an
    // end of 10 give 16.
    const DWORD dwElapsed = dwNow - dwStartTime;
    CString strStatus(
        TranslateFormat(kFoundText, {std::to_string(dwFound), std::to_string(dwElapsed)}));
    strStatus += TranslateText(bComplete ? kCompleteText : kStoppedText);
    return strStatus;
}

CString BuildDrawStatus(const SearchJob& job, DWORD dwNow) {
    CString strStatus = BuildStatusLine(job.dwFound, job.dwStartTime, dwNow, job.bComplete != 0);
    // So that a file never drawn shows why: its name matched, its age or size did not.
    if (job.walk.HasFileFilter())
        strStatus += TranslateFormat(kLeftOutText, {std::to_string(job.dwLeftOut)}).c_str();
    AppendNoRepeatStatus(strStatus, job);
    return strStatus;
}

void AppendNoRepeatStatus(CString& strStatus, const SearchJob& job) {
    // DrawFromTables returns before setting the no-repeat fields when the file table is empty, so
    // they would say nothing of this draw.
    if (!job.bNoRepeat || job.dwFound == 0)
        return;
    if (job.bNewRound)
        strStatus += TranslateText(kNewRoundText);
    // With three files and single draws, the third leaves 0 and the fourth begins a new round and
    // leaves 2.
    strStatus += TranslateFormat(kRemainingText, {std::to_string(job.dwRemaining)}).c_str();
    strStatus += BuildHistoryWarnings(job).c_str();
}

std::string BuildHistoryWarnings(const SearchJob& job) {
    std::string strWarnings;
    if (!job.bNoRepeat)
        return strWarnings;
    // Stands outside the chain below, since a history set aside can go together with any one of
    // its outcomes.
    if (!job.szHistorySetAside.empty())
        strWarnings += TranslateFormat(kHistorySetAsideText, {job.szHistorySetAside});
    // A folder refused says why no history was used, which says it was not kept.
    const std::string strFolder = FolderOf(HistoryPathOf(job));
    if (job.historyFolder == FolderTrust::NotOwn)
        strWarnings += TranslateFormat(kHistoryFolderNotOwnText, {strFolder});
    else if (job.historyFolder == FolderTrust::OthersMayWrite)
        strWarnings += TranslateFormat(kHistoryFolderSharedText, {strFolder});
    else if (!job.bHistorySaved)
        strWarnings += TranslateText(kHistoryNotSavedText);
    return strWarnings;
}

CString BuildProgressLine(DWORD dwFound) {
    return CString(
        TranslateFormat(TRANSLATABLE("StatusLine", "検索中... %1"), {std::to_string(dwFound)}));
}
