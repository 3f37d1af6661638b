#include "engine/StatusLine.h"

#include <string>

CString BuildStatusLine(DWORD dwFound, DWORD dwStartTime, DWORD dwNow, bool bComplete) {
    const DWORD dwElapsed = dwNow - dwStartTime;
    CString strStatus;
    strStatus += std::to_string(dwFound).c_str();
    strStatus += "のファイルを発見、処理時間";
    strStatus += std::to_string(dwElapsed).c_str();
    strStatus += "ミリ秒。";
    strStatus += bComplete ? "全ファイルを検索完了しました。" : "指示により中断しました。";
    return strStatus;
}

void AppendNoRepeatStatus(CString& strStatus, const SearchJob& job) {
    if (!job.bNoRepeat || job.dwFound == 0)
        return;
    if (job.bNewRound)
        strStatus += "すべて引き終えたので、最初から引き直しました。";
    strStatus += "まだ引いていないファイルは残り";
    strStatus += std::to_string(job.dwRemaining).c_str();
    strStatus += "。";
    if (!job.bHistorySaved)
        strStatus += "履歴を保存できませんでした。";
}

CString BuildProgressLine(DWORD dwFound) {
    CString strProgress("検索中... ");
    strProgress += std::to_string(dwFound).c_str();
    return strProgress;
}
