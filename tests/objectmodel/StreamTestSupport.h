// Shared helpers of the stream tests: the code a call throws, and every
// kind of stream made over the same starting bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objectmodel/baseIOStream.h"

namespace streamtest
{

// The baseIOStream::exception a call throws, or nullopt when it returns.
template <typename F>
std::optional<int> thrownCode(F&& call)
{
    try {
        call();
    } catch (baseIOStream::exception code) {
        return static_cast<int>(code);
    }
    return std::nullopt;
}

inline std::vector<unsigned char> bytes(std::initializer_list<int> values)
{
    std::vector<unsigned char> out;
    for (int v : values)
        out.push_back(static_cast<unsigned char>(v));
    return out;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

inline std::vector<unsigned char> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One stream of a given kind over given starting bytes, with whatever it
// needs kept alive beside it.
struct StreamUnderTest
{
    std::vector<unsigned char> block;       // buffIOStream's block / Dyn_BuffIOStream's vector
    std::filesystem::path path;             // fileIOStream's file
    std::unique_ptr<baseIOStream> stream;
};

enum class Kind
{
    buff,
    memory,
    dyn,
    file,
};

inline const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::buff:
        return "buffIOStream";
    case Kind::memory:
        return "memoryBufferIOStream";
    case Kind::dyn:
        return "Dyn_BuffIOStream";
    case Kind::file:
        return "fileIOStream";
    }
    return "?";
}

// A stream of the kind, positioned at 0, whose content is the given bytes.
// folder is used by the file kind only.
inline std::unique_ptr<StreamUnderTest> makeStream(Kind kind, const std::vector<unsigned char>& content,
                                                   const std::filesystem::path& folder,
                                                   int32_t version = baseIOStream::currentVersion)
{
    auto made = std::make_unique<StreamUnderTest>();
    switch (kind) {
    case Kind::buff:
        made->block = content;
        made->stream = std::make_unique<buffIOStream>(made->block.data(), static_cast<int64_t>(made->block.size()),
                                                      version, baseIOStream::streamUpdate);
        break;
    case Kind::memory: {
        auto memory = std::make_unique<memoryBufferIOStream>(version, baseIOStream::streamUpdate, 0);
        memory->assign(content.data(), static_cast<uint32_t>(content.size()));
        made->stream = std::move(memory);
        break;
    }
    case Kind::dyn:
        made->block = content;
        made->stream = std::make_unique<Dyn_BuffIOStream>(made->block, version, baseIOStream::streamUpdate);
        break;
    case Kind::file:
        made->path = folder / "content.bin";
        writeFile(made->path, content);
        made->stream = std::make_unique<fileIOStream>(made->path.string(), version, baseIOStream::streamRead);
        break;
    }
    return made;
}

} // namespace streamtest
