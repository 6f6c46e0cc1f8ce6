#include "objectmodel/baseIOStream.h"

#include <time.h>

#include <limits>
#include <utility>

#include "error/MessagingSystem.h"
#include "document/Document.h"
#include "error/NotBuilt.h"

namespace {

baseIOStream::DocumentAccess& documentAccess()
{
    static baseIOStream::DocumentAccess access;
    return access;
}

baseIOStream::ProgressReporter& progressReporter()
{
    static baseIOStream::ProgressReporter reporter;
    return reporter;
}

uint32_t systemTickCount()
{
    // Millisecond ticks of the monotonic clock; the coarse clock is enough
    // for a 100 ms throttle and costs next to nothing.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

baseIOStream::TickSource& tickSource()
{
    static baseIOStream::TickSource source = &systemTickCount;
    return source;
}

} // namespace

baseIOStream::baseIOStream(int32_t version, int32_t mode)
    : mVersion(version), mMode(mode), mLastProgressTime(tickCount())
{
}

baseIOStream::~baseIOStream() = default;

void baseIOStream::setVersion(int32_t version)
{
    mVersion = version;
}

bool baseIOStream::isBufferStream() const
{
    return false;
}

bool baseIOStream::isFileStream() const
{
    return false;
}

bool baseIOStream::isOpen() const
{
    return true;
}

int64_t baseIOStream::bytesLeft()
{
    const int64_t total = size();
    const int64_t position = tell();
    return position < total ? total - position : 0;
}

size_t baseIOStream::checkCount(int64_t count, int64_t minBytesPerItem)
{
    if (count < 0)
        throw badData;
    if (minBytesPerItem > 0) {
        const int64_t left = bytesLeft();
        if (left >= 0 && count > left / minBytesPerItem)
            throw badData;
    }
    return static_cast<size_t>(count);
}

size_t baseIOStream::readCount(int64_t minBytesPerItem)
{
    int32_t count = 0;
    readValue(count);
    return checkCount(count, minBytesPerItem);
}

void baseIOStream::setDocument(Document* document)
{
    if (document != nullptr)
        mUndoFlag = document->isWritingUndo() ? 1 : 0;
    mDocument = document;
}

managedDocument* baseIOStream::getManagedDocument() const
{
    if (mDocument != nullptr) {
        QV_ASSERT(mManagedDocument == NULL);
        return mDocument;
    }
    return mManagedDocument;
}

baseIOStream& baseIOStream::readBytes(void* destination, uint32_t n)
{
    if (n == 0)
        return *this;
    if (isBufferStream()) {
        auto* bytes = static_cast<unsigned char*>(destination);
        for (uint32_t i = 0; i < n; ++i)
            read(bytes + i, 1);
    } else {
        read(destination, n);
    }
    return *this;
}

baseIOStream& baseIOStream::writeBytes(const void* source, uint32_t n)
{
    if (n == 0)
        return *this;
    if (isBufferStream()) {
        const auto* bytes = static_cast<const unsigned char*>(source);
        for (uint32_t i = 0; i < n; ++i)
            write(bytes + i, 1);
    } else {
        write(source, n);
    }
    return *this;
}

baseIOStream& baseIOStream::readString(std::string& text)
{
    int32_t length = 0;
    readValue(length);
    // The length and its zero byte must still be in the stream; a damaged
    // length never becomes an allocation.
    if (length < 0)
        throw badData;
    const size_t total = checkCount(static_cast<int64_t>(length) + 1);
    std::string buffer(total, '\0');
    readBytes(buffer.data(), static_cast<uint32_t>(total));
    buffer[total - 1] = '\0';
    buffer.resize(std::strlen(buffer.c_str()));
    text = std::move(buffer);
    return *this;
}

baseIOStream& baseIOStream::writeString(const std::string& text)
{
    if (text.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw badData;
    const auto length = static_cast<int32_t>(text.size());
    writeValue(length);
    // The text and its terminating zero byte.
    writeBytes(text.c_str(), static_cast<uint32_t>(length) + 1);
    return *this;
}

baseIOStream& baseIOStream::writeString(const char* text)
{
    return writeString(std::string(text != nullptr ? text : ""));
}

int32_t baseIOStream::readCString(char* buffer, int32_t max)
{
    if (max <= 0)
        return 1;
    for (int32_t i = 0; i < max; ++i) {
        read(buffer + i, 1);
        if (buffer[i] == '\0')
            return i + 1;
    }
    return max + 1;
}

baseIOStream& baseIOStream::readDoubles(double* values, uint32_t count)
{
    if (mVersion >= 900) {
        for (uint32_t i = 0; i < count; ++i)
            readValue(values[i]);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            float value = 0.0f;
            readValue(value);
            values[i] = static_cast<double>(value);
        }
    }
    return *this;
}

baseIOStream& baseIOStream::readShortOrByte(int16_t& value)
{
    if (mVersion >= 900) {
        readValue(value);
    } else {
        uint8_t byte = 0;
        readValue(byte);
        value = static_cast<int16_t>(byte);
    }
    return *this;
}

baseIOStream::DocumentAccess baseIOStream::setDocumentAccess(const DocumentAccess& access)
{
    const DocumentAccess previous = documentAccess();
    documentAccess() = access;
    return previous;
}

baseIOStream::ProgressReporter baseIOStream::setProgressReporter(ProgressReporter reporter)
{
    return std::exchange(progressReporter(), std::move(reporter));
}

void baseIOStream::setTickSource(TickSource source)
{
    tickSource() = source != nullptr ? source : &systemTickCount;
}

uint32_t baseIOStream::tickCount()
{
    return tickSource()();
}

void baseIOStream::reportProgress()
{
    if (mProgressSink == nullptr)
        return;
    const uint32_t now = tickCount();
    if (now - mLastProgressTime <= 100)
        return;
    const int64_t total = size();
    const double percent = total > 0 ? static_cast<double>(tell()) / static_cast<double>(total) * 100.0 : 100.0;
    mLastProgressTime = now;
    const ProgressReporter& reporter = progressReporter();
    if (reporter)
        reporter(mProgressSink, percent);
}

// ---- scoped context setters ---------------------------------------------------

ScopedStreamManagedDocument::ScopedStreamManagedDocument(baseIOStream& stream, managedDocument* value)
    : mStream(stream), mOld(stream.mManagedDocument)
{
    mStream.setManagedDocument(value);
}

ScopedStreamManagedDocument::~ScopedStreamManagedDocument()
{
    mStream.setManagedDocument(mOld);
}

ScopedStreamDocument::ScopedStreamDocument(baseIOStream& stream, Document* value)
    : mStream(stream), mOld(stream.getDocument()), mOldUndoFlag(stream.isUndoStream())
{
    mStream.setDocument(value);
}

ScopedStreamDocument::~ScopedStreamDocument()
{
    // Put back exactly what was there: the document and the flag it brought.
    mStream.mDocument = mOld;
    mStream.mUndoFlag = mOldUndoFlag;
}
