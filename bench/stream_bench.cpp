// Throughput of the stream layer: one million small records (a 16-bit and
// a 32-bit integer, a double and a short text) written and read back
// through the memory streams and the file stream.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "objectmodel/baseIOStream.h"

namespace {

constexpr int32_t recordCount = 1000000;

const std::string& textFor(int32_t i)
{
    static const std::vector<std::string> texts = {"wall", "door", "window", "room 12", "", "stairs", "cabinet A"};
    return texts[static_cast<size_t>(i) % texts.size()];
}

void writeRecords(baseIOStream& stream)
{
    for (int32_t i = 0; i < recordCount; ++i) {
        stream.write2(static_cast<int16_t>(i));
        stream.write4(i * 7);
        stream.write8(static_cast<double>(i) * 0.25);
        stream.writeString(textFor(i));
    }
}

// Returns a checksum so that the reads cannot be optimised away.
int64_t readRecords(baseIOStream& stream)
{
    int64_t sum = 0;
    int16_t s = 0;
    int32_t n = 0;
    double d = 0;
    std::string text;
    for (int32_t i = 0; i < recordCount; ++i) {
        stream.read2(s).read4(n).read8(d).readString(text);
        sum += s + n + static_cast<int64_t>(d) + static_cast<int64_t>(text.size());
    }
    return sum;
}

int64_t bytesPerPass()
{
    int64_t total = 0;
    for (int32_t i = 0; i < recordCount; ++i)
        total += 2 + 4 + 8 + 4 + static_cast<int64_t>(textFor(i).size()) + 1;
    return total;
}

std::filesystem::path benchFile()
{
    return std::filesystem::temp_directory_path() / ("quorvane_stream_bench_" + std::to_string(::getpid()) + ".bin");
}

// Into a stream whose vector already has its capacity (emptied between
// passes): the cost of the stream layer itself.
void BM_MemoryStreamWrite(benchmark::State& state)
{
    memoryBufferIOStream stream;
    writeRecords(stream);
    for (auto _ : state) {
        stream.assign("", 0);
        writeRecords(stream);
        benchmark::DoNotOptimize(stream.getData().data());
    }
    state.SetBytesProcessed(state.iterations() * bytesPerPass());
}
BENCHMARK(BM_MemoryStreamWrite)->Unit(benchmark::kMillisecond);

// A new stream for each pass: the vector grows from nothing, so the pass
// also pays for fresh memory from the system.
void BM_MemoryStreamWriteFresh(benchmark::State& state)
{
    for (auto _ : state) {
        memoryBufferIOStream stream;
        writeRecords(stream);
        benchmark::DoNotOptimize(stream.getData().data());
    }
    state.SetBytesProcessed(state.iterations() * bytesPerPass());
}
BENCHMARK(BM_MemoryStreamWriteFresh)->Unit(benchmark::kMillisecond);

void BM_MemoryStreamRead(benchmark::State& state)
{
    memoryBufferIOStream stream;
    writeRecords(stream);
    for (auto _ : state) {
        stream.seek(0);
        benchmark::DoNotOptimize(readRecords(stream));
    }
    state.SetBytesProcessed(state.iterations() * bytesPerPass());
}
BENCHMARK(BM_MemoryStreamRead)->Unit(benchmark::kMillisecond);

void BM_CallerVectorStreamRead(benchmark::State& state)
{
    std::vector<unsigned char> blob;
    {
        Dyn_BuffIOStream writer(blob, baseIOStream::currentVersion, baseIOStream::streamWrite);
        writeRecords(writer);
    }
    for (auto _ : state) {
        Dyn_BuffIOStream reader(blob, baseIOStream::currentVersion, baseIOStream::streamRead);
        benchmark::DoNotOptimize(readRecords(reader));
    }
    state.SetBytesProcessed(state.iterations() * bytesPerPass());
}
BENCHMARK(BM_CallerVectorStreamRead)->Unit(benchmark::kMillisecond);

void BM_FileStreamWrite(benchmark::State& state)
{
    const std::string path = benchFile().string();
    for (auto _ : state) {
        fileIOStream stream(path, baseIOStream::currentVersion, baseIOStream::streamWrite);
        if (!stream.isOpen()) {
            state.SkipWithError("cannot create the benchmark file");
            break;
        }
        writeRecords(stream);
        stream.close();
    }
    state.SetBytesProcessed(state.iterations() * bytesPerPass());
    std::filesystem::remove(path);
}
BENCHMARK(BM_FileStreamWrite)->Unit(benchmark::kMillisecond);

void BM_FileStreamRead(benchmark::State& state)
{
    const std::string path = benchFile().string();
    {
        fileIOStream stream(path, baseIOStream::currentVersion, baseIOStream::streamWrite);
        if (!stream.isOpen()) {
            state.SkipWithError("cannot create the benchmark file");
            return;
        }
        writeRecords(stream);
        stream.close();
    }
    for (auto _ : state) {
        fileIOStream stream(path, baseIOStream::currentVersion, baseIOStream::streamRead);
        benchmark::DoNotOptimize(readRecords(stream));
    }
    state.SetBytesProcessed(state.iterations() * bytesPerPass());
    std::filesystem::remove(path);
}
BENCHMARK(BM_FileStreamRead)->Unit(benchmark::kMillisecond);

} // namespace
