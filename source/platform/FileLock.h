// The lock a document keeps on its own file while the file is open, and the
// test whether another holder keeps such a lock on a file.
//
// Locks are advisory (flock): only programs that take or test them see them,
// another instance of this program among them. A file stream of this program
// refuses to open a file that a lock of another open file description holds,
// so the holder releases its lock before it writes or reads the file again.
#pragma once

#include <string>

class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Opens the existing regular file and takes an exclusive lock on all of
    // it without waiting. False (holding nothing) when the file does not
    // open or another holder has it locked. A lock held before is released
    // first.
    bool acquire(const std::string& path);
    // Unlocks the whole file and closes the handle when one is held.
    void close();
    // The same as close.
    void release() { close(); }
    bool isOpen() const { return mHandle >= 0; }
    const std::string& path() const { return mPath; }

private:
    int mHandle = -1;
    std::string mPath;
};

// The file exists and another holder (another open file description, in this
// process or another one) keeps a lock on it.
bool isFileHeldByOther(const std::string& path);
