#include "platform/window/FolderList.h"

#include "platform/system/listing/Listing.h"
#include "platform/system/process/Thread.h"
#include "platform/window/DisplayText.h"
#include "platform/window/NativeWindow.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStringListModel>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Beyond this many folders of the file system a list helps no more.
constexpr std::size_t kMostListed = 200;

// The subfolders of strParent whose names begin with strStart, as full
// paths, in the order of their bytes; "." and ".." never, hidden ones only
// for a start that asks for them.
std::vector<std::string> ListFoldersStarting(const std::string& strParent,
                                             const std::string& strStart) {
    std::vector<std::string> names;
    ListingEntry entry{};
    CFolderListing* pListing = OpenListing(strParent.c_str(), &entry);
    if (pListing == nullptr)
        return names;
    const bool bHidden = !strStart.empty() && strStart[0] == '.';
    do {
        const char* pszName = entry.pszName;
        if (!entry.bFolder || std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0 ||
            (pszName[0] == '.' && !bHidden) ||
            std::strncmp(pszName, strStart.c_str(), strStart.size()) != 0)
            continue;
        names.emplace_back(pszName);
    } while (names.size() < kMostListed && NextListingEntry(pListing, &entry));
    CloseListing(pListing);
    std::sort(names.begin(), names.end());
    // The parent as typed, so that the list continues the text.
    for (std::string& strName : names)
        strName.insert(0, strParent.back() == '/' ? strParent : strParent + "/");
    return names;
}

class CFolderList;

// The field's listing thread and what it shares with the field. The thread
// takes the newest text asked for, lists, and posts the result to the field
// while it is there; it ends when the field goes, or, when the field goes
// while a listing hangs, once the kernel gives that listing back.
struct ListingShared {
    std::mutex lock;
    std::condition_variable asked;
    // The text to complete next; bAsked while it waits to be listed.
    std::string strText;
    bool bAsked = false;
    bool bListing = false;
    bool bFieldGone = false;
    // The field's list, which takes the results; null once it is gone.
    CFolderList* pList = nullptr;
};

// The thread's function; pParam is a std::shared_ptr<ListingShared> on the
// heap, which it takes over.
UINT ListForField(LPVOID pParam);

class CFolderList final : public QObject {
  public:
    explicit CFolderList(QLineEdit* pEdit, CNativeWindow* pNative)
        : QObject(pEdit), m_pEdit(pEdit), m_pNative(pNative), m_completer(new QCompleter(this)),
          m_model(new QStringListModel(this)), m_pShared(std::make_shared<ListingShared>()) {
        m_pShared->pList = this;
        m_completer->setModel(m_model);
        m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        m_completer->setWidget(pEdit);
        QObject::connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
                         [this](const QModelIndex& index) { Choose(index.row()); });
        QObject::connect(pEdit, &QLineEdit::textEdited, this, [this] { Typed(); });
        pEdit->installEventFilter(this);
        // Ahead of the completer's own look at the list's keys.
        m_completer->popup()->installEventFilter(this);
    }

    ~CFolderList() override {
        std::unique_lock<std::mutex> guard(m_pShared->lock);
        m_pShared->pList = nullptr;
        m_pShared->bFieldGone = true;
        const bool bHung = m_pShared->bListing;
        guard.unlock();
        m_pShared->asked.notify_one();
        // An idle thread ends at once, and is waited for; one in a listing,
        // which may hang, is left to end whenever the kernel lets it, with
        // the state it holds and nothing of the field's.
        if (bHung)
            static_cast<void>(m_pThread.release());
    }

    void SetFolders(std::vector<std::string> folders) { m_offered = std::move(folders); }

    // On the field's thread: the file system's folders for strText, shown
    // while that is still the text being typed.
    void Listed(const std::string& strText, std::vector<std::string> listed) {
        if (!m_bAwaiting || m_pNative->Text() != strText)
            return;
        std::vector<std::string> shown = OfferedStarting(strText);
        for (std::string& strFolder : listed) {
            if (std::find(shown.begin(), shown.end(), strFolder) == shown.end())
                shown.push_back(std::move(strFolder));
        }
        Show(std::move(shown));
    }

  protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::FocusOut && pWatched == m_pEdit)
            m_bAwaiting = false;
        if (pEvent->type() != QEvent::KeyPress)
            return false;
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bEnter = pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter;
        // Enter takes what the field shows: a listing still to come is no
        // longer wanted.
        if (bEnter)
            m_bAwaiting = false;
        if (pWatched != m_pEdit) {
            QAbstractItemView* pPopup = m_completer->popup();
            // The list may keep a current row that the user never chose; a
            // chosen one is highlighted.
            if (!bEnter || pPopup->selectionModel()->isSelected(pPopup->currentIndex()))
                return false;
            // Enter without a folder chosen in the list is the field's, and so
            // the window's: it draws.
            pPopup->hide();
            QKeyEvent key(QEvent::KeyPress, pKey->key(), pKey->modifiers(), pKey->text());
            QCoreApplication::sendEvent(m_pEdit, &key);
            return true;
        }
        const Qt::KeyboardModifiers held =
            pKey->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
        const bool bOpen = (pKey->key() == Qt::Key_Down && held == Qt::AltModifier) ||
                           (pKey->key() == Qt::Key_F4 && held == Qt::NoModifier);
        if (!bOpen)
            return false;
        Show(m_offered);
        return true;
    }

  private:
    std::vector<std::string> OfferedStarting(const std::string& strText) const {
        std::vector<std::string> shown;
        for (const std::string& strFolder : m_offered) {
            if (strFolder.compare(0, strText.size(), strText) == 0)
                shown.push_back(strFolder);
        }
        return shown;
    }

    void Typed() {
        const std::string strText = m_pNative->Text();
        Show(OfferedStarting(strText));
        m_bAwaiting = !strText.empty() && strText[0] == '/';
        if (!m_bAwaiting)
            return;
        {
            const std::lock_guard<std::mutex> guard(m_pShared->lock);
            m_pShared->strText = strText;
            m_pShared->bAsked = true;
        }
        m_pShared->asked.notify_one();
        if (m_pThread)
            return;
        auto* pParam = new std::shared_ptr<ListingShared>(m_pShared);
        m_pThread = AfxBeginThread(ListForField, pParam);
        // Without a thread the file system completes nothing, this time; the
        // recent folders still do.
        if (!m_pThread)
            delete pParam;
    }

    void Show(std::vector<std::string> folders) {
        m_shown = std::move(folders);
        if (m_shown.empty()) {
            m_completer->popup()->hide();
            return;
        }
        QStringList texts;
        for (const std::string& strFolder : m_shown)
            texts << DisplayText(strFolder);
        m_model->setStringList(texts);
        m_completer->complete();
    }

    void Choose(int nRow) {
        if (nRow < 0 || static_cast<std::size_t>(nRow) >= m_shown.size())
            return;
        m_bAwaiting = false;
        m_pNative->SetText(m_shown[static_cast<std::size_t>(nRow)]);
        m_pEdit->setCursorPosition(m_pEdit->text().size());
    }

    QLineEdit* m_pEdit;
    CNativeWindow* m_pNative;
    QCompleter* m_completer;
    QStringListModel* m_model;
    std::vector<std::string> m_offered;
    // The folders the list shows, row by row, as bytes.
    std::vector<std::string> m_shown;
    // Whether a listing asked for by the typing is still wanted.
    bool m_bAwaiting = false;
    std::shared_ptr<ListingShared> m_pShared;
    std::unique_ptr<CWinThread> m_pThread;
};

UINT ListForField(LPVOID pParam) {
    auto* pHeld = static_cast<std::shared_ptr<ListingShared>*>(pParam);
    const std::shared_ptr<ListingShared> pShared = std::move(*pHeld);
    delete pHeld;
    std::unique_lock<std::mutex> guard(pShared->lock);
    for (;;) {
        pShared->asked.wait(guard, [&] { return pShared->bAsked || pShared->bFieldGone; });
        if (pShared->bFieldGone)
            return 0;
        const std::string strText = pShared->strText;
        pShared->bAsked = false;
        pShared->bListing = true;
        guard.unlock();
        const std::size_t nSlash = strText.rfind('/');
        std::vector<std::string> listed = ListFoldersStarting(
            strText.substr(0, nSlash == 0 ? 1 : nSlash), strText.substr(nSlash + 1));
        guard.lock();
        pShared->bListing = false;
        // Posted while the field is there: it waits for this lock before it
        // goes, and a posted call to an object that has gone is dropped.
        if (pShared->pList != nullptr && !pShared->bAsked) {
            QMetaObject::invokeMethod(
                pShared->pList,
                [pList = pShared->pList, strText, listed = std::move(listed)]() mutable {
                    pList->Listed(strText, std::move(listed));
                },
                Qt::QueuedConnection);
        }
    }
}

} // namespace

void OfferFolders(CWnd* pEdit, std::vector<std::string> folders) {
    CNativeWindow* pNative = NativeOf(pEdit);
    auto* pLineEdit = pNative != nullptr ? qobject_cast<QLineEdit*>(pNative->Widget()) : nullptr;
    if (pLineEdit == nullptr)
        return;
    // Not a QObject of its own kind to Qt's casts: found by the language's.
    CFolderList* pList = nullptr;
    for (QObject* pChild : pLineEdit->children()) {
        if (auto* pFound = dynamic_cast<CFolderList*>(pChild))
            pList = pFound;
    }
    if (pList == nullptr)
        pList = new CFolderList(pLineEdit, pNative);
    pList->SetFolders(std::move(folders));
}
