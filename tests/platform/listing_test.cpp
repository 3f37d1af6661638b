#include "platform/system/listing/FileAttributes.h"
#include "platform/system/listing/Listing.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Whether the listing gave the entry at strPath its identity: a folder its
// own inode number, a link (whose target is what counts) or a file none. A
// folder that something is mounted on shows the number of the folder below
// the mount (on the listed folder's device): it is not checked.
bool HasItsIdentity(const ListingEntry& entry, const std::string& strFolder,
                    const std::string& strPath) {
    struct stat folder {};
    struct stat status {};
    if (::stat(strFolder.empty() ? "/" : strFolder.c_str(), &folder) != 0 ||
        ::lstat(strPath.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return entry.nInode == 0;
    return status.st_dev != folder.st_dev || entry.nInode == status.st_ino;
}

// Every entry of one listing, name to whether it is a folder, each with the
// identity it must have; empty when it cannot be opened. With pQueue, the
// listing of the queue's next folder.
std::map<std::string, bool> ListAll(const std::string& strFolder, bool* pbOpened = nullptr,
                                    CListingQueue* pQueue = nullptr) {
    std::map<std::string, bool> entries;
    ListingEntry entry;
    CFolderListing* pListing = pQueue ? OpenListingInQueue(pQueue, strFolder.c_str(), &entry)
                                      : OpenListing(strFolder.c_str(), &entry);
    if (pbOpened)
        *pbOpened = pListing != nullptr;
    if (!pListing)
        return entries;
    do {
        EXPECT_TRUE(entries.emplace(entry.pszName, entry.bFolder).second)
            << "listed twice: " << entry.pszName;
        EXPECT_TRUE(HasItsIdentity(entry, strFolder, strFolder + "/" + entry.pszName))
            << entry.pszName << ": " << entry.nInode;
    } while (NextListingEntry(pListing, &entry));
    CloseListing(pListing);
    return entries;
}

bool Opens(const std::string& strFolder, CListingQueue* pQueue = nullptr) {
    bool bOpened = false;
    ListAll(strFolder, &bOpened, pQueue);
    return bOpened;
}

constexpr bool DIR = true;
constexpr bool FILE = false;

// Only folders and files come out: what can be neither entered nor drawn (a
// FIFO, which blocks whoever opens it, a socket, a device, a link that dangles
// or names one of them) is passed over.
TEST(listing_test, yields_folders_and_files_with_links_to_them_as_what_they_name) {
    CTempTree tree;
    tree.Files({"top/plain.txt", "top/.hidden", "top/sub/deep.txt", "elsewhere/x"});
    tree.Link("top/to_folder", "sub");
    tree.Link("top/to_outside", tree.Path("elsewhere"));
    tree.Link("top/to_file", "plain.txt");
    tree.Link("top/dangling", "no such thing");
    ASSERT_EQ(::mkfifo(tree.Path("top/fifo").c_str(), 0644), 0);
    tree.Link("top/to_fifo", "fifo");
    tree.Link("top/to_device", "/dev/null");
    const int nSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(nSocket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string strSocket = tree.Path("top/socket");
    ASSERT_LT(strSocket.size(), sizeof address.sun_path);
    strSocket.copy(address.sun_path, strSocket.size());
    ASSERT_EQ(::bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(nSocket);
    // 255 bytes, the longest a name can be, and bytes that are no UTF-8.
    std::string longName(255, 'n');
    std::string rawName = "\xff\xfe\x80 raw";
    tree.File("top/" + longName);
    tree.File("top/" + rawName);

    std::map<std::string, bool> expected = {
        {".", DIR},       {"..", DIR},        {"plain.txt", FILE}, {".hidden", FILE},
        {"sub", DIR},     {"to_folder", DIR}, {"to_outside", DIR}, {"to_file", FILE},
        {longName, FILE}, {rawName, FILE},
    };
    EXPECT_EQ(ListAll(tree.Path("top")), expected);
    CListingQueue queue({tree.Path("top")});
    EXPECT_EQ(ListAll(tree.Path("top"), nullptr, &queue), expected) << "in a walk's queue";
}

TEST(listing_test, a_folder_is_listed_by_its_path) {
    CTempTree tree;
    tree.File("top/only");
    std::map<std::string, bool> expected = {{".", DIR}, {"..", DIR}, {"only", FILE}};
    EXPECT_EQ(ListAll(tree.Path("top")), expected);
    // A folder text that ends in the separator gives a doubled one.
    EXPECT_EQ(ListAll(tree.Path("top/")), expected);
    EXPECT_TRUE(ListAll("/").count("tmp")) << "\"/\" lists the root folder";
    EXPECT_TRUE(ListAll("").count("tmp")) << "so does the empty path, joined to a separator";

    struct Row {
        const char* pszWhy;
        std::string strFolder;
    } rows[] = {
        {"missing folder", tree.Path("absent")},
        {"a file, not a folder", tree.Path("top/only")},
    };
    for (const Row& row : rows)
        EXPECT_FALSE(Opens(row.strFolder)) << row.pszWhy;
}

TEST(listing_test, folder_without_permission_cannot_be_listed) {
    CTempTree tree;
    tree.File("locked/inside");
    tree.Lock("locked");
    tree.OpenToAll();
    CWithoutPrivileges unprivileged;
    EXPECT_FALSE(Opens(tree.Path("locked")));
}

TEST(listing_test, a_queue_lists_each_folder_once_under_any_path) {
    CTempTree tree;
    tree.File("real/f");
    tree.Link("alias", "real");
    tree.Link("real/loop", "..");
    {
        CListingQueue queue({tree.Path("real")});
        EXPECT_TRUE(Opens(tree.Path("real"), &queue));
        EXPECT_FALSE(Opens(tree.Path("alias"), &queue)) << "same folder through a link";
        EXPECT_FALSE(Opens(tree.Path("real/../real"), &queue));
        EXPECT_TRUE(Opens(tree.Path("real/loop"), &queue)) << "the root, first time";
        EXPECT_FALSE(Opens(tree.Path("real/loop/real/loop"), &queue));
        CListingQueue other({tree.Path("alias")});
        EXPECT_TRUE(Opens(tree.Path("alias"), &other)) << "another queue starts empty";
        EXPECT_FALSE(Opens(tree.Path("alias"), &queue)) << "the first one still knows it";
        EXPECT_TRUE(Opens(tree.Path("alias"))) << "a listing outside a queue";
    }
    EXPECT_TRUE(Opens(tree.Path("real")));
    EXPECT_TRUE(Opens(tree.Path("alias"))) << "nothing is recorded outside a queue";
}

TEST(listing_test, a_queue_remembers_every_folder_of_a_large_walk) {
    // Enough folders for the scope's record to grow several times over; each is
    // then reached again through a link to their common parent.
    CTempTree tree;
    constexpr int nFolders = 5000;
    for (int i = 0; i < nFolders; ++i)
        tree.Folder("all/" + std::to_string(i));
    tree.Link("again", "all");
    CListingQueue queue({tree.Path("all/0")});
    int nFirst = 0;
    int nAgain = 0;
    for (int i = 0; i < nFolders; ++i)
        nFirst += Opens(tree.Path("all/" + std::to_string(i)), &queue);
    for (int i = 0; i < nFolders; ++i)
        nAgain += Opens(tree.Path("again/" + std::to_string(i)), &queue);
    EXPECT_EQ(nFirst, nFolders);
    EXPECT_EQ(nAgain, 0) << "folders listed again under another path";
}

TEST(file_attributes_test, tells_folders_and_files_from_everything_else) {
    CTempTree tree;
    tree.Files({"folder/file", "folder/kept", "folder/only_owner_writes"});
    // Only the owner's own bit makes a file read-only, whoever runs the test.
    ::chmod(tree.Path("folder/kept").c_str(), 0466);
    ::chmod(tree.Path("folder/only_owner_writes").c_str(), 0644);
    tree.Link("folder_link", "folder");
    tree.Link("file_link", "folder/file");
    tree.Link("dangling", "gone");
    ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0644), 0);
    struct Row {
        std::string strPath;
        DWORD dwExpected;
        bool bFile;
    } rows[] = {
        {tree.Path("folder"), FILE_ATTRIBUTE_DIRECTORY, false},
        {tree.Path("folder/"), FILE_ATTRIBUTE_DIRECTORY, false},
        {tree.Path("folder_link"), FILE_ATTRIBUTE_DIRECTORY, false},
        {tree.Path("folder/file"), FILE_ATTRIBUTE_NORMAL, true},
        {tree.Path("file_link"), FILE_ATTRIBUTE_NORMAL, true},
        {tree.Path("folder/kept"), FILE_ATTRIBUTE_READONLY, true},
        {tree.Path("folder/only_owner_writes"), FILE_ATTRIBUTE_NORMAL, true},
        {tree.Path("pipe"), FILE_ATTRIBUTE_NORMAL, false},
        {tree.Path("dangling"), INVALID_FILE_ATTRIBUTES, false},
        {tree.Path("absent"), INVALID_FILE_ATTRIBUTES, false},
        {tree.Path("folder/file/below"), INVALID_FILE_ATTRIBUTES, false},
        {"", INVALID_FILE_ATTRIBUTES, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetFileAttributesA(row.strPath.c_str()), row.dwExpected) << row.strPath;
        EXPECT_EQ(IsFile(row.strPath.c_str()), row.bFile) << row.strPath;
    }
}

// The file exists, but looking it up needs search permission on its folder, so the answer is the
// same as for an absent one.
TEST(file_attributes_test, file_in_a_locked_folder_cannot_be_read) {
    CTempTree tree;
    tree.File("locked/inside");
    tree.Lock("locked");
    tree.OpenToAll();
    CWithoutPrivileges unprivileged;
    EXPECT_EQ(GetFileAttributesA(tree.Path("locked/inside").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
