// Fuzz target of the record file: random bytes are read as a record file
// (length-prefixed records with their continuations, enciphered or not),
// as text lines and statements, or as the records of an old floor plan
// after its plan record.
//
// Input: byte 0 selects what is read (0: records, 1: enciphered records,
// 2: lines, 3: statements, 4 and up: the records of an old floor), bytes 1
// and 2 give the file version of an old floor (little-endian, folded into
// the versions that still have such records), the rest is the file.
//
// A damaged file may end the read with a record or stream exception, an
// ArtException from a failed check, or at a part of the program that is
// not built yet; anything else (a crash, a leak, undefined behaviour, any
// other exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "FuzzFolders.h"
#include "FuzzInput.h"
#include "document/PlanIO.h"
#include "document/plan.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"

namespace
{
constexpr int32_t oldestVersion = 152;
// The last version whose floors have records after the plan record.
constexpr int32_t lastVersionWithRecords = 938;

void readRecords(pictIO& file, bool enciphered)
{
    if (enciphered)
        file.setRecordKey("fuzz");
    int16_t length = 0;
    // Every record takes at least its head, so the loop ends with the file.
    while (unsigned char* record = file.readRecord(length, false)) {
        (void)record;
        if (enciphered && length > 4)
            file.decipherRecordData(length - 4);
    }
}

void readLines(pictIO& file, bool statements)
{
    char line[512];
    int32_t counter = 0;
    if (statements) {
        while (file.readStatement(line, static_cast<int32_t>(sizeof line), counter) != nullptr) {
        }
    } else {
        while (file.readLine(line, static_cast<int32_t>(sizeof line)) != nullptr) {
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::usePrivateFolders();
    // Reports go to the log only: no dialog, no message box.
    static ScopedMessageMode logOnly(modeLogOnly);
    registerPlanTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<fuzzsupport::FuzzInput> input =
        fuzzsupport::splitInput(data, size, oldestVersion, lastVersionWithRecords);
    if (!input)
        return 0;
    const uint8_t selector = input->selector;
    const int32_t version = input->version;

    const std::filesystem::path path = fuzzsupport::privateRoot() / "input.pl1";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input->data), static_cast<std::streamsize>(input->size));
    }
    pictIO file;
    if (file.open(path.string(), 0) < 0)
        std::abort();
    try {
        switch (selector) {
        case 0:
        case 1:
            readRecords(file, selector == 1);
            break;
        case 2:
        case 3:
            readLines(file, selector == 3);
            break;
        default: {
            file.setVersion(version);
            plan floor(nullptr);
            readLegacyPlanRecords(floor, file, 1);
            break;
        }
        }
    } catch (pictIO::exception) {
    } catch (baseIOStream::exception) {
    } catch (const ArtException&) {
    } catch (const NotBuiltError&) {
    }
    file.close();
    return 0;
}
