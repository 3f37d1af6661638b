#include "platform/desktop/Clipboard.h"

#include "platform/desktop/ClipboardTargets.h"
#include "platform/system/files/ClipboardLock.h"
#include "platform/system/text/FileUri.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <optional>
#include <string>
#include <vector>

namespace {

struct FileList {
    std::vector<std::string> uris;
    FilePaste paste;
};

// What lies between an open and a close.
struct OpenClipboardState {
    CClipboardLock lock;
    bool bChanged = false;
    std::optional<std::string> text;
    std::optional<FileList> files;

    void DropPlaced() {
        text.reset();
        files.reset();
    }
};

OpenClipboardState& State() {
    static OpenClipboardState state;
    return state;
}

// Qt makes a text of the URLs of a URI list for whoever asks for text, and
// that text is half decoded ("file:///a b/100%25"). Without a text of its own
// the clipboard gives an empty one: a paste of a copied file into a text field
// takes nothing.
class CClipboardData final : public QMimeData {
  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == QLatin1String("text/plain") && !hasFormat(mimeType))
            return QVariant(QByteArray()); // valid, so that no URL stands in for it
        return QMimeData::retrieveData(mimeType, type);
    }
};

QMimeData* MimeDataOf(const OpenClipboardState& state) {
    auto* mime = new CClipboardData;
    if (state.text) {
        // The bytes as they are (a path need not be valid UTF-8); Qt offers
        // them under text/plain and the X11 string targets alike.
        mime->setData(QStringLiteral("text/plain"), QByteArray::fromStdString(*state.text));
    }
    if (state.files) {
        const bool bCut = state.files->paste == FilePaste::Move;
        QByteArray uriList, gnome(bCut ? "cut" : "copy");
        for (const std::string& strUri : state.files->uris) {
            uriList += QByteArray::fromStdString(strUri) + "\r\n";
            gnome += '\n' + QByteArray::fromStdString(strUri);
        }
        mime->setData(QStringLiteral("text/uri-list"), uriList);
        mime->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
        mime->setData(QStringLiteral("application/x-kde-cutselection"), bCut ? "1" : "0");
    }
    return mime;
}

} // namespace

BOOL OpenClipboard(HWND) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FALSE;
    OpenClipboardState& state = State();
    if (!state.lock.TryAcquire())
        return FALSE;
    state.bChanged = false;
    state.DropPlaced();
    return TRUE;
}

BOOL EmptyClipboard() {
    OpenClipboardState& state = State();
    if (!state.lock.IsOpen())
        return FALSE;
    state.bChanged = true;
    state.DropPlaced();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT uFormat, HGLOBAL hMem) {
    OpenClipboardState& state = State();
    if (!state.lock.IsOpen() || uFormat != CF_TEXT)
        return nullptr;
    const auto* pBytes = static_cast<const char*>(GlobalLock(hMem));
    if (!pBytes)
        return nullptr;
    std::string bytes(pBytes, GlobalSize(hMem));
    GlobalUnlock(hMem);

    std::size_t nZero = bytes.find('\0');
    if (nZero == std::string::npos)
        return nullptr;
    bytes.resize(nZero);
    state.text = std::move(bytes);
    state.bChanged = true;
    // The clipboard owns the block now; it keeps the bytes, not the block.
    GlobalFree(hMem);
    return hMem;
}

BOOL SetClipboardFiles(const std::vector<std::string>& paths, FilePaste paste) {
    OpenClipboardState& state = State();
    if (!state.lock.IsOpen())
        return FALSE;
    FileList files{{}, paste};
    for (const std::string& strPath : paths) {
        std::string strUri = FileUriFromPath(strPath);
        if (strUri.empty())
            return FALSE;
        files.uris.push_back(std::move(strUri));
    }
    state.files = std::move(files);
    state.bChanged = true;
    return TRUE;
}

BOOL CloseClipboard() {
    OpenClipboardState& state = State();
    if (!state.lock.IsOpen())
        return FALSE;
    if (state.bChanged) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!state.text && !state.files) {
            OfferOnlyTheseFormats({});
            clipboard->clear();
        } else {
            QMimeData* pMime = MimeDataOf(state);
            OfferOnlyTheseFormats(state.files ? pMime->formats() : QStringList());
            clipboard->setMimeData(pMime);
        }
    }
    state.DropPlaced();
    state.lock.Close();
    return TRUE;
}
