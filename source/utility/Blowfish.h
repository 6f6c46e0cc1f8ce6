// The Blowfish block cipher in electronic-codebook mode, the last block
// completed with zero bytes. Used to read and write enciphered records and
// data files of the program; the keys belong to the callers.
//
// The two 32-bit halves of a block are read and written little-endian
// (bytes 0-3 the left half, 4-7 the right half, least significant first),
// which is the byte order of every stored enciphered file; reference
// Blowfish packs them big-endian. Key bytes are packed most significant
// first, as in reference Blowfish.
//
// This is compatibility with stored data, not protection: never use it for
// user secrets, and never log a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Blowfish
{
public:
    // Copies the key. A key that is not valid is reported and used all the
    // same.
    explicit Blowfish(const std::string& key);

    // More than 12 bytes and a multiple of 4 (16, 20, 24, ...).
    static bool validKey(const std::vector<uint8_t>& key);

    // out = the data completed with zeros to a multiple of 8, enciphered;
    // answers the number of zero bytes added (0 to 7).
    uint8_t encrypt(const std::vector<uint8_t>& data, std::vector<uint8_t>& out) const;
    // out = the deciphered data (a length that is not a multiple of 8 is
    // reported and completed with zeros).
    void decrypt(const std::vector<uint8_t>& encryptedData, std::vector<uint8_t>& out) const;
    uint8_t encryptString(const std::string& text, std::vector<uint8_t>& out) const;
    // The deciphered bytes without any zero byte.
    std::string decryptToString(const std::vector<uint8_t>& data) const;

    // Enciphers ceil(length / 8) blocks from source into destination (which
    // has room for them); source bytes beyond length are not read, a partial
    // last block is completed with zeros. Answers the padded length.
    size_t encipherBuffer(const uint8_t* source, uint8_t* destination, size_t length) const;
    // Deciphers ceil(length / 8) whole blocks from source into destination.
    void decipherBuffer(const uint8_t* source, uint8_t* destination, size_t length) const;

private:
    struct State;
    void makeState(State& state) const;

    std::vector<uint8_t> _key;
};
