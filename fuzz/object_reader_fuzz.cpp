// Fuzz target of the object reader: random bytes are read as one object
// record (readObject on a memory stream) or as the body of a floor plan.
//
// Input: byte 0 selects what is read (bit 0: a floor's body, else an object
// record; bit 1: a guarded record), bytes 1 and 2 give the stream's
// version (little-endian, folded into the versions the program reads), the
// rest is the stream.
//
// A damaged input may end the read with a stream exception, an ArtException
// from a failed check, or at a part of the program that is not built yet;
// anything else (a crash, a leak, undefined behaviour, any other exception)
// is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "cad/picture.h"
#include "document/plan.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "objectmodel/Group.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
constexpr int32_t oldestVersion = 152;
constexpr int32_t newestVersion = baseIOStream::currentVersion;

// The floor's picture belongs to the drafting subsystem; until it is built
// the floor reads a small stand-in so that the fuzzer reaches the lists
// after it: a count and that many object records.
class FuzzPicture : public picture
{
public:
    using picture::picture;
    baseIOStream& read(baseIOStream& stream) override
    {
        const size_t count = stream.readCount(2);
        for (size_t index = 0; index < count; ++index)
            deleteReadObject(readObject(stream, true));
        return stream;
    }
};

std::filesystem::path& privateRoot()
{
    static std::filesystem::path root;
    return root;
}

void removePrivateFolders()
{
    std::error_code ec;
    std::filesystem::remove_all(privateRoot(), ec);
}

// Private folders for the messaging log, settings and error reports (every
// assertion writes one into the temporary folder): the fuzzer never
// touches the home or temporary folder of the person running it, and
// removes its own when it ends.
void usePrivateFolders()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    const std::filesystem::path root = pattern;
    privateRoot() = root;
    std::atexit(&removePrivateFolders);
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
        const std::filesystem::path folder = root / variable;
        std::filesystem::create_directories(folder);
        setenv(variable, folder.c_str(), 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    usePrivateFolders();
    // Reports go to the log only: no dialog, no message box.
    static ScopedMessageMode logOnly(modeLogOnly);
    registerPlanTypes();
    if (!ObjectFactory::isRegistered(Group::typeId))
        ObjectFactory::registerObjectType(Group::typeId, &ObjectFactory::construct<Group>);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t selector = data[0];
    const int32_t rawVersion = data[1] | (data[2] << 8);
    const int32_t version = oldestVersion + rawVersion % (newestVersion - oldestVersion + 1);

    memoryBufferIOStream stream(version, baseIOStream::streamUpdate);
    stream.assign(data + 3, static_cast<uint32_t>(size - 3));
    try {
        if ((selector & 1) != 0) {
            plan floor(nullptr);
            floor.setPicture(std::make_unique<FuzzPicture>(&floor));
            floor.read(stream);
        } else {
            deleteReadObject(readObject(stream, (selector & 2) != 0));
        }
    } catch (baseIOStream::exception) {
    } catch (const ArtException&) {
    } catch (const NotBuiltError&) {
    }
    return 0;
}
