// A stream over one value of an open registry key: the structured
// preferences (colours, fonts, layouts, ...) are stored as a 4-byte stream
// version followed by the object's own stream form, at most 16300 bytes in
// all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "objectmodel/baseIOStream.h"

namespace platform
{
class RegistryKey;
}

// The stream's own block, made before the stream that runs over it.
struct regKeyStreamBuffer
{
    unsigned char mBytes[16300] = {};
};

class regKeyStream : private regKeyStreamBuffer, public buffIOStream
{
public:
    enum Direction : int32_t
    {
        in = 0,
        out = 1,
        inout = 2,
    };
    static constexpr int32_t kVersion = 1537;
    static constexpr size_t kBufferSize = sizeof(regKeyStreamBuffer::mBytes);

    // Binds the stream to the value. With a null key the trace 314002874 is
    // issued and nothing else happens. Direction out writes the version
    // first; in and inout read the value (at most 16300 bytes) and its
    // version: the value is found when it was read and its version is not
    // newer than this program's.
    regKeyStream(platform::RegistryKey* key, const std::string& valueName, int32_t direction);
    // Directions out and inout store the bytes written, as REG_BINARY, when
    // every write succeeded; otherwise the trace is issued and the value
    // keeps its previous contents.
    ~regKeyStream() override;
    regKeyStream(const regKeyStream&) = delete;
    regKeyStream& operator=(const regKeyStream&) = delete;

    int32_t getDirection() const { return mDirection; }
    // The value was read and is usable (directions in and inout; asking an
    // out stream is an assertion).
    bool found() const;
    // The last write succeeded and none failed before it.
    bool written() const { return mWritten && !mWriteFailed; }

    // The stream write; a write that does not fit is swallowed: it answers
    // 0, and the stream will store nothing.
    uint32_t write(const void* source, uint32_t n) override;
    // Gives up the value being written: the stream stores nothing, and the
    // value keeps its previous contents (a writer that failed half-way).
    void discard() { mWriteFailed = true; }

private:
    platform::RegistryKey* mKey;
    std::string mValueName;
    int32_t mDirection;
    bool mFound = false;
    bool mWritten = false;
    bool mWriteFailed = false;
    int64_t mWrittenEnd = 0;
};
