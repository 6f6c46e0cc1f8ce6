// The memory-backed streams: buffIOStream over a caller's fixed block,
// memoryBufferIOStream over a vector it owns, Dyn_BuffIOStream over a
// vector the caller owns.
#include <algorithm>

#include "objectmodel/baseIOStream.h"

namespace {

// Writes n bytes at position into a growing vector: the vector is extended
// (zero-filled up to the position) when it is shorter than position + n.
void writeIntoVector(std::vector<unsigned char>& data, int64_t position, const void* source, uint32_t n)
{
    const auto* bytes = static_cast<const unsigned char*>(source);
    const auto start = static_cast<size_t>(position);
    const size_t oldSize = data.size();
    if (start + n <= oldSize) {
        std::memcpy(data.data() + start, bytes, n);
        return;
    }
    if (start >= oldSize) {
        if (start > oldSize)
            data.resize(start);
        data.insert(data.end(), bytes, bytes + n);
        return;
    }
    const size_t overlap = oldSize - start;
    std::memcpy(data.data() + start, bytes, overlap);
    data.insert(data.end(), bytes + overlap, bytes + n);
}

// Reads n bytes at position from a vector whose length may have changed
// since the position was set; a read past its end throws endOfData.
uint32_t readFromVector(const std::vector<unsigned char>& data, int64_t& position, void* destination, uint32_t n)
{
    const auto length = static_cast<int64_t>(data.size());
    if (position > length || static_cast<int64_t>(n) > length - position)
        throw baseIOStream::endOfData;
    if (n != 0) {
        std::memcpy(destination, data.data() + position, n);
        position += n;
    }
    return n;
}

uint32_t writeAtPosition(std::vector<unsigned char>& data, int64_t& position, const void* source, uint32_t n)
{
    if (n != 0) {
        writeIntoVector(data, position, source, n);
        position += n;
    }
    return n;
}

int64_t skipInVector(const std::vector<unsigned char>& data, int64_t& position, int64_t n)
{
    const auto length = static_cast<int64_t>(data.size());
    if (n < 0 || position > length || n > length - position)
        throw baseIOStream::endOfData;
    position += n;
    return n;
}

int64_t bytesLeftInVector(const std::vector<unsigned char>& data, int64_t position)
{
    const auto length = static_cast<int64_t>(data.size());
    return position < length ? length - position : 0;
}

} // namespace

// ---- buffIOStream -------------------------------------------------------------

buffIOStream::buffIOStream(void* data, int64_t length, int32_t version, int32_t mode)
    : baseIOStream(version, mode), mData(static_cast<unsigned char*>(data)), mLength(data != nullptr ? std::max<int64_t>(length, 0) : 0)
{
}

buffIOStream::~buffIOStream() = default;

void buffIOStream::setBuffer(void* data, int64_t length)
{
    mData = static_cast<unsigned char*>(data);
    mLength = data != nullptr ? std::max<int64_t>(length, 0) : 0;
    mPosition = 0;
}

bool buffIOStream::isBufferStream() const
{
    return true;
}

int64_t buffIOStream::skip(int64_t n)
{
    if (n < 0 || n > mLength - mPosition)
        throw endOfData;
    mPosition += n;
    return n;
}

int64_t buffIOStream::size()
{
    return mLength;
}

void buffIOStream::seek(int64_t position)
{
    if (position < 0)
        throw endOfData;
    mPosition = std::min(position, mLength);
}

int64_t buffIOStream::tell()
{
    return mPosition;
}

uint32_t buffIOStream::read(void* destination, uint32_t n)
{
    if (static_cast<int64_t>(n) > mLength - mPosition)
        throw endOfData;
    if (n != 0) {
        std::memcpy(destination, mData + mPosition, n);
        mPosition += n;
    }
    return n;
}

uint32_t buffIOStream::write(const void* source, uint32_t n)
{
    if (static_cast<int64_t>(n) > mLength - mPosition)
        throw shortWrite;
    if (n != 0) {
        std::memcpy(mData + mPosition, source, n);
        mPosition += n;
    }
    return n;
}

int64_t buffIOStream::bytesLeft()
{
    return mLength - mPosition;
}

// ---- memoryBufferIOStream -----------------------------------------------------

memoryBufferIOStream::memoryBufferIOStream(int32_t version, int32_t mode, size_t reserve)
    : baseIOStream(version, mode)
{
    if (reserve != 0)
        mData.reserve(reserve);
}

memoryBufferIOStream::~memoryBufferIOStream() = default;

void memoryBufferIOStream::assign(const void* data, uint32_t n)
{
    if (data == nullptr)
        return;
    mPosition = 0;
    mData.clear();
    write(data, n);
    mPosition = 0;
}

void memoryBufferIOStream::copyOut(void* destination)
{
    if (destination == nullptr || mData.empty())
        return;
    std::memcpy(destination, mData.data(), mData.size());
}

bool memoryBufferIOStream::isBufferStream() const
{
    return true;
}

int64_t memoryBufferIOStream::skip(int64_t n)
{
    return skipInVector(mData, mPosition, n);
}

int64_t memoryBufferIOStream::size()
{
    return static_cast<int64_t>(mData.size());
}

void memoryBufferIOStream::seek(int64_t position)
{
    if (position < 0)
        throw endOfData;
    mPosition = position;
    if (position > static_cast<int64_t>(mData.size()))
        throw endOfData;
}

int64_t memoryBufferIOStream::tell()
{
    return mPosition;
}

uint32_t memoryBufferIOStream::read(void* destination, uint32_t n)
{
    return readFromVector(mData, mPosition, destination, n);
}

uint32_t memoryBufferIOStream::write(const void* source, uint32_t n)
{
    return writeAtPosition(mData, mPosition, source, n);
}

int64_t memoryBufferIOStream::bytesLeft()
{
    return bytesLeftInVector(mData, mPosition);
}

// ---- Dyn_BuffIOStream ---------------------------------------------------------

Dyn_BuffIOStream::Dyn_BuffIOStream(std::vector<unsigned char>& data, int32_t version, int32_t mode)
    : baseIOStream(version, mode), mData(data)
{
}

Dyn_BuffIOStream::~Dyn_BuffIOStream() = default;

bool Dyn_BuffIOStream::isBufferStream() const
{
    return true;
}

int64_t Dyn_BuffIOStream::skip(int64_t n)
{
    return skipInVector(mData, mPosition, n);
}

int64_t Dyn_BuffIOStream::size()
{
    return static_cast<int64_t>(mData.size());
}

void Dyn_BuffIOStream::seek(int64_t position)
{
    if (position < 0)
        throw endOfData;
    mPosition = std::min(position, static_cast<int64_t>(mData.size()));
}

int64_t Dyn_BuffIOStream::tell()
{
    return mPosition;
}

uint32_t Dyn_BuffIOStream::read(void* destination, uint32_t n)
{
    // The caller may have shortened its vector meanwhile: the position is
    // checked against the vector as it is now.
    return readFromVector(mData, mPosition, destination, n);
}

uint32_t Dyn_BuffIOStream::write(const void* source, uint32_t n)
{
    return writeAtPosition(mData, mPosition, source, n);
}

int64_t Dyn_BuffIOStream::bytesLeft()
{
    return bytesLeftInVector(mData, mPosition);
}
