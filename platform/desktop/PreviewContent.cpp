#include "platform/desktop/PreviewContent.h"

#include "platform/desktop/ThumbnailCache.h"
#include "platform/system/base/SystemCall.h"
#include "platform/system/text/FileUri.h"
#include "platform/window/DisplayText.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMimeType>
#include <algorithm>
#include <sys/stat.h>

namespace {

// How much of a file its type is guessed from, as file managers do.
constexpr std::size_t kTypeSniffBytes = 4096;

// Room for the largest picture that is decoded, four bytes a pixel, in MB.
constexpr int kDecodeLimitMegabytes = static_cast<int>(MOST_PREVIEW_PIXELS * 4 / 1'000'000);

// The size within area that keeps size's shape, never larger than size.
QSize Fitted(QSize size, QSize area) {
    if (size.width() <= area.width() && size.height() <= area.height())
        return size;
    return size.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage FittedImage(const QImage& image, QSize area) {
    const QSize fitted = Fitted(image.size(), area);
    if (fitted == image.size())
        return image;
    return image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage DecodedPicture(const std::string& strPath, QSize area) {
    QImageReader reader(DisplayText(strPath));
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty() ||
        static_cast<std::int64_t>(stored.width()) * stored.height() > MOST_PREVIEW_PIXELS)
        return QImage();
    // The size is asked for as stored; a quarter turn shows it the other way.
    const bool bTurned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    const QSize box = bTurned ? area.transposed() : area;
    reader.setScaledSize(Fitted(stored, box));
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    // A reader that ignores the scaled size hands the picture over whole.
    return FittedImage(image, area);
}

// The last part of a path.
std::string NameOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

} // namespace

void LimitPictureDecoding() {
    QImageReader::setAllocationLimit(kDecodeLimitMegabytes);
}

PreviewContent MakePreviewContent(const std::string& strPath, QSize area) {
    PreviewContent content;
    struct stat st {};
    if (strPath.empty() || stat(strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return content;
    content.bFile = true;
    content.nSize = st.st_size;
    content.nMTime = st.st_mtim.tv_sec;

    // Never blocks: the file may have become a FIFO since the stat.
    QByteArray head(kTypeSniffBytes, Qt::Uninitialized);
    const ssize_t nRead = ReadFileHead(strPath.c_str(), head.data(), kTypeSniffBytes);
    head.resize(nRead > 0 ? nRead : 0);
    const QMimeType type =
        QMimeDatabase().mimeTypeForFileNameAndData(DisplayText(NameOf(strPath)), head);
    content.typeName = type.comment();
    content.iconName = type.iconName();
    content.genericIconName = type.genericIconName();

    const QImage thumbnail = CachedThumbnail(FileUriFromPath(strPath), content.nMTime,
                                             std::max(area.width(), area.height()));
    if (!thumbnail.isNull())
        content.picture = FittedImage(thumbnail, area);
    else if (content.nSize <= MOST_PREVIEW_FILE_BYTES)
        content.picture = DecodedPicture(strPath, area);
    return content;
}
