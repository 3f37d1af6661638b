#include "platform/desktop/FilePreview.h"

#include "platform/desktop/PreviewContent.h"
#include "platform/system/messages/WindowHandle.h"
#include "platform/system/messages/WindowMessages.h"
#include "platform/system/process/Thread.h"
#include "platform/system/text/Translation.h"
#include "platform/window/DisplayText.h"
#include "platform/window/NativeWindow.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QStackedLayout>
#include <QStyle>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// Posted by the thread to the area when what a file shows is ready.
constexpr UINT WM_PREVIEW_READY = WM_APP + 1;

// How long the end waits for the file in hand, in milliseconds.
constexpr DWORD kEndWait = 2000;

// The side of a type's icon, in pixels.
constexpr int kIconSide = 48;

constexpr char kAreaName[] = TRANSLATABLE("FilePreview", "プレビュー");
constexpr char kTypeLine[] = TRANSLATABLE("FilePreview", "種類: %1");
constexpr char kSizeLine[] = TRANSLATABLE("FilePreview", "サイズ: %1");
constexpr char kModifiedLine[] = TRANSLATABLE("FilePreview", "更新日時: %1");

QString Line(const char* pszFormat, const QString& value) {
    return Utf8Text(TranslateText(pszFormat)).arg(value);
}

// The area: the picture alone, or the icon beside the facts.
class CPreviewFrame final : public QFrame {
  public:
    explicit CPreviewFrame(QWidget* pParent) : QFrame(pParent) {
        setObjectName(QStringLiteral("FilePreview"));
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Sunken);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(TranslatedText(kAreaName));
        m_pPicture = new QLabel;
        m_pPicture->setAlignment(Qt::AlignCenter);
        auto* pFacts = new QWidget;
        m_pIcon = new QLabel;
        m_pIcon->setAlignment(Qt::AlignCenter);
        m_pFacts = new QLabel;
        // Type names come from the system's database: never markup.
        m_pFacts->setTextFormat(Qt::PlainText);
        m_pFacts->setWordWrap(true);
        auto* pRow = new QHBoxLayout(pFacts);
        pRow->addWidget(m_pIcon);
        pRow->addWidget(m_pFacts, 1);
        m_pPages = new QStackedLayout(this);
        m_pPages->addWidget(m_pPicture);
        m_pPages->addWidget(pFacts);
    }

    // The room the picture has, in the screen's own pixels: on a screen
    // scaled up, a picture decoded at the area's logical size would be
    // enlarged, and blurred, on its way there.
    QSize PictureArea() const { return contentsRect().size() * devicePixelRatioF(); }

    void ShowNothing() {
        m_pPicture->clear();
        m_pPages->setCurrentWidget(m_pPicture);
    }

    void ShowContent(const PreviewContent& content) {
        if (!content.bFile) {
            ShowNothing();
            return;
        }
        if (!content.picture.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(content.picture);
            pixmap.setDevicePixelRatio(devicePixelRatioF());
            m_pPicture->setPixmap(pixmap);
            m_pPages->setCurrentWidget(m_pPicture);
            return;
        }
        QIcon icon = QIcon::fromTheme(content.iconName);
        if (icon.isNull())
            icon = QIcon::fromTheme(content.genericIconName);
        if (icon.isNull())
            icon = style()->standardIcon(QStyle::SP_FileIcon);
        m_pIcon->setPixmap(icon.pixmap(kIconSide, kIconSide));
        const QLocale locale;
        m_pFacts->setText(
            Line(kTypeLine, content.typeName) + QLatin1Char('\n') +
            Line(kSizeLine, locale.formattedDataSize(content.nSize)) + QLatin1Char('\n') +
            Line(kModifiedLine, locale.toString(QDateTime::fromSecsSinceEpoch(content.nMTime),
                                                QLocale::ShortFormat)));
        m_pPages->setCurrentIndex(1);
    }

  private:
    QLabel* m_pPicture;
    QLabel* m_pIcon;
    QLabel* m_pFacts;
    QStackedLayout* m_pPages;
};

class CPreviewNative final : public CNativeWindow {
  public:
    CPreviewNative(CWnd* pWnd, CPreviewFrame* pFrame)
        : CNativeWindow(pWnd, pFrame), m_pFrame(pFrame) {}
    // The frame goes with the area, unless its dialog took it along already.
    ~CPreviewNative() override { delete m_pFrame.data(); }

    CPreviewFrame* Frame() const { return m_pFrame.data(); }

  protected:
    // The area shows no text of its own.
    QString ShownText() const override { return QString(); }
    void Show(const QString&) override {}

  private:
    QPointer<CPreviewFrame> m_pFrame;
};

CPreviewFrame* FrameOf(const CWnd* pWnd) {
    auto* pNative = static_cast<CPreviewNative*>(NativeOf(pWnd));
    return pNative != nullptr ? pNative->Frame() : nullptr;
}

} // namespace

// What the window's thread and the preview's thread share, under mutex.
struct CFilePreview::CWork {
    struct Request {
        unsigned long nSerial;
        std::string strPath;
        QSize area;
    };

    std::mutex mutex;
    std::condition_variable wake;
    HWND hWndNotify = nullptr;
    bool bStop = false;
    // The file to look at next; a newer one takes its place.
    std::optional<Request> next;
    // The last file looked at, its serial number and what it shows.
    unsigned long nReady = 0;
    PreviewContent ready;

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return bStop || next.has_value(); });
            if (bStop)
                break;
            Request request = std::move(*next);
            next.reset();
            lock.unlock();
            PreviewContent content = MakePreviewContent(request.strPath, request.area);
            lock.lock();
            // A newer file waits: this one is no longer shown.
            if (bStop)
                break;
            if (next.has_value())
                continue;
            nReady = request.nSerial;
            ready = std::move(content);
            PostMessageA(hWndNotify, WM_PREVIEW_READY, 0, 0);
        }
    }

    static UINT Start(LPVOID pParam) {
        static_cast<CWork*>(pParam)->Run();
        return 0;
    }
};

CFilePreview::CFilePreview() = default;

CFilePreview::~CFilePreview() {
    DestroyWindow();
}

BOOL CFilePreview::Create(const RECT& rect, CWnd* pParent) {
    QWidget* pParentWidget = WidgetOf(pParent);
    if (m_hWnd != nullptr || pParentWidget == nullptr)
        return FALSE;
    auto* pFrame = new CPreviewFrame(pParentWidget);
    AttachNative(this, std::make_unique<CPreviewNative>(this, pFrame));
    MoveWindow(&rect);
    pFrame->show();

    LimitPictureDecoding();
    m_pWork = std::make_unique<CWork>();
    m_pWork->hWndNotify = m_hWnd;
    m_bLeftRunning = false;
    m_pThread = AfxBeginThread(&CWork::Start, m_pWork.get());
    if (!m_pThread) {
        m_pWork.reset();
        CWnd::DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CFilePreview::ShowFile(const std::string& strPath) {
    CPreviewFrame* pFrame = FrameOf(this);
    if (pFrame == nullptr || !m_pThread)
        return;
    ++m_nShown;
    // What showed before is for another file.
    pFrame->ShowNothing();
    {
        std::lock_guard lock(m_pWork->mutex);
        if (strPath.empty())
            m_pWork->next.reset();
        else
            m_pWork->next = CWork::Request{m_nShown, strPath, pFrame->PictureArea()};
    }
    m_pWork->wake.notify_one();
}

LRESULT CFilePreview::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PREVIEW_READY || !m_pThread)
        return CWnd::WindowProc(message, wParam, lParam);
    PreviewContent content;
    {
        std::lock_guard lock(m_pWork->mutex);
        if (m_pWork->nReady != m_nShown)
            return 0;
        content = std::move(m_pWork->ready);
        m_pWork->ready = PreviewContent();
    }
    if (CPreviewFrame* pFrame = FrameOf(this))
        pFrame->ShowContent(content);
    return 0;
}

BOOL CFilePreview::DestroyWindow() {
    if (m_pThread) {
        {
            std::lock_guard lock(m_pWork->mutex);
            m_pWork->bStop = true;
        }
        m_pWork->wake.notify_one();
        if (WaitForSingleObject(m_pThread->m_hThread, kEndWait) == WAIT_TIMEOUT) {
            // Still reading: it keeps what it uses, and the program ends
            // without freeing it.
            m_bLeftRunning = true;
            (void)m_pThread.release();
            (void)m_pWork.release();
        }
        m_pThread.reset();
        m_pWork.reset();
    }
    return CWnd::DestroyWindow();
}
