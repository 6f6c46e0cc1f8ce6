#include "objectmodel/pictIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "error/MessagingSystem.h"
#include "objectmodel/lobject.h"
#include "utility/Blowfish.h"

namespace
{
constexpr int32_t codeRecordUnreadable = 272030113;
constexpr uint32_t traceRecordNotWritten = 314002344;
constexpr int32_t recordHeadSize = 4;

int16_t loadInt16(const unsigned char* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void storeInt16(unsigned char* p, int16_t value)
{
    const auto u = static_cast<uint16_t>(value);
    p[0] = static_cast<unsigned char>(u & 0xFF);
    p[1] = static_cast<unsigned char>(u >> 8);
}

void reportAssertion(const char* file, int line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion(file, line, -1, condition))
        breakIntoDebugger();
}

// The text files of the program are single-byte (CP-1252): no character
// takes two bytes.
bool isDoubleByteLead(unsigned char)
{
    return false;
}
}

// ---- pictIO ---------------------------------------------------------------------

pictIO::pictIO()
{
    allocateBuffer(initialBufferSize);
}

pictIO::~pictIO()
{
    close();
}

void pictIO::allocateBuffer(int32_t size)
{
    piBufferSize = size;
    std::vector<unsigned char>(static_cast<size_t>(size) + cipherSlack, 0).swap(mBuffer);
}

void pictIO::zeroBuffer()
{
    std::fill(mBuffer.begin(), mBuffer.end(), 0);
}

void pictIO::resetReaders()
{
    mLineCount = 0;
    mLineIndex = 0;
    mLineStart = 0;
    mByteCount = 0;
    mPushBack = 0;
}

int pictIO::open(const std::string& path, int modeIndex, int openStyle)
{
    close();
    mFileName = path;
    resetReaders();
    if (openStyle != 0 && openStyle != 1)
        return -1;
    int flags = 0;
    switch (modeIndex) {
    case 0:
    case 3:
    case 5:
        flags = O_RDONLY;
        break;
    case 1:
        flags = O_WRONLY;
        break;
    case 2:
        flags = O_RDWR;
        break;
    case 4:
        flags = O_RDWR | O_CREAT | O_TRUNC;
        break;
    default:
        return -1;
    }
    if (flags != O_RDONLY && ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        flags = O_RDONLY;
    mDescriptor = ::open(path.c_str(), flags | O_CLOEXEC, S_IRUSR | S_IWUSR);
    return mDescriptor;
}

void pictIO::close()
{
    if (mDescriptor >= 0) {
        ::close(mDescriptor);
        mDescriptor = -1;
    }
}

int64_t pictIO::seek(int64_t offset, int origin)
{
    resetReaders();
    if (mDescriptor < 0)
        return -1;
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return static_cast<int64_t>(::lseek(mDescriptor, static_cast<off_t>(offset), whence));
}

int64_t pictIO::bytesAfterPosition() const
{
    if (mDescriptor < 0)
        return 0;
    struct stat info{};
    if (::fstat(mDescriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    const off_t position = ::lseek(mDescriptor, 0, SEEK_CUR);
    if (position < 0)
        return -1;
    return std::max<int64_t>(0, static_cast<int64_t>(info.st_size) - static_cast<int64_t>(position));
}

int16_t pictIO::currentRecordLength() const
{
    return loadInt16(mBuffer.data());
}

int16_t pictIO::currentRecordKind() const
{
    return loadInt16(mBuffer.data() + 2);
}

void pictIO::setCurrentRecordLength(int16_t length)
{
    storeInt16(mBuffer.data(), length);
}

void pictIO::setCurrentRecordKind(int16_t kind)
{
    storeInt16(mBuffer.data() + 2, kind);
}

int32_t pictIO::readFully(unsigned char* destination, int32_t count)
{
    if (mDescriptor < 0)
        throw readFailed;
    int32_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(mDescriptor, destination + done, static_cast<size_t>(count - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw readFailed;
        }
        if (got == 0)
            break;
        done += static_cast<int32_t>(got);
    }
    mByteCount += done;
    return done;
}

int32_t pictIO::readBytes(void* destination, int32_t count)
{
    if (count > piBufferSize) {
        reportAssertion(__FILE__, __LINE__, "nbytes <= piBufferSize");
        count = piBufferSize;
    }
    if (count <= 0)
        return 0;
    return readFully(static_cast<unsigned char*>(destination), count);
}

int32_t pictIO::readIntoBuffer(int32_t count)
{
    if (count > piBufferSize) {
        reportAssertion(__FILE__, __LINE__, "nbytes <= piBufferSize");
        count = piBufferSize;
    }
    if (count <= 0)
        return 0;
    return readFully(mBuffer.data(), count);
}

unsigned char* pictIO::readRecord(int16_t& length, bool throwAtEnd)
{
    mLineStart = 0;
    if (mPushBack != 0) {
        mPushBack = 0;
        length = currentRecordLength();
        if (length > 0)
            return mBuffer.data();
        if (throwAtEnd)
            throw badRecord;
        return nullptr;
    }

    unsigned char head[2] = {0, 0};
    if (readFully(head, 2) < 2) {
        length = 0;
        zeroBuffer();
        if (throwAtEnd)
            throw badRecord;
        return nullptr;
    }
    length = loadInt16(head);
    if (length == 0) {
        zeroBuffer();
        if (throwAtEnd)
            throw badRecord;
        return nullptr;
    }
    if (length < 0) {
        zeroBuffer();
        throw badRecord;
    }
    if (length > piBufferSize)
        allocateBuffer(length + length / 10);
    zeroBuffer();
    storeInt16(mBuffer.data(), length);
    const int32_t wanted = length - 2;
    if (wanted > 0 && readFully(mBuffer.data() + 2, wanted) < wanted) {
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeRecordUnreadable);
        zeroBuffer();
        length = 0;
        if (throwAtEnd)
            throw badRecord;
        return nullptr;
    }
    return mBuffer.data();
}

int32_t pictIO::writeBytes(const void* data, int32_t count)
{
    if (count == 32767)
        QV_DEBUG_TRACE(32767);
    if (count <= 0 || mDescriptor < 0)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    int32_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(mDescriptor, bytes + done, static_cast<size_t>(count - done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (put == 0)
            break;
        done += static_cast<int32_t>(put);
    }
    mByteCount += count;
    return done;
}

int32_t pictIO::writeRecord(int32_t count)
{
    if (count < 0) {
        reportAssertion(__FILE__, __LINE__, "nbytes >= 0");
        return 0;
    }
    if (count > piBufferSize) {
        reportAssertion(__FILE__, __LINE__, "nbytesToCompare <= toUnsignedInt(piBufferSize)");
        return 0;
    }
    return writeBytes(mBuffer.data(), count);
}

int32_t pictIO::writeText(const char* text)
{
    if (text == nullptr)
        return 0;
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(piBufferSize)) {
        reportAssertion(__FILE__, __LINE__, "strlen(buf) <= toUnsignedInt(piBufferSize)");
        return 0;
    }
    return writeBytes(text, static_cast<int32_t>(length));
}

// ---- enciphering ----------------------------------------------------------------

int32_t pictIO::encipherRecordData(int32_t dataLength)
{
    unsigned char* data = mBuffer.data() + recordHeadSize;
    const int32_t room = static_cast<int32_t>(mBuffer.size()) - recordHeadSize;
    const int32_t padded = (std::max(dataLength, 0) + 7) / 8 * 8;
    if (padded > room) {
        reportAssertion(__FILE__, __LINE__, "encryptedData.size() <= length");
        return dataLength;
    }
    std::fill(data + std::max(dataLength, 0), data + padded, 0);
    if (padded == 0)
        return 0;
    const Blowfish cipher(mRecordKey);
    cipher.encipherBuffer(data, data, static_cast<size_t>(padded));
    return padded;
}

void pictIO::decipherRecordData(int32_t dataLength)
{
    const int32_t room = static_cast<int32_t>(mBuffer.size()) - recordHeadSize;
    const int32_t blocks = std::clamp(dataLength, 0, room) / 8 * 8;
    if (blocks == 0)
        return;
    unsigned char* data = mBuffer.data() + recordHeadSize;
    const Blowfish cipher(mRecordKey);
    cipher.decipherBuffer(data, data, static_cast<size_t>(blocks));
}

// ---- objects --------------------------------------------------------------------

void pictIO::writeObject(lobject& object)
{
    if (!object.isStored())
        return;
    pictIOStreamOut stream(*this);
    const int16_t kind = object.recordType();
    setCurrentRecordKind(kind);
    if (kind == 0)
        reportAssertion(__FILE__, __LINE__, "header->objectType != 0");
    try {
        object.write(stream);
        object.afterRecordWrite(stream);
    } catch (baseIOStream::exception code) {
        if (code == baseIOStream::abortRead)
            throw;
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeRecordUnreadable);
    }
    if (stream.closeRecord() < 1)
        QV_DEBUG_TRACE(traceRecordNotWritten);
}

void pictIO::readObject(lobject& object)
{
    pictIOStreamIn stream(*this, mVersion);
    if (!mRecordKey.empty())
        decipherRecordData(currentRecordLength() - recordHeadSize);
    try {
        object.read(stream);
        object.afterRecordRead(stream);
    } catch (baseIOStream::exception code) {
        if (code == baseIOStream::abortRead)
            throw;
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeRecordUnreadable);
    }
    object.readTrailingRecords(*this);
    object.afterRead(stream);
}

// ---- text lines -------------------------------------------------------------------

int32_t pictIO::fillLineBuffer(int32_t keep)
{
    unsigned char* buffer = mBuffer.data();
    const int32_t got = readBytes(buffer + keep, piBufferSize - keep);
    int32_t count = keep + got;
    if (count > 0 && count < piBufferSize && buffer[count - 1] != '\n' && buffer[count - 1] != '\r')
        buffer[count++] = '\r';
    return count;
}

const char* pictIO::readLine(char* destination, int32_t limit)
{
    if (mPushBack != 0) {
        mPushBack = 0;
        if (mLineStart == lineReaderAtEnd)
            return nullptr;
        mLineIndex = mLineStart;
    }
    unsigned char* buffer = mBuffer.data();
    if (mLineIndex >= mLineCount) {
        mLineCount = fillLineBuffer(0);
        mLineIndex = 0;
        if (mLineCount > 0 && buffer[0] == '\n')
            mLineIndex = 1;
        if (mLineIndex >= mLineCount) {
            mLineCount = 0;
            mLineIndex = 0;
            mLineStart = lineReaderAtEnd;
            return nullptr;
        }
    }

    int32_t end = mLineIndex;
    for (;;) {
        while (end < mLineCount && buffer[end] != '\n' && buffer[end] != '\r' && buffer[end] != 0)
            ++end;
        if (end < mLineCount)
            break;
        // No end of line in the buffer: keep the unread rest and read on. A
        // line longer than the whole buffer loses what the buffer held.
        if (mLineIndex == 0)
            mLineCount = 0;
        const int32_t rest = mLineCount - mLineIndex;
        if (rest > 0)
            std::memmove(buffer, buffer + mLineIndex, static_cast<size_t>(rest));
        mLineIndex = 0;
        const int32_t count = fillLineBuffer(rest);
        if (count == rest) {
            // The file ended without bringing anything new.
            mLineCount = 0;
            mLineStart = lineReaderAtEnd;
            return nullptr;
        }
        mLineCount = count;
        end = rest;
    }

    const int32_t start = mLineIndex;
    int32_t length = end - start;
    if (destination != nullptr && limit > 0) {
        const int32_t copied = std::min(length, limit - 1);
        std::memcpy(destination, buffer + start, static_cast<size_t>(copied));
        int32_t kept = copied;
        while (kept > 0 && destination[kept - 1] == ' ')
            --kept;
        destination[kept] = '\0';
    }
    mLineStart = start;
    const unsigned char terminator = buffer[end];
    mLineIndex = end + 1;
    if ((terminator == '\r' || terminator == 0) && mLineIndex < mLineCount && buffer[mLineIndex] == '\n')
        ++mLineIndex;
    return reinterpret_cast<const char*>(buffer + start);
}

char* pictIO::readStatement(char* destination, int32_t limit, int32_t& lineCounter)
{
    if (destination == nullptr || limit < 2)
        return nullptr;
    for (;;) {
        if (readLine(destination, limit) == nullptr)
            return nullptr;
        ++lineCounter;

        // Leading blanks and tabs, then the comment.
        size_t from = 0;
        while (destination[from] == ' ' || destination[from] == '\t')
            ++from;
        size_t to = from;
        while (destination[to] != '\0' && destination[to] != ';') {
            if (isDoubleByteLead(static_cast<unsigned char>(destination[to])) && destination[to + 1] != '\0')
                ++to;
            ++to;
        }
        if (to == from)
            continue;

        // Rewrite in place at the front of the destination.
        size_t out = 0;
        size_t in = from;
        while (in < to) {
            const auto c = static_cast<unsigned char>(destination[in]);
            if (c == ' ') {
                size_t run = 0;
                while (in < to && destination[in] == ' ') {
                    ++in;
                    ++run;
                }
                destination[out++] = run >= 2 ? ';' : ' ';
                continue;
            }
            if (isDoubleByteLead(c) && in + 1 < to) {
                destination[out++] = destination[in++];
            }
            destination[out++] = destination[in++];
        }
        if (out > 0 && destination[out - 1] == ' ')
            --out;
        if (out == 0)
            continue;
        if (destination[out - 1] != ';') {
            if (out + 1 < static_cast<size_t>(limit))
                destination[out++] = ';';
            else
                destination[out - 1] = ';';
        }
        destination[out] = '\0';
        return destination;
    }
}

// ---- backups ----------------------------------------------------------------------

std::string pictIO::backupName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? path.substr(0, dot) : path;
    std::string extension = hasExtension ? path.substr(dot) : std::string();
    if (extension.size() >= 4) {
        const char c = extension[3];
        if ((c >= '0' && c <= '9') || c == 'A' || c == 'B' || c == 'a' || c == 'b') {
            extension[2] = 'B';
            return base + extension;
        }
    }
    return base + ".PBK";
}

bool pictIO::makeBackup()
{
    if (mFileName.empty())
        return false;
    const std::string backup = backupName(mFileName);
    std::error_code error;
    std::filesystem::remove(backup, error);
    std::filesystem::rename(mFileName, backup, error);
    return !error;
}

// ---- record streams -----------------------------------------------------------------

pictIOStream::pictIOStream(pictIO& file, void* data, int64_t length, int32_t version, int32_t mode)
    : buffIOStream(data, length, version, mode), mFile(file)
{
    setDocument(file.getDocument());
    setManagedDocument(file.getManagedDocument());
    mPlan = file.getPlan();
    mCurrentPlan = file.getCurrentPlan();
    mCadBlock = file.getCadBlock();
    mLibraryFlag = file.getLibraryFlag();
    mRecordFileWord = file.getRecordFileWord();
}

pictIOStream::~pictIOStream() = default;

void pictIOStream::setVersion(int32_t version)
{
    baseIOStream::setVersion(version);
    mFile.setVersion(version);
}

void pictIOStream::nextRecord()
{
    int16_t length = 0;
    unsigned char* record = nullptr;
    try {
        record = mFile.readRecord(length, false);
    } catch (pictIO::exception) {
        throw badData;
    }
    if (record == nullptr) {
        if (length == 0)
            throw endOfData;
        throw badData;
    }
    if (mFile.currentRecordKind() != pictIO::continuationKind) {
        mFile.setPushBack(true);
        throw endOfData;
    }
    const int32_t dataLength = std::max<int32_t>(length - 4, 0);
    if (!mFile.getRecordKey().empty())
        mFile.decipherRecordData(dataLength);
    setBuffer(record + 4, dataLength);
}

uint32_t pictIOStream::read(void* destination, uint32_t n)
{
    if (mMode == streamWrite)
        throw endOfData;
    if (mLength - mPosition < static_cast<int64_t>(n))
        nextRecord();
    return buffIOStream::read(destination, n);
}

int64_t pictIOStream::skip(int64_t n)
{
    if (n < 0)
        throw endOfData;
    for (int64_t i = 0; i < n; ++i) {
        if (mPosition >= mLength) {
            nextRecord();
            if (mPosition >= mLength)
                throw endOfData;
        }
        ++mPosition;
    }
    return n;
}

uint32_t pictIOStream::write(const void* source, uint32_t n)
{
    if (mMode != streamWrite)
        throw shortWrite;
    if (mLength - mPosition < static_cast<int64_t>(n))
        static_cast<pictIOStreamOut*>(this)->closeRecord();
    return buffIOStream::write(source, n);
}

int64_t pictIOStream::bytesLeft()
{
    const int64_t inRecord = mLength - mPosition;
    const int64_t inFile = mFile.bytesAfterPosition();
    if (inFile < 0)
        return -1;
    return inRecord + inFile;
}

pictIOStreamIn::pictIOStreamIn(pictIO& file, int32_t version)
    : pictIOStream(file, file.getRecordBuffer() + 4, std::max<int32_t>(file.currentRecordLength() - 4, 0), version,
                   streamRead)
{
}

pictIOStreamInOldLib::pictIOStreamInOldLib(pictIO& file, int32_t version)
    : pictIOStream(file, file.getRecordBuffer(), std::max<int32_t>(file.currentRecordLength(), 0), version,
                   streamRead)
{
}

pictIOStreamOut::pictIOStreamOut(pictIO& file)
    : pictIOStream(file, file.getRecordBuffer() + 4,
                   file.getRecordKey().empty() ? pictIO::recordDataCapacity : pictIO::encipheredDataCapacity,
                   currentVersion, streamWrite)
{
}

int32_t pictIOStreamOut::closeRecord()
{
    int32_t dataLength = static_cast<int32_t>(mPosition);
    if (!mFile.getRecordKey().empty())
        dataLength = mFile.encipherRecordData(dataLength);
    const int32_t recordLength = dataLength + 4;
    mFile.setCurrentRecordLength(static_cast<int16_t>(recordLength));
    const int32_t written = mFile.writeRecord(recordLength);
    mFile.setCurrentRecordKind(pictIO::continuationKind);
    mPosition = 0;
    return written;
}
