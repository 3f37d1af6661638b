// Listing folders with getdents64 into a buffer kept for the next folder (the
// listing's OpenListingInQueue and NextListingEntry) against opendir and readdir, both
// recording every folder by device and inode as a walk does. The tree is made
// once per run: 2,551 folders in three levels, 20 files in each, warm cache.

#include "platform/system/listing/DotNames.h"
#include "platform/system/listing/FolderRecord.h"
#include "platform/system/listing/Listing.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Owns the temporary tree that both benchmarks walk: the constructor makes it on disk, and the
// destructor removes it with everything in it.
class CBenchTree {
  public:
    CBenchTree() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velbrina-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in the string's own buffer, so m_root can take the name
        // only after this call.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        // Only the third level gets files: 50 x 50 folders of 20 make 50,000 files, and the 50
        // parents and the root bring 2,500 folders to 2,551.
        for (int a = 0; a < 50; ++a)
            for (int b = 0; b < 50; ++b)
                Fill(m_root + "/" + std::to_string(a) + "/" + std::to_string(b));
    }
    ~CBenchTree() {
        // With an error code remove_all reports a failed removal there instead of throwing a
        // filesystem_error out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    const std::string& Root() const { return m_root; }

  private:
    static void Fill(const std::string& folder) {
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 20; ++i) {
            std::string name = folder + "/07 nocturne in blue " + std::to_string(i) + ".mp3";
            int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
    std::string m_root;
};

// The tree is built at the first call and removed at program exit, so a second benchmark in the
// same run finds it ready.
const CBenchTree& Tree() {
    static CBenchTree tree;
    return tree;
}

// Breadth first, as the walk goes; the number of entries seen.
std::size_t WalkWithListing(const std::string& root) {
    CListingQueue listings({root});
    std::vector<std::string> queue{root};
    std::size_t nEntries = 0;
    // Walks by index because push_back below may reallocate the queue, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        ListingEntry entry;
        CFolderListing* pListing = OpenListingInQueue(&listings, queue[i].c_str(), &entry);
        if (!pListing)
            continue;
        // Opening has already filled in the first entry, so the body runs before NextListingEntry
        // is asked for another.
        do {
            ++nEntries;
            if (entry.bFolder && !IsDotOrDotDot(entry.pszName)) {
                queue.push_back(queue[i] + "/" + entry.pszName);
                // Goes with the push_back above, so that both queues take the same folders in the
                // same order; i is the parent's place in the queue.
                listings.Queue(i, entry, std::strlen(entry.pszName));
            }
        } while (NextListingEntry(pListing, &entry));
        CloseListing(pListing);
    }
    return nEntries;
}

std::size_t WalkWithReaddir(const std::string& root) {
    CFolderRecord record;
    std::vector<std::string> queue{root};
    std::size_t nEntries = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        DIR* pFolder = ::opendir(queue[i].c_str());
        if (!pFolder)
            continue;
        struct stat status {};
        // The open descriptor gives the identity of the very folder about to be read; when Add
        // returns false the folder is closed unread.
        if (::fstat(::dirfd(pFolder), &status) != 0 || !record.Add(status.st_dev, status.st_ino)) {
            ::closedir(pFolder);
            continue;
        }
        while (const dirent* pEntry = ::readdir(pFolder)) {
            // Dot entries count too: 50,000 files, 2,550 subfolders and 2 x 2,551 dot names make
            // 57,652.
            ++nEntries;
            if (pEntry->d_type == DT_DIR && !IsDotOrDotDot(pEntry->d_name))
                queue.push_back(queue[i] + "/" + pEntry->d_name);
        }
        ::closedir(pFolder);
    }
    return nEntries;
}

void BM_Listing_Getdents64(benchmark::State& state) {
    // Fetched before the timed loop, so that building the tree is not measured.
    const std::string& root = Tree().Root();
    std::size_t nEntries = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(nEntries = WalkWithListing(root));
    // The tree stays unchanged between iterations, so the last walk's count stands for each of
    // them.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nEntries));
}

void BM_Listing_Readdir(benchmark::State& state) {
    const std::string& root = Tree().Root();
    std::size_t nEntries = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(nEntries = WalkWithReaddir(root));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nEntries));
}

} // namespace

BENCHMARK(BM_Listing_Getdents64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Listing_Readdir)->Unit(benchmark::kMillisecond);
