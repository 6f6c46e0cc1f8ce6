// The input layout the fuzz targets share: byte 0 selects what is read,
// bytes 1 and 2 give a stream version (little-endian) folded into the range
// of versions the target reads, and the rest is the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fuzzsupport
{
struct FuzzInput
{
    uint8_t selector = 0;
    int32_t version = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The parts of an input; nothing for inputs shorter than the three leading
// bytes. Versions run from oldest to newest (both included).
inline std::optional<FuzzInput> splitInput(const uint8_t* data, size_t size, int32_t oldest, int32_t newest)
{
    constexpr size_t headerSize = 3;
    if (data == nullptr || size < headerSize || newest < oldest)
        return std::nullopt;
    FuzzInput input;
    input.selector = data[0];
    const int32_t rawVersion = data[1] | (data[2] << 8);
    input.version = oldest + rawVersion % (newest - oldest + 1);
    input.data = data + headerSize;
    input.size = size - headerSize;
    return input;
}
} // namespace fuzzsupport
