// The file stream: a descriptor and a 32 KiB window onto the file, owned by
// the stream (one thread uses a stream at a time).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "objectmodel/baseIOStream.h"

namespace {

// Whether another holder keeps a lock on the file: an advisory flock or a
// POSIX record lock of another process. Only regular files are tested; a
// file that cannot be opened here is left for the opening to refuse.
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

int openFlags(int32_t mode)
{
    // Close on exec, so child processes never inherit the file.
    switch (mode) {
    case baseIOStream::streamRead:
        return O_RDONLY | O_CLOEXEC | O_NOCTTY;
    case baseIOStream::streamWrite:
        return O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY;
    case baseIOStream::streamUpdate:
        return O_RDWR | O_CLOEXEC | O_NOCTTY;
    default:
        return -1;
    }
}

} // namespace

fileIOStream::fileIOStream(const std::string& path, int32_t version, int32_t mode, bool commit)
    : baseIOStream(version, mode), mPath(path), mCommit(commit)
{
    if (isLockedElsewhere(path))
        return;
    const int flags = openFlags(mode);
    if (flags < 0)
        return;
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return;
    struct stat info{};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return;
    }
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (S_ISREG(info.st_mode))
        mSize = static_cast<int64_t>(info.st_size);
    mBuffer.resize(bufferSize);
    mDescriptor = descriptor;
}

fileIOStream::~fileIOStream()
{
    if (mDescriptor < 0)
        return;
    // A writer that must know whether its data reached the file calls
    // close(); here nothing can be reported any more.
    try {
        writeBack();
        if (mCommit && mMode != streamRead)
            ::fsync(mDescriptor);
    } catch (exception) {
    }
    ::close(mDescriptor);
    mDescriptor = -1;
}

void fileIOStream::requireOpen() const
{
    if (mDescriptor < 0)
        throw noFileOpen;
}

void fileIOStream::placeDescriptor(int64_t offset)
{
    // Pipes cannot seek; they simply go on.
    if (mSize < 0)
        ::lseek(mDescriptor, static_cast<off_t>(offset), SEEK_SET);
}

int64_t fileIOStream::readAt(int64_t offset, void* destination, int64_t n)
{
    auto* bytes = static_cast<unsigned char*>(destination);
    placeDescriptor(offset);
    int64_t done = 0;
    while (done < n) {
        const size_t wanted = static_cast<size_t>(n - done);
        // Regular files are read at the offset; devices and pipes go on
        // from where they are.
        const ssize_t got = mSize >= 0
                                ? ::pread(mDescriptor, bytes + done, wanted, static_cast<off_t>(offset + done))
                                : ::read(mDescriptor, bytes + done, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int64_t fileIOStream::writeAt(int64_t offset, const void* source, int64_t n)
{
    const auto* bytes = static_cast<const unsigned char*>(source);
    placeDescriptor(offset);
    int64_t done = 0;
    while (done < n) {
        const size_t wanted = static_cast<size_t>(n - done);
        const ssize_t put = mSize >= 0
                                ? ::pwrite(mDescriptor, bytes + done, wanted, static_cast<off_t>(offset + done))
                                : ::write(mDescriptor, bytes + done, wanted);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += put;
    }
    return done;
}

void fileIOStream::writeBack()
{
    if (mDirtyEnd == 0)
        return;
    const int64_t begin = mDirtyBegin;
    const int64_t length = mDirtyEnd - mDirtyBegin;
    mDirtyBegin = 0;
    mDirtyEnd = 0;
    if (writeAt(mWindowStart + begin, mBuffer.data() + begin, length) != length) {
        // The window no longer matches the file: forget it.
        mWindowStart = mPosition;
        mWindowLength = 0;
        mWriteFailed = true;
        throw shortWrite;
    }
}

void fileIOStream::dropWindow()
{
    writeBack();
    mWindowStart = mPosition;
    mWindowLength = 0;
}

int64_t fileIOStream::fillWindow(int64_t position)
{
    dropWindow();
    mWindowStart = position;
    mWindowLength = readAt(position, mBuffer.data(), static_cast<int64_t>(bufferSize));
    return mWindowLength;
}

void fileIOStream::flush()
{
    if (mDescriptor < 0)
        return;
    writeBack();
    if (mWriteFailed)
        throw shortWrite;
    if (mCommit && mMode != streamRead && ::fsync(mDescriptor) != 0 && errno != EINVAL)
        throw shortWrite;
}

void fileIOStream::close()
{
    if (mDescriptor < 0)
        return;
    bool failed = false;
    try {
        flush();
    } catch (exception) {
        failed = true;
    }
    if (::close(mDescriptor) != 0)
        failed = true;
    mDescriptor = -1;
    mWindowStart = 0;
    mWindowLength = 0;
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
    return mDescriptor >= 0;
}

int64_t fileIOStream::skip(int64_t n)
{
    requireOpen();
    if (n < 0)
        throw endOfData;
    // Reading: a skip past the end of the file is a short read.
    if (mMode == streamRead && mSize >= 0 && n > mSize - mPosition)
        throw endOfData;
    seek(mPosition + n);
    return n;
}

int64_t fileIOStream::size()
{
    requireOpen();
    if (mSize >= 0)
        return mSize;
    const off_t here = ::lseek(mDescriptor, 0, SEEK_CUR);
    const off_t end = here < 0 ? -1 : ::lseek(mDescriptor, 0, SEEK_END);
    if (here < 0 || end < 0 || ::lseek(mDescriptor, here, SEEK_SET) < 0)
        throw endOfData;
    // Changed bytes still in the window count as written.
    const int64_t buffered = mDirtyEnd != 0 ? mWindowStart + mDirtyEnd : 0;
    return std::max(static_cast<int64_t>(end), buffered);
}

void fileIOStream::seek(int64_t position)
{
    requireOpen();
    if (position < 0)
        throw endOfData;
    if (mMode == streamRead && mSize >= 0 && position > mSize)
        throw endOfData;
    if (mSize < 0) {
        // A device or pipe: its own offset is the position.
        dropWindow();
        if (::lseek(mDescriptor, static_cast<off_t>(position), SEEK_SET) < 0)
            throw endOfData;
        mWindowStart = position;
    }
    // Inside a regular file the position only moves; the window follows
    // when data is read or written there.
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
    auto* out = static_cast<unsigned char*>(destination);
    int64_t offset = mPosition - mWindowStart;
    if (offset >= 0 && offset + n <= mWindowLength) {
        std::memcpy(out, mBuffer.data() + offset, n);
        mPosition += n;
    } else {
        int64_t remaining = n;
        while (remaining > 0) {
            offset = mPosition - mWindowStart;
            if (offset >= 0 && offset < mWindowLength) {
                const int64_t take = std::min(remaining, mWindowLength - offset);
                std::memcpy(out, mBuffer.data() + offset, static_cast<size_t>(take));
                out += take;
                remaining -= take;
                mPosition += take;
            } else if (remaining >= static_cast<int64_t>(bufferSize)) {
                // A large block goes from the file straight to its place.
                dropWindow();
                const int64_t got = readAt(mPosition, out, remaining);
                mPosition += got;
                if (got != remaining)
                    throw endOfData;
                remaining = 0;
            } else if (fillWindow(mPosition) <= 0) {
                throw endOfData;
            }
        }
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
    // A file opened for reading takes no bytes (not even into the buffer).
    if (mMode == streamRead)
        throw shortWrite;
    const auto* in = static_cast<const unsigned char*>(source);
    const int64_t capacity = static_cast<int64_t>(bufferSize);
    int64_t remaining = n;
    if (remaining >= capacity) {
        // A large block goes to the file at once, after the window's changes
        // (which it may overwrite).
        dropWindow();
        const int64_t put = writeAt(mPosition, in, remaining);
        mPosition += put;
        mWindowStart = mPosition;
        if (mSize >= 0 && mPosition > mSize)
            mSize = mPosition;
        if (put != remaining) {
            mWriteFailed = true;
            throw shortWrite;
        }
        return n;
    }
    while (remaining > 0) {
        const int64_t offset = mPosition - mWindowStart;
        // Bytes are added inside the window or right after its content,
        // never with a gap in it.
        if (offset < 0 || offset > mWindowLength || offset >= capacity) {
            dropWindow();
            continue;
        }
        const int64_t take = std::min(remaining, capacity - offset);
        std::memcpy(mBuffer.data() + offset, in, static_cast<size_t>(take));
        if (mDirtyEnd == 0) {
            mDirtyBegin = offset;
            mDirtyEnd = offset + take;
        } else {
            mDirtyBegin = std::min(mDirtyBegin, offset);
            mDirtyEnd = std::max(mDirtyEnd, offset + take);
        }
        mWindowLength = std::max(mWindowLength, offset + take);
        in += take;
        remaining -= take;
        mPosition += take;
    }
    if (mSize >= 0 && mPosition > mSize)
        mSize = mPosition;
    return n;
}

int64_t fileIOStream::bytesLeft()
{
    requireOpen();
    const int64_t total = size();
    return mPosition < total ? total - mPosition : 0;
}
