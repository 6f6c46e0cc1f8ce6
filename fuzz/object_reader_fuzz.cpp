// Fuzz target of the object reader: random bytes are read as one object
// record (readObject on a memory stream: drafting lines, arcs, polylines
// and every other registered class) or as the body of a floor plan with its
// drafting content.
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
#include <optional>
#include <string>
#include <unistd.h>

#include "FuzzFolders.h"
#include "FuzzInput.h"
#include "cad/CadTypes.h"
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
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::usePrivateFolders();
    // Reports go to the log only: no dialog, no message box.
    static ScopedMessageMode logOnly(modeLogOnly);
    registerPlanTypes();
    registerCadTypes();
    if (!ObjectFactory::isRegistered(Group::typeId))
        ObjectFactory::registerObjectType(Group::typeId, &ObjectFactory::construct<Group>);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<fuzzsupport::FuzzInput> input = fuzzsupport::splitInput(data, size, oldestVersion, newestVersion);
    if (!input)
        return 0;
    const uint8_t selector = input->selector;

    memoryBufferIOStream stream(input->version, baseIOStream::streamUpdate);
    stream.assign(input->data, static_cast<uint32_t>(input->size));
    try {
        if ((selector & 1) != 0) {
            plan floor(nullptr);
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
