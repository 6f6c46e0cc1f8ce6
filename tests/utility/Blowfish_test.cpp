#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "utility/Blowfish.h"
#include "utility/DiagnosticsCapture.h"
#include "utility/StrUtils.h"

using namespace std::string_literals;

namespace
{
std::vector<uint8_t> fromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string keyFromHex(const std::string& hex)
{
    const std::vector<uint8_t> bytes = fromHex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// Reverses the byte order within each 4-byte half of every block: the
// published vectors pack the halves big-endian, this cipher little-endian.
std::vector<uint8_t> swapHalves(std::vector<uint8_t> bytes)
{
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        std::swap(bytes[i], bytes[i + 3]);
        std::swap(bytes[i + 1], bytes[i + 2]);
    }
    return bytes;
}

struct Vector
{
    std::string key, plain, cipher; // hex, as published (big-endian halves)
};

// Published Blowfish test vectors. The variable-key-length set uses the
// key F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677 cut to 16, 20 and 24
// bytes. The 8-byte-key vectors are used with the key written twice: key
// bytes are taken cyclically, so a doubled key gives the same cipher state
// (and a 16-byte key passes the key check).
const std::vector<Vector> kVectors = {
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00112233", "FEDCBA9876543210", "10851C0E3858DA9F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    {"00000000000000000000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"30000000000000003000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"0123456789ABCDEF0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
};

TEST(Blowfish, PublishedVectorsWithLittleEndianHalves)
{
    qvtest::DiagnosticsCapture capture;
    for (const Vector& v : kVectors) {
        Blowfish cipher(keyFromHex(v.key));
        const std::vector<uint8_t> plain = swapHalves(fromHex(v.plain));
        std::vector<uint8_t> enciphered;
        EXPECT_EQ(cipher.encrypt(plain, enciphered), 0) << v.key;
        EXPECT_EQ(enciphered, swapHalves(fromHex(v.cipher))) << v.key;

        std::vector<uint8_t> back;
        cipher.decrypt(enciphered, back);
        EXPECT_EQ(back, plain) << v.key;
    }
    EXPECT_EQ(capture.count(), 0u); // every key above is valid
}

TEST(Blowfish, BlocksAreIndependentAndPaddedWithZeros)
{
    Blowfish cipher(keyFromHex(kVectors[0].key));
    const std::vector<uint8_t> block = swapHalves(fromHex(kVectors[0].plain));
    const std::vector<uint8_t> expected = swapHalves(fromHex(kVectors[0].cipher));

    std::vector<uint8_t> twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    std::vector<uint8_t> out;
    EXPECT_EQ(cipher.encrypt(twice, out), 0);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8), expected);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8, out.end()), expected);

    // A short last block is completed with zeros.
    std::vector<uint8_t> zeros(8, 0);
    std::vector<uint8_t> zeroBlock;
    cipher.encrypt(zeros, zeroBlock);
    std::vector<uint8_t> oneByte = {0};
    std::vector<uint8_t> padded;
    EXPECT_EQ(cipher.encrypt(oneByte, padded), 7);
    EXPECT_EQ(padded, zeroBlock);
}

TEST(Blowfish, Lengths)
{
    Blowfish cipher("0123456789abcdef");
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_EQ(cipher.encrypt({}, out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(cipher.encrypt({42}, out), 7);
    EXPECT_EQ(out.size(), 8u);
    EXPECT_EQ(cipher.encrypt(std::vector<uint8_t>(8, 1), out), 0);
    EXPECT_EQ(out.size(), 8u);
    EXPECT_EQ(cipher.encrypt(std::vector<uint8_t>(9, 1), out), 7);
    EXPECT_EQ(out.size(), 16u);
}

TEST(Blowfish, RoundTripsKeepTheAddedZeros)
{
    Blowfish cipher("twenty-byte key 1234");
    const std::vector<uint8_t> data = {'p', 'l', 'a', 'n', 0, 'x', 0xff, 0x80, 0x01, 0x02};
    std::vector<uint8_t> enciphered;
    const uint8_t added = cipher.encrypt(data, enciphered);
    EXPECT_EQ(added, 6);
    std::vector<uint8_t> back;
    cipher.decrypt(enciphered, back);
    std::vector<uint8_t> expected = data;
    expected.resize(data.size() + added, 0);
    EXPECT_EQ(back, expected);

    // Texts: every zero byte is dropped, inner ones included.
    std::vector<uint8_t> text;
    EXPECT_EQ(cipher.encryptString("Shader source;", text), 2);
    EXPECT_EQ(cipher.decryptToString(text), "Shader source;");
    cipher.encryptString("ab\0cd"s, text);
    EXPECT_EQ(cipher.decryptToString(text), "abcd");

    // Another key gives garbage of the same length, without a report.
    qvtest::DiagnosticsCapture capture;
    Blowfish wrong("twenty-byte key 5678");
    std::vector<uint8_t> garbage;
    wrong.decrypt(enciphered, garbage);
    EXPECT_EQ(garbage.size(), enciphered.size());
    EXPECT_NE(garbage, expected);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(Blowfish, KeyCheck)
{
    EXPECT_FALSE(Blowfish::validKey(std::vector<uint8_t>(12, 1)));
    EXPECT_FALSE(Blowfish::validKey(std::vector<uint8_t>(18, 1)));
    EXPECT_FALSE(Blowfish::validKey(std::vector<uint8_t>(8, 1)));
    EXPECT_TRUE(Blowfish::validKey(std::vector<uint8_t>(16, 1)));
    EXPECT_TRUE(Blowfish::validKey(std::vector<uint8_t>(20, 1)));
    EXPECT_TRUE(Blowfish::validKey(std::vector<uint8_t>(56, 1)));

    qvtest::DiagnosticsCapture capture;
    Blowfish twelve(std::string(12, 'k'));
    Blowfish eighteen(std::string(18, 'k'));
    EXPECT_EQ(capture.assertions("validKey (_key)"), 2u);
    capture.clear();
    Blowfish sixteen(std::string(16, 'k'));
    EXPECT_EQ(capture.count(), 0u);

    // A reported key is used all the same: the 8-byte zero key gives the
    // published result of that key.
    Blowfish shortKey(std::string(8, '\0'));
    std::vector<uint8_t> out;
    shortKey.encrypt(std::vector<uint8_t>(8, 0), out);
    EXPECT_EQ(out, swapHalves(fromHex("4EF997456198DD78")));

    // An empty key cannot be taken cyclically: it is reported and adds
    // nothing to the cipher state, and the cipher still round-trips.
    Blowfish empty("");
    std::vector<uint8_t> back;
    empty.encrypt({1, 2, 3}, out);
    empty.decrypt(out, back);
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST(Blowfish, DecryptCompletesAShortInput)
{
    Blowfish cipher("0123456789abcdef");
    std::vector<uint8_t> enciphered;
    cipher.encrypt(std::vector<uint8_t>(8, 'a'), enciphered);
    enciphered.resize(5);
    qvtest::DiagnosticsCapture capture;
    std::vector<uint8_t> out;
    cipher.decrypt(enciphered, out);
    EXPECT_EQ(out.size(), 8u);
    EXPECT_EQ(capture.assertions("encryptedData.size() == lSize"), 1u);
}

TEST(Blowfish, RawBuffersReadOnlyTheirLength)
{
    Blowfish cipher("0123456789abcdef");
    // Exactly three bytes on the heap: reading a fourth would be caught by
    // the address sanitizer.
    auto source = std::make_unique<uint8_t[]>(3);
    source[0] = 'a';
    source[1] = 'b';
    source[2] = 'c';
    uint8_t destination[8] = {};
    EXPECT_EQ(cipher.encipherBuffer(source.get(), destination, 3), 8u);

    std::vector<uint8_t> viaVector;
    cipher.encrypt({'a', 'b', 'c'}, viaVector);
    EXPECT_EQ(std::vector<uint8_t>(destination, destination + 8), viaVector);

    uint8_t plain[8] = {};
    cipher.decipherBuffer(destination, plain, 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), 3), "abc");
    EXPECT_EQ(plain[3], 0);

    uint8_t untouched[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(cipher.encipherBuffer(source.get(), untouched, 0), 0u);
    cipher.decipherBuffer(destination, untouched, 0);
    EXPECT_EQ(untouched[0], 7);
}
}
