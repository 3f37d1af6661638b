// The thumbnail cache as other programs leave it: current thumbnails, stale
// ones, and files that no thumbnailer would write, planted in a cache folder
// of the test's own.
#include "platform/desktop/ThumbnailCache.h"
#include "platform/system/text/FileUri.h"
#include "support/TempTree.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The modification time that every lookup passes for the picture. No picture is planted under
// m_files, so this argument, not a file's own time, decides what counts as current.
constexpr std::int64_t kMTime = 1700000000;

// Points XDG_CACHE_HOME at a temporary tree, where Plant writes thumbnails at the path
// ThumbnailPath gives and Found asks CachedThumbnail for one. Each planted image has a single
// colour, so the colour that comes back tells which file was taken, and an invalid colour tells
// that none was. The variable must be set before any path is asked for, since Place cuts the root
// of m_cache off that path.
class ThumbnailCacheTest : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_EQ(setenv("XDG_CACHE_HOME", m_cache.Root().c_str(), 1), 0);
        m_strUri = FileUriFromPath(m_files.Path("pictures/a b.jpg"));
    }
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

    // A thumbnail's PNG: side by side pixels of one colour, with the text
    // chunks given (an empty value leaves its chunk out).
    static std::string Png(QColor colour, int nSide, const std::string& strUri,
                           const std::string& strMTime) {
        // The width is the longer side: 128 gives 128 x 96, and 300 gives 300 x 225.
        QImage image(nSide, nSide * 3 / 4, QImage::Format_RGB32);
        image.fill(colour);
        if (!strUri.empty())
            image.setText(QStringLiteral("Thumb::URI"), QString::fromStdString(strUri));
        if (!strMTime.empty())
            image.setText(QStringLiteral("Thumb::MTime"), QString::fromStdString(strMTime));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "PNG"));
        return bytes.toStdString();
    }
    std::string Current(QColor colour, int nSide = 128) const {
        return Png(colour, nSide, m_strUri, std::to_string(kMTime));
    }

    // Where the thumbnail of the size folder goes, its folder made.
    std::string Place(const char* pszSize) const {
        const std::string strPath = ThumbnailPath(m_strUri, pszSize);
        // CTempTree takes paths relative to its root, so the root, its slash and the file name are
        // cut off. With a root of /tmp/t, /tmp/t/thumbnails/normal/x.png leaves thumbnails/normal.
        m_cache.Folder(strPath.substr(m_cache.Root().size() + 1,
                                      strPath.rfind('/') - m_cache.Root().size() - 1));
        return strPath;
    }
    void Plant(const char* pszSize, const std::string& bytes) const {
        m_cache.File(Place(pszSize).substr(m_cache.Root().size() + 1), bytes);
    }

    // The colour of the thumbnail found, or none.
    QColor Found(int nSide = 128) const {
        const QImage image = CachedThumbnail(m_strUri, kMTime, nSide);
        // One pixel is enough, as the image is filled evenly. An invalid QColor equals no real
        // colour, black included, so a miss cannot pass for a hit.
        return image.isNull() ? QColor() : image.pixelColor(0, 0);
    }

    CTempTree m_cache;
    CTempTree m_files;
    std::string m_strUri;
};

// The digest is a literal because the other tests plant and look up through the same function, and
// would not notice if both moved to a wrong name.
TEST_F(ThumbnailCacheTest, the_path_is_the_md5_of_the_uri_in_its_size_folder) {
    // MD5("file:///tmp/x.png"), as every thumbnailer names it.
    EXPECT_EQ(ThumbnailPath("file:///tmp/x.png", "large"),
              m_cache.Root() + "/thumbnails/large/13b1016624e60d34750262bd1f46f41e.png");
}

TEST_F(ThumbnailCacheTest, only_a_thumbnail_that_names_the_file_as_it_is_now_is_used) {
    struct Case {
        const char* pszWhat;
        // Takes the fixture because the URI is known only after SetUp. The fixture's members are
        // public for this: a test's derived class may not reach protected ones through a reference
        // to the base.
        std::function<std::string(const ThumbnailCacheTest&)> bytes;
        bool bUsed;
    };
    // The time must match as text: a number parser that skips blanks and accepts a sign would read
    // " 1700000000" and "+1700000000" as the right time.
    const Case cases[] = {
        {"current", [](const auto& t) { return t.Current(Qt::red); }, true},
        {"another file's",
         [](const auto& t) { return Png(Qt::red, 128, t.m_strUri + "x", std::to_string(kMTime)); },
         false},
        {"stale", [](const auto& t) { return Png(Qt::red, 128, t.m_strUri, "1600000000"); }, false},
        {"without its URI", [](const auto&) { return Png(Qt::red, 128, "", "1700000000"); }, false},
        {"without its time", [](const auto& t) { return Png(Qt::red, 128, t.m_strUri, ""); },
         false},
        {"with a fraction of a second",
         [](const auto& t) { return Png(Qt::red, 128, t.m_strUri, "1700000000.5"); }, false},
        {"with a sign", [](const auto& t) { return Png(Qt::red, 128, t.m_strUri, "+1700000000"); },
         false},
        {"with a blank", [](const auto& t) { return Png(Qt::red, 128, t.m_strUri, " 1700000000"); },
         false},
        {"cut in the middle",
         [](const auto& t) {
             const std::string whole = t.Current(Qt::red);
             return whole.substr(0, whole.size() / 2);
         },
         false},
        {"without its end chunk",
         [](const auto& t) {
             const std::string whole = t.Current(Qt::red);
             // The last 12 bytes are the IEND chunk: length, type and checksum, 4 bytes each. The
             // pixels before it are complete, so a lenient decoder could still show them.
             return whole.substr(0, whole.size() - 12);
         },
         false},
        {"larger than its folder's size", [](const auto& t) { return t.Current(Qt::red, 300); },
         false},
        {"no PNG", [](const auto&) { return std::string("Thumb::URI file:///\n"); }, false},
        {"empty", [](const auto&) { return std::string(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Only the normal folder is filled, so a refused thumbnail has no other size to fall back
        // on.
        Plant("normal", c.bytes(*this));
        EXPECT_EQ(Found(), c.bUsed ? QColor(Qt::red) : QColor());
    }
}

TEST_F(ThumbnailCacheTest, a_link_or_a_fifo_in_the_cache_is_never_opened) {
    CTempTree elsewhere;
    elsewhere.File("real.png", Current(Qt::red));
    // Place makes the folder but not the file, which leaves the name free for the link; symlink
    // fails on an existing name.
    ASSERT_EQ(symlink(elsewhere.Path("real.png").c_str(), Place("normal").c_str()), 0);
    EXPECT_EQ(Found(), QColor()) << "a link to a current thumbnail";

    // A FIFO that no one writes would hold an open for ever.
    ASSERT_EQ(mkfifo(Place("large").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Found(200), QColor());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // A huge file, sparse: not read whole.
    const std::string strHuge = Place("x-large");
    Plant("x-large", Current(Qt::red, 512));
    // Growing the file to 4 GiB keeps the valid PNG at its start, so its length is what speaks
    // against it. The LL matters: shifting a 32-bit int by 32 is undefined.
    ASSERT_EQ(truncate(strHuge.c_str(), 1LL << 32), 0);
    // The FIFO and the link are still in the smaller folders, so this holds only if all three are
    // refused.
    EXPECT_EQ(Found(500), QColor());
}

TEST_F(ThumbnailCacheTest, the_smallest_size_that_fills_the_area_is_taken_first) {
    Plant("normal", Current(Qt::red, 128));
    Plant("large", Current(Qt::green, 256));
    Plant("x-large", Current(Qt::blue, 512));
    EXPECT_EQ(Found(100), QColor(Qt::red));
    // The bound is inclusive: 128 fills an area of 128, while 200 needs the 256 of large.
    EXPECT_EQ(Found(128), QColor(Qt::red));
    EXPECT_EQ(Found(200), QColor(Qt::green));
    EXPECT_EQ(Found(400), QColor(Qt::blue));
    EXPECT_EQ(Found(3000), QColor(Qt::blue)) << "none fills it: the largest";

    // One that is not current gives way to the next size, then to smaller ones.
    Plant("large", Png(Qt::green, 256, m_strUri, "1"));
    EXPECT_EQ(Found(200), QColor(Qt::blue));
    Plant("x-large", Png(Qt::blue, 512, m_strUri, "1"));
    // With both larger ones stale, the 128 thumbnail is taken although it does not fill 200.
    EXPECT_EQ(Found(200), QColor(Qt::red));
}

} // namespace
