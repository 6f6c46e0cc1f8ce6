// The version steps of the sub-document settings record (default text,
// printer setup, sheet setup, dimension defaults) and the loose dimension
// values that files before version 1456 carry ahead of the records.
#pragma once

#include <array>
#include <cstdint>

class baseIOStream;

struct SubDocInfoReadSteps
{
    enum class FontSource : uint8_t
    {
        none,               // the dimension defaults' record carries the font
        record,             // a font record ahead of the dimension defaults
        applicationDefault, // a copy of the program's default font
    };

    // Loose dimension values ahead of the records: 0, 2 or 6.
    int32_t looseValueCount = 0;
    bool readsDefaultText = false;
    // The printer setup's record, then the sheet setup's record.
    bool readsPageSetup = false;
    FontSource font = FontSource::none;
    // The dimension defaults' own record is always there.
    bool readsDimensionDefaults = true;
};

// Which parts a record of the version holds.
SubDocInfoReadSteps subDocInfoReadSteps(int32_t version);

// The loose dimension values of older records: four doubles and two flag
// bytes of the dimension defaults.
struct LegacyDimensionValues
{
    std::array<double, 4> values{};
    std::array<uint8_t, 2> flags{};
};

// Reads the loose values the version carries (none, the first two doubles,
// or all six values in the order double, double, double, byte, double,
// byte); the values not in the record keep theirs.
void readLegacyDimensionValues(baseIOStream& stream, LegacyDimensionValues& values);
