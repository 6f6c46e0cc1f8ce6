// BitField<N>: a fixed set of N bits stored as N/8 bytes, byte k holding
// bits 8k to 8k+7 with bit 8k in its least significant place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

template <size_t N>
class BitField
{
    static_assert(N % 32 == 0, "BitField holds whole 32-bit words");

public:
    static constexpr size_t byteCount = N / 8;
    static constexpr size_t wordCount = N / 32;

    // n outside the set throws std::out_of_range.
    bool test(size_t n) const
    {
        check(n);
        return (mBytes[n / 8] >> (n % 8) & 1u) != 0;
    }
    void set(size_t n, bool value = true)
    {
        check(n);
        const auto mask = static_cast<uint8_t>(1u << (n % 8));
        mBytes[n / 8] = value ? static_cast<uint8_t>(mBytes[n / 8] | mask) : static_cast<uint8_t>(mBytes[n / 8] & ~mask);
    }
    void reset() { mBytes.fill(0); }

    const std::array<uint8_t, byteCount>& bytes() const { return mBytes; }
    std::array<uint8_t, byteCount>& bytes() { return mBytes; }

    // Word i holds bits 32i to 32i+31.
    uint32_t word(size_t i) const
    {
        uint32_t w = 0;
        for (size_t b = 0; b < 4; ++b)
            w |= static_cast<uint32_t>(mBytes.at(4 * i + b)) << (8 * b);
        return w;
    }
    void setWord(size_t i, uint32_t w)
    {
        for (size_t b = 0; b < 4; ++b)
            mBytes.at(4 * i + b) = static_cast<uint8_t>(w >> (8 * b));
    }

    bool operator==(const BitField&) const = default;

private:
    static void check(size_t n)
    {
        if (n >= N)
            throw std::out_of_range("invalid bitset<N> position");
    }
    std::array<uint8_t, byteCount> mBytes{};
};
