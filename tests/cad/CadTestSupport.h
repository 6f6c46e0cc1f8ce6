// Helpers of the drafting tests: records built byte by byte, and round
// trips through memory streams.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "geometry/Segment2D.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/lobject.h"

namespace cadtest
{
// Restores the process-wide pick tolerance.
class PickToleranceScope
{
public:
    explicit PickToleranceScope(double tolerance) : mPrevious(Line::getPickTolerance())
    {
        Line::setPickTolerance(tolerance);
    }
    ~PickToleranceScope() { Line::setPickTolerance(mPrevious); }
    PickToleranceScope(const PickToleranceScope&) = delete;
    PickToleranceScope& operator=(const PickToleranceScope&) = delete;

private:
    double mPrevious;
};

// Little-endian bytes of an old record.
class Bytes
{
public:
    Bytes& u8(int value)
    {
        data.push_back(static_cast<unsigned char>(value));
        return *this;
    }
    Bytes& i16(int value)
    {
        const auto v = static_cast<uint16_t>(value);
        u8(v & 0xff);
        return u8(v >> 8);
    }
    Bytes& i32(int64_t value)
    {
        const auto v = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<int>((v >> shift) & 0xff));
        return *this;
    }
    Bytes& f64(double value)
    {
        uint64_t raw = 0;
        std::memcpy(&raw, &value, sizeof raw);
        for (int shift = 0; shift < 64; shift += 8)
            u8(static_cast<int>((raw >> shift) & 0xff));
        return *this;
    }
    // A segment as five doubles.
    Bytes& segment(double x, double y, double dx, double dy, double length)
    {
        return f64(x).f64(y).f64(dx).f64(dy).f64(length);
    }
    Bytes& zeros(int count)
    {
        for (int i = 0; i < count; ++i)
            u8(0);
        return *this;
    }

    std::vector<unsigned char> data;
};

// The bytes an object's write gives at a version.
inline std::vector<unsigned char> bytesOf(const lobject& object, int32_t version = baseIOStream::currentVersion)
{
    memoryBufferIOStream stream(version);
    object.write(stream);
    return stream.getData();
}

// Reads the bytes into the object at a version; answers the bytes left.
inline int64_t readInto(lobject& object, const std::vector<unsigned char>& bytes, int32_t version)
{
    memoryBufferIOStream stream(version);
    stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    object.read(stream);
    return stream.size() - stream.tell();
}
} // namespace cadtest
