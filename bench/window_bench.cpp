// How long the real window takes, on Qt's offscreen platform, from a click on
// its draw button: until the drawn path is on the clipboard (the action
// "copy the path", run after each draw), or until the preview shows the drawn
// picture, from a 24-megapixel JPEG or from a current thumbnail of it. Each
// round draws the one file of a folder; the figures are the median and the
// 90th percentile of the rounds, in milliseconds, and for the preview also
// from the draw shown in the drawn-file field.
//
// Usage: window_bench clipboard|picture|thumbnail [ROUNDS]
// (bench/window.sh runs them, and the clipboard one against another build.)
#include "platform/system/files/Profile.h"
#include "platform/system/text/FileUri.h"
#include "platform/window/WidgetHandle.h"
#include "platform/window/WinApp.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "ui/DrawDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

CWinApp g_app;

QWidget* Control(const CWnd& dlg, int nId) {
    return WidgetFromHandle(dlg.GetDlgItem(nId)->GetSafeHwnd());
}

// Whether the preview shows a picture now: the thumbnail's red one when
// bThumbnail, else the picture's own.
bool PictureShown(const CWnd& dlg, bool bThumbnail) {
    auto* pPreview =
        WidgetFromHandle(dlg.GetSafeHwnd())->findChild<QFrame*>(QStringLiteral("FilePreview"));
    if (pPreview == nullptr)
        return false;
    auto* pLabel =
        qobject_cast<QLabel*>(static_cast<QStackedLayout*>(pPreview->layout())->currentWidget());
    if (pLabel == nullptr || pLabel->pixmap().isNull())
        return false;
    const QImage shown = pLabel->pixmap().toImage();
    const bool bRed = shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(Qt::red);
    if (bRed != bThumbnail) {
        std::fprintf(stderr, "window_bench: the preview shows the %s\n",
                     bRed ? "thumbnail" : "picture");
        std::exit(1);
    }
    return true;
}

// A photo-like picture: smooth gradients with fine detail, which a JPEG
// encoder cannot make trivially small.
void MakeJpeg(const QString& path) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* pRow = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            pRow[x] = qRgb((x / 24) & 0xFF, (y / 16) & 0xFF, ((x * 7) ^ (y * 13)) & 0xFF);
    }
    image.save(path, "JPEG", 90);
}

void PlantThumbnail(const std::string& strPath, const QString& cache) {
    const std::string strUri = FileUriFromPath(strPath);
    struct stat st {};
    stat(strPath.c_str(), &st);
    QImage thumbnail(256, 171, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    thumbnail.setText(QStringLiteral("Thumb::URI"), QString::fromStdString(strUri));
    thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(st.st_mtim.tv_sec));
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(strUri), QCryptographicHash::Md5)
            .toHex();
    QDir().mkpath(cache + "/thumbnails/large");
    thumbnail.save(cache + "/thumbnails/large/" + QString::fromLatin1(hash) + ".png", "PNG");
}

void Report(const char* pszWhat, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %9.3f ms  p90 %9.3f ms  (%zu rounds)\n", pszWhat, ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], ms.size());
}

} // namespace

int main(int argc, char** argv) {
    const std::string strMode = argc > 1 ? argv[1] : "";
    const int nRounds = argc > 2 ? std::atoi(argv[2]) : 100;
    if ((strMode != "clipboard" && strMode != "picture" && strMode != "thumbnail") || nRounds < 1) {
        std::fprintf(stderr, "usage: window_bench clipboard|picture|thumbnail [ROUNDS]\n");
        return 2;
    }
    QTemporaryDir work;
    setenv("XDG_RUNTIME_DIR", qPrintable(work.path()), 1);
    setenv("XDG_STATE_HOME", qPrintable(work.path() + "/state"), 1);
    setenv("XDG_CACHE_HOME", qPrintable(work.path() + "/cache"), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    AfxSetResourceHandle(ProgramResources());

    const std::string strFolder = work.path().toStdString() + "/drawn";
    QDir().mkpath(QString::fromStdString(strFolder));
    const bool bClipboard = strMode == "clipboard";
    const std::string strFile = strFolder + (bClipboard ? "/a.txt" : "/photo.jpg");
    if (bClipboard) {
        std::FILE* pFile = std::fopen(strFile.c_str(), "w");
        std::fputs("velbrina\n", pFile);
        std::fclose(pFile);
    } else {
        MakeJpeg(QString::fromStdString(strFile));
        if (strMode == "thumbnail")
            PlantThumbnail(strFile, work.path() + "/cache");
    }

    const std::string strProfile = work.path().toStdString() + "/velbrina.ini";
    g_app.m_pszProfileName = strdup(strProfile.c_str());
    WritePrivateProfileStringA("WindowData", "ObjectPath", strFolder.c_str(), strProfile.c_str());
    WritePrivateProfileStringA("WindowData", "FileAction", bClipboard ? "4" : "0",
                               strProfile.c_str());
    WritePrivateProfileStringA("WindowData", "AutoAction", bClipboard ? "1" : "0",
                               strProfile.c_str());
    WritePrivateProfileStringA("Options", "ShowPreview", bClipboard ? "0" : "1",
                               strProfile.c_str());

    std::vector<double> toDone;
    std::vector<double> toShown;
    int nFailed = 0;
    CDrawDlg dlg;
    g_app.m_pMainWnd = &dlg;
    QTimer::singleShot(0, [&] {
        auto* pDraw = qobject_cast<QAbstractButton*>(Control(dlg, IDC_DRAW));
        auto* pResult = qobject_cast<QLineEdit*>(Control(dlg, IDC_RESULT));
        const QString path = QString::fromStdString(strFile);
        // One round first, not counted: the page cache, the plugins.
        for (int i = 0; i <= nRounds; ++i) {
            QApplication::clipboard()->setText(QString());
            const Clock::time_point start = Clock::now();
            pDraw->click();
            Clock::time_point done{};
            const Clock::time_point deadline = start + std::chrono::seconds(10);
            for (;;) {
                if (done == Clock::time_point{} && pResult->text() == path)
                    done = Clock::now();
                const bool bShown = bClipboard ? QApplication::clipboard()->text() == path
                                               : PictureShown(dlg, strMode == "thumbnail");
                if (bShown && done != Clock::time_point{})
                    break;
                if (Clock::now() > deadline) {
                    ++nFailed;
                    break;
                }
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            const Clock::time_point shown = Clock::now();
            if (i == 0)
                continue;
            toShown.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
            toDone.push_back(std::chrono::duration<double, std::milli>(shown - done).count());
        }
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    g_app.m_pMainWnd = nullptr;
    if (nFailed != 0) {
        std::fprintf(stderr, "window_bench: %d rounds never ended\n", nFailed);
        return 1;
    }
    Report(bClipboard ? "click to clipboard" : "click to preview", toShown);
    if (!bClipboard)
        Report("draw shown to preview", toDone);
    return 0;
}
