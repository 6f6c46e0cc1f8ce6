#include "utility/SHA1.h"

#include <algorithm>
#include <cstring>

#include "error/Checks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define QV_SHA1_X86 1
#endif

namespace sha1detail
{
namespace
{
inline uint32_t rol(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

inline uint32_t loadBig(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
}

// The 80 rounds over a 16-word circular message schedule.
#define QV_W0(i) (w[i] = loadBig(data + 4 * (i)))
#define QV_W(i) (w[(i) & 15] = rol(w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ w[(i) & 15], 1))
#define QV_R0(v, x, y, z, u, i)                                          \
    u += ((x & (y ^ z)) ^ z) + QV_W0(i) + 0x5A827999u + rol(v, 5); \
    x = rol(x, 30);
#define QV_R1(v, x, y, z, u, i)                                         \
    u += ((x & (y ^ z)) ^ z) + QV_W(i) + 0x5A827999u + rol(v, 5); \
    x = rol(x, 30);
#define QV_R2(v, x, y, z, u, i)                                \
    u += (x ^ y ^ z) + QV_W(i) + 0x6ED9EBA1u + rol(v, 5); \
    x = rol(x, 30);
#define QV_R3(v, x, y, z, u, i)                                              \
    u += (((x | y) & z) | (x & y)) + QV_W(i) + 0x8F1BBCDCu + rol(v, 5); \
    x = rol(x, 30);
#define QV_R4(v, x, y, z, u, i)                                \
    u += (x ^ y ^ z) + QV_W(i) + 0xCA62C1D6u + rol(v, 5); \
    x = rol(x, 30);
#define QV_FIVE(R, i)           \
    R(a, b, c, d, e, (i) + 0) \
    R(e, a, b, c, d, (i) + 1) \
    R(d, e, a, b, c, (i) + 2) \
    R(c, d, e, a, b, (i) + 3) \
    R(b, c, d, e, a, (i) + 4)

void compressPortable(uint32_t state[5], const uint8_t* data, size_t blocks)
{
    uint32_t w[16];
    for (; blocks > 0; --blocks, data += 64) {
        uint32_t a = state[0];
        uint32_t b = state[1];
        uint32_t c = state[2];
        uint32_t d = state[3];
        uint32_t e = state[4];
        QV_FIVE(QV_R0, 0)
        QV_FIVE(QV_R0, 5)
        QV_FIVE(QV_R0, 10)
        QV_R0(a, b, c, d, e, 15)
        QV_R1(e, a, b, c, d, 16)
        QV_R1(d, e, a, b, c, 17)
        QV_R1(c, d, e, a, b, 18)
        QV_R1(b, c, d, e, a, 19)
        QV_FIVE(QV_R2, 20)
        QV_FIVE(QV_R2, 25)
        QV_FIVE(QV_R2, 30)
        QV_FIVE(QV_R2, 35)
        QV_FIVE(QV_R3, 40)
        QV_FIVE(QV_R3, 45)
        QV_FIVE(QV_R3, 50)
        QV_FIVE(QV_R3, 55)
        QV_FIVE(QV_R4, 60)
        QV_FIVE(QV_R4, 65)
        QV_FIVE(QV_R4, 70)
        QV_FIVE(QV_R4, 75)
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
}

#undef QV_W0
#undef QV_W
#undef QV_R0
#undef QV_R1
#undef QV_R2
#undef QV_R3
#undef QV_R4
#undef QV_FIVE

#ifdef QV_SHA1_X86
bool hasShaInstructions()
{
    static const bool has = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
            return false;
        const bool ssse3 = (ecx & (1u << 9)) != 0;
        const bool sse41 = (ecx & (1u << 19)) != 0;
        if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
            return false;
        const bool sha = (ebx & (1u << 29)) != 0;
        return ssse3 && sse41 && sha;
    }();
    return has;
}

// Four rounds at a time with the SHA extensions; the message schedule runs
// alongside in four registers.
__attribute__((target("sha,sse4.1,ssse3"))) void compressShaInstructions(uint32_t state[5], const uint8_t* data,
                                                                            size_t blocks)
{
    const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    abcd = _mm_shuffle_epi32(abcd, 0x1B);

    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abcdSave = abcd;
        const __m128i e0Save = e0;
        __m128i e1;

        // Rounds 0-3
        __m128i msg0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 0)), mask);
        e0 = _mm_add_epi32(e0, msg0);
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);

        // Rounds 4-7
        __m128i msg1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16)), mask);
        e1 = _mm_sha1nexte_epu32(e1, msg1);
        e0 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 0);
        msg0 = _mm_sha1msg1_epu32(msg0, msg1);

        // Rounds 8-11
        __m128i msg2 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 32)), mask);
        e0 = _mm_sha1nexte_epu32(e0, msg2);
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
        msg1 = _mm_sha1msg1_epu32(msg1, msg2);
        msg0 = _mm_xor_si128(msg0, msg2);

        // Rounds 12-15
        __m128i msg3 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 48)), mask);
        e1 = _mm_sha1nexte_epu32(e1, msg3);
        e0 = abcd;
        msg0 = _mm_sha1msg2_epu32(msg0, msg3);
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 0);
        msg2 = _mm_sha1msg1_epu32(msg2, msg3);
        msg1 = _mm_xor_si128(msg1, msg3);

// One group of four rounds from 16 on: E takes the schedule word, the
// schedule advances by one register.
#define QV_SHA_GROUP(eIn, eOut, mCur, mPrev, mNext, mXor, f) \
    eIn = _mm_sha1nexte_epu32(eIn, mCur);                    \
    eOut = abcd;                                             \
    mPrev = _mm_sha1msg2_epu32(mPrev, mCur);                 \
    abcd = _mm_sha1rnds4_epu32(abcd, eIn, f);                \
    mNext = _mm_sha1msg1_epu32(mNext, mCur);                 \
    mXor = _mm_xor_si128(mXor, mCur);

        QV_SHA_GROUP(e0, e1, msg0, msg1, msg3, msg2, 0) // 16-19
        QV_SHA_GROUP(e1, e0, msg1, msg2, msg0, msg3, 1) // 20-23
        QV_SHA_GROUP(e0, e1, msg2, msg3, msg1, msg0, 1) // 24-27
        QV_SHA_GROUP(e1, e0, msg3, msg0, msg2, msg1, 1) // 28-31
        QV_SHA_GROUP(e0, e1, msg0, msg1, msg3, msg2, 1) // 32-35
        QV_SHA_GROUP(e1, e0, msg1, msg2, msg0, msg3, 1) // 36-39
        QV_SHA_GROUP(e0, e1, msg2, msg3, msg1, msg0, 2) // 40-43
        QV_SHA_GROUP(e1, e0, msg3, msg0, msg2, msg1, 2) // 44-47
        QV_SHA_GROUP(e0, e1, msg0, msg1, msg3, msg2, 2) // 48-51
        QV_SHA_GROUP(e1, e0, msg1, msg2, msg0, msg3, 2) // 52-55
        QV_SHA_GROUP(e0, e1, msg2, msg3, msg1, msg0, 2) // 56-59
        QV_SHA_GROUP(e1, e0, msg3, msg0, msg2, msg1, 3) // 60-63
        QV_SHA_GROUP(e0, e1, msg0, msg1, msg3, msg2, 3) // 64-67
#undef QV_SHA_GROUP

        // Rounds 68-71
        e1 = _mm_sha1nexte_epu32(e1, msg1);
        e0 = abcd;
        msg2 = _mm_sha1msg2_epu32(msg2, msg1);
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 3);
        msg3 = _mm_xor_si128(msg3, msg1);

        // Rounds 72-75
        e0 = _mm_sha1nexte_epu32(e0, msg2);
        e1 = abcd;
        msg3 = _mm_sha1msg2_epu32(msg3, msg2);
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 3);

        // Rounds 76-79
        e1 = _mm_sha1nexte_epu32(e1, msg3);
        e0 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 3);

        e0 = _mm_sha1nexte_epu32(e0, e0Save);
        abcd = _mm_add_epi32(abcd, abcdSave);
    }

    abcd = _mm_shuffle_epi32(abcd, 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}
#else
bool hasShaInstructions()
{
    return false;
}

void compressShaInstructions(uint32_t state[5], const uint8_t* data, size_t blocks)
{
    compressPortable(state, data, blocks);
}
#endif
}

namespace
{
void compress(uint32_t state[5], const uint8_t* data, size_t blocks)
{
    static const bool accelerated = sha1detail::hasShaInstructions();
    if (accelerated)
        sha1detail::compressShaInstructions(state, data, blocks);
    else
        sha1detail::compressPortable(state, data, blocks);
}
}

SHA1::SHA1()
{
    reset();
}

SHA1::~SHA1() = default;

SHA1* SHA1::instance()
{
    // Kept until the process ends.
    static SHA1* shared = new SHA1;
    return shared;
}

void SHA1::reset()
{
    mState[0] = 0x67452301u;
    mState[1] = 0xEFCDAB89u;
    mState[2] = 0x98BADCFEu;
    mState[3] = 0x10325476u;
    mState[4] = 0xC3D2E1F0u;
    mBlock.fill(0);
    mLength[0] = 0;
    mLength[1] = 0;
    mBlockIndex = 0;
    mComputed = false;
    mCorrupted = false;
}

void SHA1::update(const void* data, size_t size)
{
    QV_CHECK(!mCorrupted);
    if (mComputed) {
        mCorrupted = true;
        QV_CHECK(!mComputed);
    }
    if (size == 0)
        return;

    // The message may hold at most 2^64 - 1 bits: the byte that makes the
    // bit count wrap to zero is the last one taken, and marks the object
    // corrupted.
    const uint64_t bits = (static_cast<uint64_t>(mLength[1]) << 32) | mLength[0];
    const uint64_t untilWrap = ((~bits) >> 3) + 1;
    size_t count = size;
    bool wraps = false;
    if (static_cast<uint64_t>(count) >= untilWrap) {
        count = static_cast<size_t>(untilWrap);
        wraps = true;
    }
    const uint64_t newBits = bits + 8 * static_cast<uint64_t>(count);
    mLength[0] = static_cast<uint32_t>(newBits);
    mLength[1] = static_cast<uint32_t>(newBits >> 32);

    const auto* bytes = static_cast<const uint8_t*>(data);
    if (mBlockIndex > 0) {
        const size_t take = std::min<size_t>(count, 64 - mBlockIndex);
        std::memcpy(mBlock.data() + mBlockIndex, bytes, take);
        mBlockIndex += static_cast<uint32_t>(take);
        bytes += take;
        count -= take;
        if (mBlockIndex == 64) {
            compress(mState, mBlock.data(), 1);
            mBlockIndex = 0;
        }
    }
    if (count >= 64) {
        const size_t blocks = count / 64;
        compress(mState, bytes, blocks);
        bytes += blocks * 64;
        count -= blocks * 64;
    }
    if (count > 0) {
        std::memcpy(mBlock.data(), bytes, count);
        mBlockIndex = static_cast<uint32_t>(count);
    }
    if (wraps)
        mCorrupted = true;
}

void SHA1::finish()
{
    QV_CHECK(mBlockIndex < mBlock.size());
    mBlock[mBlockIndex++] = 0x80;
    if (mBlockIndex > 56) {
        std::fill(mBlock.begin() + mBlockIndex, mBlock.end(), 0);
        compress(mState, mBlock.data(), 1);
        mBlockIndex = 0;
    }
    std::fill(mBlock.begin() + mBlockIndex, mBlock.begin() + 56, 0);
    for (int i = 0; i < 4; ++i) {
        mBlock[56 + i] = static_cast<uint8_t>(mLength[1] >> (24 - 8 * i));
        mBlock[60 + i] = static_cast<uint8_t>(mLength[0] >> (24 - 8 * i));
    }
    compress(mState, mBlock.data(), 1);
    mBlock.fill(0);
    mBlockIndex = 0;
    mLength[0] = 0;
    mLength[1] = 0;
    mComputed = true;
}

void SHA1::getDigest(Digest& out)
{
    QV_CHECK(!mCorrupted);
    if (!mComputed)
        finish();
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<uint8_t>(mState[i] >> 24);
        out[4 * i + 1] = static_cast<uint8_t>(mState[i] >> 16);
        out[4 * i + 2] = static_cast<uint8_t>(mState[i] >> 8);
        out[4 * i + 3] = static_cast<uint8_t>(mState[i]);
    }
}

void SHA1::computeDigest(const void* data, size_t size, Digest& out)
{
    reset();
    update(data, size);
    getDigest(out);
}

namespace
{
constexpr char kHexDigits[] = "0123456789abcdef";

void appendHex(std::string& out, uint8_t byte)
{
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}
}

std::string SHA1::toHex(const Digest& digest)
{
    std::string out;
    out.reserve(40);
    for (uint8_t byte : digest)
        appendHex(out, byte);
    return out;
}

std::string SHA1::toUuid(const Digest& digest)
{
    Digest copy = digest;
    copy[6] = static_cast<uint8_t>((copy[6] & 0x0F) | 0x50);
    copy[8] = static_cast<uint8_t>((copy[8] & 0x3F) | 0x80);
    std::string out;
    out.reserve(38);
    out += '{';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        appendHex(out, copy[static_cast<size_t>(i)]);
    }
    out += '}';
    return out;
}

std::string sha1Hex(std::string_view text)
{
    SHA1* sha1 = SHA1::instance();
    QV_CHECK_NOT_NULL(sha1);
    SHA1::Digest digest;
    sha1->computeDigest(text, digest);
    return SHA1::toHex(digest);
}

std::string sha1Uuid(std::string_view text)
{
    SHA1* sha1 = SHA1::instance();
    QV_CHECK_NOT_NULL(sha1);
    SHA1::Digest digest;
    sha1->computeDigest(text, digest);
    return SHA1::toUuid(digest);
}
