#include "platform/desktop/ThumbnailCache.h"

#include "platform/system/files/BaseFolders.h"
#include "platform/system/files/WholeFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QImageReader>
#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

struct SizeFolder {
    const char* pszName;
    // The longer side of the thumbnails it holds.
    int nSide;
};

// Smallest first.
constexpr SizeFolder kSizes[] = {
    {"normal", 128},
    {"large", 256},
    {"x-large", 512},
    {"xx-large", 1024},
};

// A thumbnail of the largest size, as a PNG, fits in a few megabytes even
// uncompressed; a file beyond this is no thumbnail, and is not read on.
constexpr std::size_t kMostThumbnailBytes = 16u << 20;

// Whether the text is the decimal number nValue, and nothing else: no sign,
// no blanks, no fraction.
bool IsDecimalOf(const QString& text, std::int64_t nValue) {
    const QByteArray digits = text.toLatin1();
    if (digits.isEmpty() || digits.front() < '0' || digits.front() > '9')
        return false;
    std::int64_t nRead = 0;
    const auto [pEnd, error] =
        std::from_chars(digits.constData(), digits.constData() + digits.size(), nRead);
    return error == std::errc() && pEnd == digits.constData() + digits.size() && nRead == nValue;
}

QImage ReadThumbnail(const std::string& strPath, const std::string& strUri, std::int64_t nMTime,
                     int nSide) {
    std::string bytes;
    if (ReadFileStart(strPath.c_str(), kMostThumbnailBytes + 1, bytes) != FileRead::Read ||
        bytes.size() > kMostThumbnailBytes)
        return QImage();
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    // A header that claims more than its folder's size is no thumbnail of it.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > nSide || size.height() > nSide)
        return QImage();
    QImage image = reader.read();
    // The text chunks may come after the picture's data as well as before it.
    if (image.isNull() || image.text(QStringLiteral("Thumb::URI")).toUtf8() != strUri.c_str() ||
        !IsDecimalOf(image.text(QStringLiteral("Thumb::MTime")), nMTime))
        return QImage();
    return image;
}

} // namespace

std::string ThumbnailPath(const std::string& strUri, const char* pszSize) {
    const std::string strCache = BaseFolderPath(BaseFolder::Cache);
    if (strCache.empty())
        return std::string();
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(strUri), QCryptographicHash::Md5)
            .toHex();
    return strCache + "/thumbnails/" + pszSize + "/" + hash.toStdString() + ".png";
}

QImage CachedThumbnail(const std::string& strUri, std::int64_t nMTime, int nSide) {
    // Those large enough, smallest first, then the smaller ones, largest first.
    const auto pFirstLarge =
        std::find_if(std::begin(kSizes), std::end(kSizes),
                     [nSide](const SizeFolder& f) { return f.nSide >= nSide; });
    std::vector<SizeFolder> order(pFirstLarge, std::end(kSizes));
    order.insert(order.end(), std::make_reverse_iterator(pFirstLarge),
                 std::make_reverse_iterator(std::begin(kSizes)));
    for (const SizeFolder& folder : order) {
        const std::string strPath = ThumbnailPath(strUri, folder.pszName);
        if (strPath.empty())
            return QImage();
        QImage image = ReadThumbnail(strPath, strUri, nMTime, folder.nSide);
        if (!image.isNull())
            return image;
    }
    return QImage();
}
