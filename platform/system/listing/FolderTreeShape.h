#pragma once
// Whether the folders below a walk's root form a plain tree, which lets the
// walk know every folder it reaches through folder entries alone without
// reading its status: then a folder entry's inode number is the folder's, its
// device is the root's, and no folder can be reached twice that way (only
// through a symbolic link).

// Whether the folder open as nFolder lies on a file system that allows no second name for a folder
// and gives each folder's own inode number in its parent's listing, and whether no other file
// system is mounted anywhere below it (so that no folder entry leads into another one, or back up
// the tree through a bind mount).
bool HoldsPlainTree(int nFolder);

// Tells whether anything was mounted or unmounted anywhere since it was made:
// a walk that relies on HoldsPlainTree asks it now and then.
class CMountWatch {
  public:
    CMountWatch();
    ~CMountWatch();
    CMountWatch(const CMountWatch&) = delete;
    CMountWatch& operator=(const CMountWatch&) = delete;

    // True once the system's mounts have changed, or when they cannot be
    // watched.
    bool Changed();

  private:
    int m_nMounts;
    bool m_bChanged;
};
