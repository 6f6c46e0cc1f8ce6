// The file stream: stdio with a 32 KiB fully buffered buffer owned by the
// stream, unlocked reads and writes (one thread uses a stream at a time).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "objectmodel/baseIOStream.h"

namespace {

// Whether another holder keeps a lock on the file: an advisory flock or a
// POSIX record lock of another process. Only regular files are tested; a
// file that cannot be opened here is left for fopen to refuse.
bool isLockedElsewhere(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    bool locked = false;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            locked = (errno == EWOULDBLOCK);
        } else {
            ::flock(fd, LOCK_UN);
            struct flock query{};
            query.l_type = F_WRLCK;
            query.l_whence = SEEK_SET;
            query.l_start = 0;
            query.l_len = 0;
            if (::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK)
                locked = true;
        }
    }
    ::close(fd);
    return locked;
}

const char* openModeText(int32_t mode)
{
    // "e": close on exec, so child processes never inherit the file.
    switch (mode) {
    case baseIOStream::streamRead:
        return "rbe";
    case baseIOStream::streamWrite:
        return "w+be";
    case baseIOStream::streamUpdate:
        return "r+be";
    default:
        return nullptr;
    }
}

} // namespace

fileIOStream::fileIOStream(const std::string& path, int32_t version, int32_t mode, bool commit)
    : baseIOStream(version, mode), mPath(path), mCommit(commit)
{
    if (isLockedElsewhere(path))
        return;
    const char* modeText = openModeText(mode);
    if (modeText == nullptr)
        return;
    FILE* file = std::fopen(path.c_str(), modeText);
    if (file == nullptr)
        return;
    struct stat info{};
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return;
    }
    mBuffer.resize(bufferSize);
    if (std::setvbuf(file, mBuffer.data(), _IOFBF, bufferSize) != 0) {
        std::fclose(file);
        mBuffer.clear();
        return;
    }
    ::posix_fadvise(::fileno(file), 0, 0, POSIX_FADV_SEQUENTIAL);
    if (S_ISREG(info.st_mode))
        mSize = static_cast<int64_t>(info.st_size);
    mFile = file;
}

fileIOStream::~fileIOStream()
{
    if (mFile == nullptr)
        return;
    // A writer that must know whether its data reached the file calls
    // close(); here nothing can be reported any more.
    if (mCommit && mMode != streamRead && std::fflush(mFile) == 0)
        ::fsync(::fileno(mFile));
    std::fclose(mFile);
    mFile = nullptr;
}

void fileIOStream::requireOpen() const
{
    if (mFile == nullptr)
        throw noFileOpen;
}

void fileIOStream::flush()
{
    if (mFile == nullptr)
        return;
    if (std::fflush(mFile) != 0)
        throw shortWrite;
    if (mCommit && mMode != streamRead && ::fsync(::fileno(mFile)) != 0 && errno != EINVAL)
        throw shortWrite;
}

void fileIOStream::close()
{
    if (mFile == nullptr)
        return;
    bool failed = false;
    try {
        flush();
    } catch (exception) {
        failed = true;
    }
    if (std::fclose(mFile) != 0)
        failed = true;
    mFile = nullptr;
    mBuffer.clear();
    mBuffer.shrink_to_fit();
    if (failed)
        throw shortWrite;
}

bool fileIOStream::isFileStream() const
{
    return true;
}

bool fileIOStream::isOpen() const
{
    return mFile != nullptr;
}

int64_t fileIOStream::skip(int64_t n)
{
    requireOpen();
    if (n < 0)
        throw endOfData;
    // Reading: a skip past the end of the file is a short read.
    if (mMode == streamRead && mSize >= 0 && n > mSize - mPosition)
        throw endOfData;
    if (::fseeko(mFile, static_cast<off_t>(n), SEEK_CUR) != 0) {
        resyncPosition();
        throw endOfData;
    }
    mPosition += n;
    return n;
}

int64_t fileIOStream::size()
{
    requireOpen();
    if (mSize >= 0)
        return mSize;
    const off_t position = ::ftello(mFile);
    if (position < 0 || ::fseeko(mFile, 0, SEEK_END) != 0)
        throw endOfData;
    const off_t end = ::ftello(mFile);
    if (::fseeko(mFile, position, SEEK_SET) != 0 || end < 0)
        throw endOfData;
    return static_cast<int64_t>(end);
}

void fileIOStream::seek(int64_t position)
{
    requireOpen();
    if (position < 0)
        throw endOfData;
    if (mMode == streamRead && mSize >= 0 && position > mSize)
        throw endOfData;
    if (::fseeko(mFile, static_cast<off_t>(position), SEEK_SET) != 0) {
        resyncPosition();
        throw endOfData;
    }
    mPosition = position;
}

int64_t fileIOStream::tell()
{
    requireOpen();
    return mPosition;
}

uint32_t fileIOStream::read(void* destination, uint32_t n)
{
    requireOpen();
    if (n == 0)
        return 0;
    const size_t got = ::fread_unlocked(destination, 1, n, mFile);
    mPosition += static_cast<int64_t>(got);
    if (got != n) {
        ::clearerr_unlocked(mFile);
        throw endOfData;
    }
    if (n > 4)
        reportProgress();
    return n;
}

uint32_t fileIOStream::write(const void* source, uint32_t n)
{
    requireOpen();
    if (n == 0)
        return 0;
    const size_t put = ::fwrite_unlocked(source, 1, n, mFile);
    mPosition += static_cast<int64_t>(put);
    if (mSize >= 0 && mPosition > mSize)
        mSize = mPosition;
    if (put != n) {
        ::clearerr_unlocked(mFile);
        throw shortWrite;
    }
    return n;
}

int64_t fileIOStream::bytesLeft()
{
    requireOpen();
    const int64_t total = size();
    return mPosition < total ? total - mPosition : 0;
}

void fileIOStream::resyncPosition()
{
    const off_t position = ::ftello(mFile);
    if (position >= 0)
        mPosition = static_cast<int64_t>(position);
}
