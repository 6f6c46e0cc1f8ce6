#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "utility/SHA1.h"

namespace
{
std::string digestHex(const std::string& message)
{
    SHA1 sha;
    SHA1::Digest digest;
    sha.computeDigest(message, digest);
    return SHA1::toHex(digest);
}

TEST(SHA1Digest, FipsVectors)
{
    EXPECT_EQ(digestHex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(digestHex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(digestHex(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(SHA1Digest, PaddingAtTheBlockBorders)
{
    // 55 bytes leave room for the length in the last block, 56 do not.
    EXPECT_EQ(digestHex(std::string(55, 'a')), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
    EXPECT_EQ(digestHex(std::string(56, 'a')), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
    EXPECT_EQ(digestHex(std::string(64, 'a')), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
}

TEST(SHA1Digest, PiecesGiveTheSameDigestAsTheWhole)
{
    std::mt19937 random(1125);
    std::string message(10000, '\0');
    for (char& c : message)
        c = static_cast<char>(random());
    SHA1::Digest whole;
    SHA1().computeDigest(message, whole);

    for (size_t piece : {1u, 3u, 63u, 64u, 65u, 1000u}) {
        SHA1 sha;
        for (size_t at = 0; at < message.size(); at += piece)
            sha.update(message.data() + at, std::min(piece, message.size() - at));
        SHA1::Digest digest;
        sha.getDigest(digest);
        EXPECT_EQ(digest, whole) << piece;
        // Asking again gives the same digest.
        SHA1::Digest again;
        sha.getDigest(again);
        EXPECT_EQ(again, whole);
    }
}

TEST(SHA1Digest, BothCompressionFormsAgree)
{
    if (!sha1detail::hasShaInstructions())
        GTEST_SKIP() << "no SHA instructions on this processor";
    std::mt19937 random(42);
    std::vector<uint8_t> data(64 * 37);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    for (size_t blocks : {1u, 2u, 37u}) {
        uint32_t portable[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
        uint32_t accelerated[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
        sha1detail::compressPortable(portable, data.data(), blocks);
        sha1detail::compressShaInstructions(accelerated, data.data(), blocks);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(portable[i], accelerated[i]) << blocks << " blocks, word " << i;
    }
}

TEST(SHA1Digest, TextForms)
{
    EXPECT_EQ(sha1Uuid("abc"), "{a9993e36-4706-516a-ba3e-25717850c26c}");

    SHA1::Digest digest;
    digest.fill(0xFF);
    EXPECT_EQ(SHA1::toUuid(digest), "{ffffffff-ffff-5fff-bfff-ffffffffffff}");
    digest.fill(0x00);
    EXPECT_EQ(SHA1::toUuid(digest), "{00000000-0000-5000-8000-000000000000}");
    EXPECT_EQ(SHA1::toHex(digest), std::string(40, '0'));

    // No name space is mixed in: the identifier is the digest of the text.
    SHA1().computeDigest("house", digest);
    const std::string hex = SHA1::toHex(digest);
    const std::string uuid = sha1Uuid("house");
    ASSERT_EQ(uuid.size(), 38u);
    EXPECT_EQ(uuid.substr(1, 8), hex.substr(0, 8));
    EXPECT_EQ(uuid[15], '5');
    EXPECT_NE(std::string("89ab").find(uuid[20]), std::string::npos);
}

TEST(SHA1Digest, InputAfterTheDigestFailsUntilReset)
{
    SHA1 sha;
    sha.update(std::string("abc"));
    SHA1::Digest digest;
    sha.getDigest(digest);
    try {
        sha.update(std::string("more"));
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("!mComputed"), std::string::npos) << error.what();
    }
    try {
        sha.getDigest(digest);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("!mCorrupted"), std::string::npos) << error.what();
    }
    EXPECT_THROW(sha.update(std::string("x")), std::runtime_error);

    sha.reset();
    sha.update(std::string("abc"));
    sha.getDigest(digest);
    EXPECT_EQ(SHA1::toHex(digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// A message that has reached the largest bit count it can hold.
class NearlyFullSHA1 : public SHA1
{
public:
    NearlyFullSHA1()
    {
        mLength[0] = 0xFFFFFFF0u; // 2^64 - 16 bits: two more bytes wrap it
        mLength[1] = 0xFFFFFFFFu;
    }
};

TEST(SHA1Digest, MessageLongerThanTheBitCountIsCorrupted)
{
    NearlyFullSHA1 sha;
    sha.update(std::string("a"));
    sha.update(std::string("bcd")); // the second byte wraps the count
    EXPECT_THROW(sha.update(std::string("e")), std::runtime_error);
    SHA1::Digest digest;
    EXPECT_THROW(sha.getDigest(digest), std::runtime_error);
    sha.computeDigest("abc", digest); // reset makes it usable again
    EXPECT_EQ(SHA1::toHex(digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(SHA1Digest, FreeFunctionsUseTheSharedInstanceAfterAFailure)
{
    SHA1* shared = SHA1::instance();
    ASSERT_EQ(shared, SHA1::instance());
    shared->reset();
    shared->update(std::string("x"));
    SHA1::Digest digest;
    shared->getDigest(digest);
    EXPECT_THROW(shared->update(std::string("y")), std::runtime_error);
    // The free functions start with a reset, so a failed use does not stick.
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}
}
