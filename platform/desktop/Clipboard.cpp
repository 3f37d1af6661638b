#include "platform/desktop/Clipboard.h"

#include "platform/desktop/ClipboardTargets.h"
#include "platform/system/files/ClipboardLock.h"
#include "platform/system/text/AsciiCase.h"
#include "platform/system/text/FileUri.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;
constexpr DWORD kDropEffectMove = 2;

std::vector<std::string>& RegisteredNames() {
    static std::vector<std::string> names;
    return names;
}

const std::string* RegisteredName(UINT uFormat) {
    if (uFormat < kFirstRegisteredFormat)
        return nullptr;
    std::size_t nIndex = uFormat - kFirstRegisteredFormat;
    return nIndex < RegisteredNames().size() ? &RegisteredNames()[nIndex] : nullptr;
}

DWORD ReadDword(const std::string& bytes, std::size_t nOffset) {
    DWORD dw = 0;
    for (int i = 3; i >= 0; --i)
        dw = (dw << 8) | static_cast<unsigned char>(bytes[nOffset + i]);
    return dw;
}

// The file URIs of a DROPFILES block of narrow paths; false for any other block.
bool UrisOfFileList(const std::string& block, std::vector<std::string>& uris) {
    if (block.size() < DROPFILES_SIZE || ReadDword(block, 16) != 0)
        return false;
    std::size_t nPos = ReadDword(block, 0);
    if (nPos < DROPFILES_SIZE)
        return false;
    while (nPos < block.size()) {
        std::size_t nZero = block.find('\0', nPos);
        if (nZero == std::string::npos)
            return false;
        if (nZero == nPos)
            return true; // the empty entry that ends the list
        std::string strUri = FileUriFromPath(block.substr(nPos, nZero - nPos));
        if (strUri.empty())
            return false;
        uris.push_back(std::move(strUri));
        nPos = nZero + 1;
    }
    return false;
}

// What lies between an open and a close.
struct OpenClipboardState {
    CClipboardLock lock;
    bool bChanged = false;
    std::map<UINT, std::string> blocks;
    std::vector<std::string> fileUris; // those of the CF_HDROP block

    void DropBlocks() {
        blocks.clear();
        fileUris.clear();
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
    bool bCut = false;
    for (const auto& [uFormat, bytes] : state.blocks) {
        QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (uFormat == CF_TEXT) {
            // The bytes as they are (a path need not be valid UTF-8); Qt offers
            // them under text/plain and the X11 string targets alike.
            mime->setData(QStringLiteral("text/plain"), data);
        } else if (uFormat == CF_HDROP) {
            mime->setData(QStringLiteral("CF_HDROP"), data);
        } else {
            const std::string& strName = *RegisteredName(uFormat);
            mime->setData(QString::fromStdString(strName), data);
            if (SameIgnoringAsciiCase(strName, CFSTR_PREFERREDDROPEFFECT) && bytes.size() >= 4)
                bCut = (ReadDword(bytes, 0) & kDropEffectMove) != 0;
        }
    }
    if (state.blocks.count(CF_HDROP)) {
        QByteArray uriList, gnome(bCut ? "cut" : "copy");
        for (const std::string& strUri : state.fileUris) {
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

UINT RegisterClipboardFormatA(const char* pszFormat) {
    if (!pszFormat || !*pszFormat)
        return 0;
    std::vector<std::string>& names = RegisteredNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameIgnoringAsciiCase(names[i], pszFormat))
            return kFirstRegisteredFormat + static_cast<UINT>(i);
    names.emplace_back(pszFormat);
    return kFirstRegisteredFormat + static_cast<UINT>(names.size() - 1);
}

BOOL OpenClipboard(HWND) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FALSE;
    OpenClipboardState& state = State();
    if (!state.lock.TryAcquire())
        return FALSE;
    state.bChanged = false;
    state.DropBlocks();
    return TRUE;
}

BOOL EmptyClipboard() {
    OpenClipboardState& state = State();
    if (!state.lock.IsOpen())
        return FALSE;
    state.bChanged = true;
    state.DropBlocks();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT uFormat, HGLOBAL hMem) {
    OpenClipboardState& state = State();
    if (!state.lock.IsOpen() ||
        (uFormat != CF_TEXT && uFormat != CF_HDROP && !RegisteredName(uFormat)))
        return nullptr;
    const auto* pBytes = static_cast<const char*>(GlobalLock(hMem));
    if (!pBytes)
        return nullptr;
    std::string bytes(pBytes, GlobalSize(hMem));
    GlobalUnlock(hMem);

    if (uFormat == CF_TEXT) {
        std::size_t nZero = bytes.find('\0');
        if (nZero == std::string::npos)
            return nullptr;
        bytes.resize(nZero);
    } else if (uFormat == CF_HDROP) {
        std::vector<std::string> uris;
        if (!UrisOfFileList(bytes, uris))
            return nullptr;
        state.fileUris = std::move(uris);
    }
    state.blocks[uFormat] = std::move(bytes);
    state.bChanged = true;
    // The clipboard owns the block now; it keeps the bytes, not the block.
    GlobalFree(hMem);
    return hMem;
}

BOOL CloseClipboard() {
    OpenClipboardState& state = State();
    if (!state.lock.IsOpen())
        return FALSE;
    if (state.bChanged) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (state.blocks.empty()) {
            OfferOnlyTheseFormats({});
            clipboard->clear();
        } else {
            QMimeData* pMime = MimeDataOf(state);
            OfferOnlyTheseFormats(state.blocks.count(CF_HDROP) != 0 ? pMime->formats()
                                                                    : QStringList());
            clipboard->setMimeData(pMime);
        }
    }
    state.DropBlocks();
    state.lock.Close();
    return TRUE;
}
