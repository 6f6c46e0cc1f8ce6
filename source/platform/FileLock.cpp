#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

FileLock::~FileLock()
{
    close();
}

FileLock::FileLock(FileLock&& other) noexcept
    : mHandle(std::exchange(other.mHandle, -1)), mPath(std::move(other.mPath))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        close();
        mHandle = std::exchange(other.mHandle, -1);
        mPath = std::move(other.mPath);
    }
    return *this;
}

bool FileLock::acquire(const std::string& path)
{
    close();
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    mHandle = fd;
    mPath = path;
    return true;
}

void FileLock::close()
{
    if (mHandle < 0)
        return;
    ::flock(mHandle, LOCK_UN);
    ::close(mHandle);
    mHandle = -1;
    mPath.clear();
}

bool isFileHeldByOther(const std::string& path)
{
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    bool held = false;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            held = (errno == EWOULDBLOCK);
        } else {
            ::flock(fd, LOCK_UN);
            struct flock query{};
            query.l_type = F_WRLCK;
            query.l_whence = SEEK_SET;
            if (::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK)
                held = true;
        }
    }
    ::close(fd);
    return held;
}
