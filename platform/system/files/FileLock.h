#pragma once
// An exclusive advisory lock on a file of its own, held as long as this object
// keeps that file open. The lock belongs to the open file, so a second holder
// in this process is kept out just as one in another process is.

#include <string>

class CFileLock {
  public:
    CFileLock() = default;
    ~CFileLock() { Release(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    void Release();
    bool IsHeld() const { return m_fd >= 0; }

  protected:
    // Opens the file at strPath, made with mode 0600 when missing and never
    // through a symbolic link planted under its name, and locks it: with bWait
    // after any other holder has released it, else only when nobody holds it.
    // False, errno set, when it could not be taken; it is then not held.
    bool Lock(const std::string& strPath, bool bWait);

  private:
    int m_fd = -1;
};
