// The text-entry records of the plan-wide defaults. Older versions of the
// program kept a list of these records (a text entry window's options, size
// and two strings) in every plan; the program no longer uses them. Reading
// takes the list in and drops it; writing always gives an empty list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/genPlanInfoBodies.h"

class baseIOStream;

struct textEntryRecord
{
    uint8_t options[4] = {0, 0, 1, 0};
    int32_t values[4] = {640, 480, 55, 100};
    int32_t moreValues[3] = {0, 0, 1};
    std::string first;
    std::string second;

    // Options, values and the two strings (each a 32-bit length, the bytes
    // and a zero byte).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    bool operator==(const textEntryRecord& other) const = default;
};

namespace textEntryStrings
{
// Files from this version on end the list with one more 32-bit value.
constexpr int32_t trailingValueVersion = 1441;
// The smallest record: options, seven values and two empty strings.
constexpr int64_t smallestRecordBytes = 4 + 4 * 4 + 3 * 4 + 5 + 5;

// Reads the list of the stream's version: the count (bounded by the bytes
// left), the records, and on files from trailingValueVersion on the
// trailing value. Answers the records read.
std::vector<textEntryRecord> readList(baseIOStream& stream);
// An empty list: a zero count and one 32-bit zero.
void writeEmptyList(baseIOStream& stream);

// The body hooks of the plan-wide defaults record: reading drops the list,
// writing gives an empty one.
genPlanInfoBodyHooks bodyHooks();
// Registers bodyHooks() for the text-entry strings body; answers the hooks
// it replaces.
genPlanInfoBodyHooks registerPlanDefaultsBody();
} // namespace textEntryStrings
