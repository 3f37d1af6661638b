#include "platform/window/DropData.h"

#include <QList>

namespace {

// The path of a local file URL ("file:///p", "file://localhost/p" or
// "file:/p"), still percent-encoded; empty for anything else.
QByteArray EncodedLocalPath(const QByteArray& uri) {
    if (!uri.toLower().startsWith("file:"))
        return {};
    QByteArray rest = uri.mid(5);
    if (rest.startsWith("//")) {
        const qsizetype nPathStart = rest.indexOf('/', 2);
        if (nPathStart < 0)
            return {};
        const QByteArray host = rest.mid(2, nPathStart - 2).toLower();
        if (!host.isEmpty() && host != "localhost")
            return {};
        rest = rest.mid(nPathStart);
    }
    return rest.startsWith('/') ? rest : QByteArray();
}

} // namespace

std::vector<std::string> LocalFilesFromUriList(const QByteArray& uriList) {
    std::vector<std::string> files;
    for (QByteArray line : uriList.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QByteArray path = QByteArray::fromPercentEncoding(EncodedLocalPath(line));
        // "%00" would put a NUL inside the path, which no file name holds and
        // which every call on the path would cut short: such a URL names no file.
        if (!path.isEmpty() && !path.contains('\0'))
            files.push_back(path.toStdString());
    }
    return files;
}

UINT DragQueryFileA(HDROP hDrop, UINT iFile, std::string* pstrFile) {
    if (hDrop == nullptr)
        return 0;
    if (iFile == DRAGQUERY_COUNT)
        return static_cast<UINT>(hDrop->files.size());
    if (iFile >= hDrop->files.size())
        return 0;
    const std::string& strFile = hDrop->files[iFile];
    if (pstrFile != nullptr)
        *pstrFile = strFile;
    return static_cast<UINT>(strFile.size());
}
