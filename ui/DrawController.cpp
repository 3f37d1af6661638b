#include "ui/DrawController.h"

#include "platform/system/messages/WindowHandle.h"

void CDrawController::SetNotifyWindow(HWND hWnd) {
    // The draw's completion reaches the window through its queue, which also
    // hands the job's results over to the window's thread.
    m_core.SetDone([hWnd] { PostMessageA(hWnd, WM_SEARCH_DONE, 0, 0); });
}

DrawDone CDrawController::Finish() {
    DrawDone done = m_core.Finish();
    if (!done.strPath.empty()) {
        if (m_draws.size() == MOST_KEPT_DRAWS)
            m_draws.erase(m_draws.begin());
        m_draws.push_back(done.strPath);
        m_nShown = m_draws.size() - 1;
    } else {
        m_nShown = m_draws.size();
    }
    return done;
}

bool CDrawController::ShowPrevious() {
    return m_nShown > 0 && ShowDraw(m_nShown - 1);
}

bool CDrawController::ShowNext() {
    return ShowDraw(m_nShown + 1);
}

bool CDrawController::ShowDraw(std::size_t nIndex) {
    if (m_core.IsRunning() || nIndex >= m_draws.size())
        return false;
    m_nShown = nIndex;
    return true;
}
