// SHA-1 digests (FIPS 180-1) of byte sequences, and the two text forms the
// program stores: 40 lower-case hex digits, and a brace-enclosed identifier
// in the layout of a UUID made from the digest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SHA1
{
public:
    using Digest = std::array<uint8_t, 20>;

    SHA1();
    virtual ~SHA1();

    // The process-wide object (UI thread only: it has no lock).
    static SHA1* instance();

    // Starts a new message.
    void reset();
    // Appends bytes to the message. Throws (and marks the object corrupted
    // until reset) when the digest has been finished or the message grows
    // beyond 2^64 - 1 bits.
    void update(const void* data, size_t size);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
    void update(const std::vector<uint8_t>& bytes) { update(bytes.data(), bytes.size()); }
    // Finishes the message (once) and gives the digest.
    void getDigest(Digest& out);
    // reset, update, getDigest.
    void computeDigest(const void* data, size_t size, Digest& out);
    void computeDigest(std::string_view bytes, Digest& out) { computeDigest(bytes.data(), bytes.size(), out); }

    // 40 lower-case hex digits.
    static std::string toHex(const Digest& digest);
    // "{xxxxxxxx-xxxx-5xxx-yxxx-xxxxxxxxxxxx}" from the first 16 bytes with
    // the version (5) and variant bits set; no name space is mixed in.
    static std::string toUuid(const Digest& digest);

protected:
    void finish();

    uint32_t mState[5] = {};
    std::array<uint8_t, 64> mBlock = {};
    uint32_t mLength[2] = {}; // message length in bits: low word, high word
    uint32_t mBlockIndex = 0;
    bool mComputed = false;
    bool mCorrupted = false;
};

// The digest of the text's bytes as hex digits / as an identifier, computed
// on SHA1::instance().
std::string sha1Hex(std::string_view text);
std::string sha1Uuid(std::string_view text);

namespace sha1detail
{
// The compression function over whole 64-byte blocks: the portable form and
// the form using the processor's SHA instructions (when it has them).
void compressPortable(uint32_t state[5], const uint8_t* data, size_t blocks);
bool hasShaInstructions();
void compressShaInstructions(uint32_t state[5], const uint8_t* data, size_t blocks);
}
