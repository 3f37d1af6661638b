// What the preview shows for the files a draw can give: pictures fitted and
// turned, the cache's thumbnail before the picture, and the facts alone for
// every file whose picture cannot or must not be decoded.
#include "platform/desktop/PreviewContent.h"
#include "platform/desktop/ThumbnailCache.h"
#include "platform/system/text/FileUri.h"
#include "support/TempTree.h"
#include "support/TestApplication.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <array>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Twice as wide as high, so the height limits an 800 by 600 picture (133 by 100) and the width a
// 400 by 100 one (200 by 50).
const QSize kArea(200, 100);

// Encodes in memory, so a test knows the exact bytes and can cut or extend them before they reach
// a file. The check is an EXPECT because gtest's ASSERT macros need a function that returns void.
std::string Encoded(const QImage& image, const char* pszFormat) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, pszFormat));
    return bytes.toStdString();
}

// One flat colour survives scaling and turning, so a single pixel is enough to recognise the
// picture later.
QImage Filled(int nWidth, int nHeight, QColor colour) {
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A JPEG whose EXIF data says that it is shown turned a quarter to the right
// (orientation 6): its APP1 segment right after the start of the image.
std::string TurnedJpeg(const QImage& image) {
    std::string jpeg = Encoded(image, "JPEG");
    static const unsigned char kApp1[] = {0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,
                                          0,    'M',  'M',  0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,
                                          0x00, 0x01, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00,
                                          0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // A JPEG starts with a two-byte marker, hence offset 2. The length is given by sizeof because
    // the segment contains zero bytes, at which a C string would end.
    jpeg.insert(2, reinterpret_cast<const char*>(kApp1), sizeof kApp1);
    return jpeg;
}

// The checksum that PNG puts after each chunk, worked out bit by bit: it starts with all ones and
// is inverted at the end.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // Each step shifts out the lowest bit. 0u - 1 is a mask of all ones that lets the
        // polynomial in, and 0u - 0 is a mask of zeros that leaves the shifted value alone.
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first: 13 becomes 00 00 00 0D.
std::string BigEndian(std::uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
            static_cast<char>(n)};
}

// The signature and a sound header of a PNG that claims nWidth by nHeight
// pixels, and no picture data: what it claims is all that may be read.
std::string PngHeader(std::uint32_t nWidth, std::uint32_t nHeight) {
    // The checksum covers the chunk's type and data but not its length, so both are joined here
    // first. The data is 4 + 4 + 5 = 13 bytes, the length written below. The explicit 5 keeps the
    // zero bytes in the string.
    const std::string chunk =
        "IHDR" + BigEndian(nWidth) + BigEndian(nHeight) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + chunk + BigEndian(Crc32(chunk));
}

// gtest builds a new fixture for each test, so each starts with an empty cache and an empty folder
// of files. Both trees exist before SetUp and outlive TearDown.
class PreviewContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApplication();
        LimitPictureDecoding();
        // Points the thumbnail cache at the empty tree, so that thumbnails in the user's own cache
        // cannot replace a test's picture.
        ASSERT_EQ(setenv("XDG_CACHE_HOME", m_cache.Root().c_str(), 1), 0);
    }
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

    CTempTree m_cache;
    CTempTree m_files;
};

TEST_F(PreviewContentTest, a_picture_is_fitted_to_the_area_and_turned_as_it_is_shown) {
    struct Case {
        const char* pszName;
        std::string bytes;
        QSize shown;
        QColor colour;
    };
    // Pictures larger than the area shrink in proportion: 100 by 400 becomes 25 by 100. Smaller
    // ones keep their size. For turned ones the size after turning counts: 800 by 400 is shown as
    // 400 by 800 and so fitted to 50 by 100, while 80 by 40 becomes 40 by 80 and already fits.
    const Case cases[] = {
        {"wide.jpg", Encoded(Filled(800, 600, Qt::blue), "JPEG"), QSize(133, 100), Qt::blue},
        {"tall.png", Encoded(Filled(100, 400, Qt::green), "PNG"), QSize(25, 100), Qt::green},
        {"small.png", Encoded(Filled(40, 30, Qt::red), "PNG"), QSize(40, 30), Qt::red},
        {"no-suffix", Encoded(Filled(40, 30, Qt::red), "PNG"), QSize(40, 30), Qt::red},
        // One pixel of the first colour of its palette, by hand: Qt writes no GIF.
        {"one.gif",
         std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00"
                     "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                     35),
         QSize(1, 1), Qt::red},
        {"wide.bmp", Encoded(Filled(400, 100, Qt::green), "BMP"), QSize(200, 50), Qt::green},
        {"small-turned.jpg", TurnedJpeg(Filled(80, 40, Qt::blue)), QSize(40, 80), Qt::blue},
        // Decoded smaller as stored, then turned: the area's box turns too.
        {"large-turned.jpg", TurnedJpeg(Filled(800, 400, Qt::blue)), QSize(50, 100), Qt::blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_files.File(c.pszName, c.bytes);
        const PreviewContent content = MakePreviewContent(m_files.Path(c.pszName), kArea);
        ASSERT_TRUE(content.bFile);
        EXPECT_EQ(content.picture.size(), c.shown);
        // A wrong size does not stop the test, so a null picture can get here, and it has no
        // centre pixel to read.
        if (!content.picture.isNull()) {
            const QColor centre = content.picture.pixelColor(content.picture.width() / 2,
                                                             content.picture.height() / 2);
            // JPEG does not keep colours exactly, so the hue may differ by a few degrees. The hues
            // used lie far apart: red 0, green 120, blue 240.
            EXPECT_LT(std::abs(centre.hue() - c.colour.hue()) % 360, 10)
                << centre.name().toStdString();
        }
        EXPECT_EQ(content.nSize, static_cast<std::int64_t>(c.bytes.size()));
    }
}

TEST_F(PreviewContentTest, files_without_a_picture_to_show_give_their_facts) {
    const std::string overSize = Encoded(Filled(10, 10, Qt::red), "PNG");
    struct Case {
        const char* pszName;
        std::string bytes;
    };
    // The names promise pictures but the bytes do not deliver them, except for the plain text
    // file. The huge header claims 100,010,000 pixels, and its checksum is right, so the claimed
    // size is what rules it out.
    const Case cases[] = {
        {"notes.txt", "velbrina\n"},
        {"broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x')},
        {"cut.jpg", Encoded(Filled(300, 200, Qt::blue), "JPEG").substr(0, 300)},
        // 10000 by 10001: just over the limit, and nothing behind the header.
        {"huge.png", PngHeader(10000, 10001)},
        {"empty.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_files.File(c.pszName, c.bytes);
        const auto start = std::chrono::steady_clock::now();
        const PreviewContent content = MakePreviewContent(m_files.Path(c.pszName), kArea);
        // A generous bound that still catches an attempt to work through the huge picture.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        ASSERT_TRUE(content.bFile);
        EXPECT_TRUE(content.picture.isNull());
        // Type and icon must be there even for the file of no bytes.
        EXPECT_FALSE(content.typeName.isEmpty());
        EXPECT_FALSE(content.iconName.isEmpty());
        EXPECT_EQ(content.nSize, static_cast<std::int64_t>(c.bytes.size()));
        struct stat st {};
        ASSERT_EQ(stat(m_files.Path(c.pszName).c_str(), &st), 0);
        EXPECT_EQ(content.nMTime, st.st_mtim.tv_sec);
    }

    // A sound picture in a file larger than the limit (sparse, so cheap) is
    // not decoded either.
    m_files.File("long.png", overSize);
    // truncate() lengthens the file with zeros after the end of the PNG, one byte past the limit.
    ASSERT_EQ(truncate(m_files.Path("long.png").c_str(), MOST_PREVIEW_FILE_BYTES + 1), 0);
    EXPECT_TRUE(MakePreviewContent(m_files.Path("long.png"), kArea).picture.isNull());
    // A file of exactly the limit is still decoded. The zeros after the picture do no harm, so the
    // one byte more was the only reason for the refusal above.
    ASSERT_EQ(truncate(m_files.Path("long.png").c_str(), MOST_PREVIEW_FILE_BYTES), 0);
    EXPECT_FALSE(MakePreviewContent(m_files.Path("long.png"), kArea).picture.isNull());
}

TEST_F(PreviewContentTest, what_is_no_file_shows_nothing) {
    m_files.Folder("folder");
    // Opening a FIFO for reading waits for a writer, and none comes here, so a preview that simply
    // opened the path would hang.
    ASSERT_EQ(mkfifo(m_files.Path("fifo").c_str(), 0600), 0);
    for (const char* pszName : {"missing.png", "folder", "fifo"}) {
        SCOPED_TRACE(pszName);
        EXPECT_FALSE(MakePreviewContent(m_files.Path(pszName), kArea).bFile);
    }
    EXPECT_FALSE(MakePreviewContent("", kArea).bFile);
}

TEST_F(PreviewContentTest, a_current_thumbnail_stands_for_the_picture_and_a_stale_one_does_not) {
    m_files.File("photo.jpg", Encoded(Filled(800, 600, Qt::blue), "JPEG"));
    const std::string strPath = m_files.Path("photo.jpg");
    struct stat st {};
    ASSERT_EQ(stat(strPath.c_str(), &st), 0);
    const std::string strUri = FileUriFromPath(strPath);
    const std::string strThumbnail = ThumbnailPath(strUri, "large");
    // Saving an image does not create folders, so the thumbnail's folder must exist first.
    m_cache.Folder("thumbnails/large");

    // The first round gives the thumbnail the photo's own modification time, so the red thumbnail
    // is shown. The second records a time one second earlier, which makes it stale, and the blue
    // photo is decoded instead.
    for (const auto& [nMTime, colour] :
         {std::pair{static_cast<std::int64_t>(st.st_mtim.tv_sec), QColor(Qt::red)},
          {static_cast<std::int64_t>(st.st_mtim.tv_sec) - 1, QColor(Qt::blue)}}) {
        // 256 by 192 has the same proportions as the 800 by 600 photo. Both are fitted to 133 by
        // 100, so only the colour tells which one was used.
        QImage thumbnail = Filled(256, 192, Qt::red);
        thumbnail.setText(QStringLiteral("Thumb::URI"), QString::fromStdString(strUri));
        thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(nMTime));
        ASSERT_TRUE(thumbnail.save(QString::fromStdString(strThumbnail), "PNG"));
        const PreviewContent content = MakePreviewContent(strPath, kArea);
        ASSERT_EQ(content.picture.size(), QSize(133, 100));
        // Dividing by ten leaves room for small colour changes: hues 240 to 249 all give 24, and
        // red gives 0.
        EXPECT_EQ(content.picture.pixelColor(66, 50).hue() / 10, colour.hue() / 10);
    }
}

} // namespace
