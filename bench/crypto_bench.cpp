// Throughput of the SHA-1 digest and the Blowfish cipher.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "utility/Blowfish.h"
#include "utility/SHA1.h"

namespace
{
std::vector<uint8_t> randomBytes(size_t size)
{
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

void BM_Sha1Digest(benchmark::State& state)
{
    const std::vector<uint8_t> data = randomBytes(static_cast<size_t>(state.range(0)));
    SHA1 sha;
    SHA1::Digest digest;
    for (auto _ : state) {
        sha.computeDigest(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Sha1Digest)->Arg(64)->Arg(4096)->Arg(1 << 20);

// The compression function alone, in its portable form (used where the
// processor has no SHA instructions).
void BM_Sha1Portable(benchmark::State& state)
{
    const std::vector<uint8_t> data = randomBytes(1 << 20);
    uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    for (auto _ : state) {
        sha1detail::compressPortable(h, data.data(), data.size() / 64);
        benchmark::DoNotOptimize(h);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Sha1Portable);

void BM_Sha1HexOfText(benchmark::State& state)
{
    const std::string text = "Core Libraries/Furniture/Living Room/Sofa 3-Seat.skp";
    for (auto _ : state)
        benchmark::DoNotOptimize(sha1Hex(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Sha1HexOfText);

// Each call runs the whole key schedule first; small records are dominated
// by it, whole files by the block cipher.
void BM_BlowfishEncrypt(benchmark::State& state)
{
    const std::vector<uint8_t> data = randomBytes(static_cast<size_t>(state.range(0)));
    const Blowfish cipher("benchmark key 20");
    std::vector<uint8_t> out;
    for (auto _ : state) {
        cipher.encrypt(data, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BlowfishEncrypt)->Arg(64)->Arg(32768)->Arg(1 << 20);

void BM_BlowfishDecrypt(benchmark::State& state)
{
    const Blowfish cipher("benchmark key 20");
    std::vector<uint8_t> enciphered;
    cipher.encrypt(randomBytes(static_cast<size_t>(state.range(0))), enciphered);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        cipher.decrypt(enciphered, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BlowfishDecrypt)->Arg(32768)->Arg(1 << 20);
}
