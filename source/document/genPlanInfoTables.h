// Fixed tables of the plan-wide defaults: the names of the default objects
// and default-material categories, the defaults commands of the menus, the
// standard material categories, the colour table of plans of the oldest
// formats and the build-up of the default wall-layer materials.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "geometry/rgbColor.h"

namespace genPlanInfoTables
{
// Resource string lists (comma-separated, continued over consecutive ids).
constexpr int32_t defaultObjectNamesStringId = 8770;
constexpr int32_t defaultCategoryNamesStringId = 2761;
constexpr int32_t standardCategoryNamesStringId = 2756;

constexpr int32_t defaultMaterialCount = 43;
constexpr int32_t standardCategoryCount = 23;
constexpr int32_t wallLayerMaterialCount = 65;

// The name of default object slot i ("Defaults" for 0); empty out of range.
std::string defaultObjectName(int32_t index);
// The name of a default-material category; empty for the unnamed entries
// 29, 30 and 33 and for indices out of range.
std::string defaultCategoryName(int32_t index);
// The name of a standard material category 0 to 22 ("Block" ... "Fabric").
std::string standardCategoryName(int32_t index);

// The defaults commands of the menus and the default object each edits.
struct DefaultsCommand
{
    int32_t command;
    int32_t defaultIndex;
    const char* menuEntry;
};
constexpr int32_t defaultsCommandCount = 15;
const std::array<DefaultsCommand, defaultsCommandCount>& defaultsCommands();

// The standard category of each default wall-layer material 0 to 64.
int16_t wallLayerMaterialCategory(int32_t index);
// The material type of default wall-layer material i.
uint8_t wallLayerMaterialKind(int32_t index);
// The colour number (into the oldest plans' colour table) of default
// wall-layer material i.
int32_t wallLayerMaterialColourNumber(int32_t index);
} // namespace genPlanInfoTables

// The colour table of a plan of the oldest formats: 40 colours and the
// colour numbers of its 32 legacy default colours. A new table holds the
// program's built-in colours.
class LegacyColourTable
{
public:
    static constexpr int32_t colourCount = 40;
    static constexpr int32_t kNumLegacyDefaultColors = 32;

    LegacyColourTable();

    // Colour i (0 to 39); an index out of range gives colour 0.
    rgbColor colour(int32_t index) const;
    void setColour(int32_t index, const rgbColor& colour);
    // The colour number of legacy default colour j; an index outside 0 to
    // 31 is reported ("index >= 0 && index < kNumLegacyDefaultColors") and
    // entry 0 is read.
    int32_t defaultColourNumber(int32_t index) const;
    void setDefaultColourNumber(int32_t index, int32_t number);

private:
    std::array<rgbColor, colourCount> mColours;
    std::array<int32_t, kNumLegacyDefaultColors> mDefaults;
};
