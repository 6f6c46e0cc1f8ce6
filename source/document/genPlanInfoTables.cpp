#include "document/genPlanInfoTables.h"

#include "app/StringTable.h"
#include "document/DefaultObjectRegistry.h"
#include "error/MessagingSystem.h"
#include "geometry/ArtUtil.h"

#include <vector>

namespace
{
const char* const categoryNames[genPlanInfoTables::defaultMaterialCount] = {
    "Walls (Interior)/Soffits",
    "Floor",
    "Ceiling",
    "Room Moldings",
    "Window Sash",
    "Doors (Exterior)",
    "Hardware",
    "Foundation/Slab",
    "Framing",
    "Countertop",
    "Cabinet",
    "Cabinet Door/Drawer",
    "Fixtures",
    "Fixture Trim",
    "Appliances",
    "Appliance Trim",
    "Furniture",
    "Furniture Upholstery",
    "Fireplace",
    "Railings",
    "Balusters",
    "Stair Tread",
    "Glass",
    "Roof",
    "Fascia",
    "Exterior Trim",
    "Terrain/Property Line",
    "Electrical",
    "Glass (Lights)",
    "",
    "",
    "Air Gap",
    "Walls (Exterior)",
    "",
    "Asphalt",
    "Road Marking",
    "Doors (Interior)",
    "Dirt",
    "Water",
    "Wall Covering",
    "Fence",
    "Accent Upholstery",
    "Deck Planking",
};

const char* const standardNames[genPlanInfoTables::standardCategoryCount] = {
    "Block", "Brick",    "Carpet",       "Concrete", "Counters", "Decking", "Flooring", "Framing",
    "Glass", "Insulation", "Metal",      "Misc",     "Paint/Colors", "Paneling", "Roofing",  "Sheet",
    "Siding", "Stone",   "Tile",         "Wallpaper", "Wood",    "Yard",    "Fabric",
};

constexpr std::array<int16_t, genPlanInfoTables::wallLayerMaterialCount> wallLayerCategories = {
    7,  7,  7,  7,  7,  9,  9,  15, 15, 15, 11, 17, 4,  18, 18, 13, 13, 16, 16, 16, 16, 16,
    16, 1,  1,  1,  0,  0,  0,  0,  17, 3,  4,  4,  2,  2,  6,  6,  6,  18, 5,  5,  14, 14,
    14, 14, 14, 14, 14, 10, 10, 10, 10, 10, 10, 11, 11, 11, 8,  8,  8,  16, 16, 17, 21,
};

constexpr std::array<uint8_t, genPlanInfoTables::wallLayerMaterialCount> wallLayerKinds = {
    0, 0, 0, 0, 4, 3, 6, 3, 3, 3, 5, 5, 5, 8, 8, 3, 3, 2, 2, 2, 2, 2, 5, 1, 1, 1, 1, 1, 1, 1, 1, 7, 5,
    5, 10, 10, 10, 10, 8, 8, 2, 2, 9, 9, 11, 9, 2, 2, 5, 0, 3, 3, 3, 0, 3, 3, 3, 3, 3, 3, 3, 2, 2, 3, 6,
};

constexpr std::array<int32_t, genPlanInfoTables::wallLayerMaterialCount> wallLayerColours = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  23, 27, 23, 25, 27, 6,  6,  0,  0,  0,  0,  0,
    10, 13, 13, 13, 10, 10, 10, 0,  14, 12, 5,  6,  1,  28, 17, 17, 1,  27, 1,  1,  19, 19,
    19, 34, 10, 20, 20, 17, 34, 37, 28, 15, 12, 9,  33, 9,  35, 35, 35, 1,  0,  32, 38,
};

constexpr std::array<genPlanInfoTables::DefaultsCommand, genPlanInfoTables::defaultsCommandCount> commands = {{
    {579, 1, "Exterior Door Defaults"},
    {578, 2, "Interior Door Defaults"},
    {515, 3, "Window Defaults"},
    {751, 25, "Cabinet General Defaults"},
    {752, 5, "Base Cabinet Defaults"},
    {754, 6, "Full Height Cabinet Defaults"},
    {753, 7, "Wall Cabinet Defaults"},
    {750, 37, "Soffit Defaults"},
    {756, 8, "Shelf Defaults"},
    {755, 9, "Partition Defaults"},
    {772, 16, "Pony Wall Defaults"},
    {838, 34, "Plant Schedule Defaults"},
    {20085, 27, "Arrow Defaults"},
    {20238, 35, "Rich Text Defaults"},
    {20089, 31, "Dormer Defaults"},
}};

constexpr uint8_t builtinColours[LegacyColourTable::colourCount][3] = {
    {255, 249, 218}, {224, 174, 100}, {176, 124, 30},  {244, 188, 151}, {255, 255, 162}, {137, 193, 68},
    {238, 214, 168}, {193, 255, 224}, {0, 193, 224},   {255, 255, 255}, {181, 181, 181}, {199, 155, 112},
    {100, 100, 100}, {170, 90, 0},    {180, 180, 180}, {117, 137, 174}, {199, 139, 79},  {129, 136, 152},
    {255, 255, 255}, {129, 136, 152}, {117, 117, 130}, {255, 249, 218}, {255, 255, 255}, {255, 255, 255},
    {193, 144, 75},  {238, 214, 168}, {176, 124, 30},  {255, 249, 218}, {192, 192, 192}, {165, 221, 143},
    {218, 192, 192}, {192, 218, 192}, {187, 187, 149}, {220, 255, 220}, {210, 105, 0},   {192, 255, 255},
    {81, 224, 211},  {255, 205, 0},   {25, 187, 187},  {221, 168, 221},
};

constexpr int32_t builtinDefaults[LegacyColourTable::kNumLegacyDefaultColors] = {
    0, 1, 21, 2, 26, 3, 4, 0, 0, 5, 6, 25, 7, 8, 9, 10, 11, 12, 13, 24, 23, 24, 20, 17, 22, 0, 0, 0, 0, 0, 0, 0,
};

// Item index of the comma-separated list at firstId when the program's
// string table holds that list; otherwise the built-in text.
std::string listItem(int32_t firstId, int32_t index, const char* builtin)
{
    const StringTable& table = StringTable::program();
    if (table.find(firstId) == nullptr)
        return builtin;
    std::string joined;
    for (int32_t id = firstId; const std::string* text = table.find(id); ++id) {
        if (!joined.empty())
            joined += ',';
        joined += *text;
        if (id - firstId > 64)
            break;
    }
    std::vector<std::string> items;
    ArtUtil::splitString(joined, ',', items);
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return builtin;
    return items[static_cast<size_t>(index)];
}
} // namespace

namespace genPlanInfoTables
{
std::string defaultObjectName(int32_t index)
{
    if (index < 0 || index >= DefaultNumDefaults)
        return {};
    return listItem(defaultObjectNamesStringId, index, DefaultObjectRegistry::slotName(index));
}

std::string defaultCategoryName(int32_t index)
{
    if (index < 0 || index >= defaultMaterialCount)
        return {};
    if (categoryNames[index][0] == '\0')
        return {};
    return listItem(defaultCategoryNamesStringId, index, categoryNames[index]);
}

std::string standardCategoryName(int32_t index)
{
    if (index < 0 || index >= standardCategoryCount)
        return {};
    return listItem(standardCategoryNamesStringId, index, standardNames[index]);
}

const std::array<DefaultsCommand, defaultsCommandCount>& defaultsCommands()
{
    return commands;
}

int16_t wallLayerMaterialCategory(int32_t index)
{
    if (index < 0 || index >= wallLayerMaterialCount)
        return -1;
    return wallLayerCategories[static_cast<size_t>(index)];
}

uint8_t wallLayerMaterialKind(int32_t index)
{
    if (index < 0 || index >= wallLayerMaterialCount)
        return 0;
    return wallLayerKinds[static_cast<size_t>(index)];
}

int32_t wallLayerMaterialColourNumber(int32_t index)
{
    if (index < 0 || index >= wallLayerMaterialCount)
        return 0;
    return wallLayerColours[static_cast<size_t>(index)];
}
} // namespace genPlanInfoTables

// ---- the colour table of the oldest plans ---------------------------------------------------------

LegacyColourTable::LegacyColourTable()
{
    for (int32_t i = 0; i < colourCount; ++i)
        mColours[static_cast<size_t>(i)] = rgbColor(builtinColours[i][0], builtinColours[i][1], builtinColours[i][2]);
    for (int32_t j = 0; j < kNumLegacyDefaultColors; ++j)
        mDefaults[static_cast<size_t>(j)] = builtinDefaults[j];
}

rgbColor LegacyColourTable::colour(int32_t index) const
{
    if (index < 0 || index >= colourCount)
        index = 0;
    return mColours[static_cast<size_t>(index)];
}

void LegacyColourTable::setColour(int32_t index, const rgbColor& colour)
{
    if (index >= 0 && index < colourCount)
        mColours[static_cast<size_t>(index)] = rgbColor(colour.red, colour.green, colour.blue);
}

int32_t LegacyColourTable::defaultColourNumber(int32_t index) const
{
    if (index < 0 || index >= kNumLegacyDefaultColors) {
        QV_ASSERT(index >= 0 && index < kNumLegacyDefaultColors);
        index = 0;
    }
    return mDefaults[static_cast<size_t>(index)];
}

void LegacyColourTable::setDefaultColourNumber(int32_t index, int32_t number)
{
    if (index >= 0 && index < kNumLegacyDefaultColors)
        mDefaults[static_cast<size_t>(index)] = number;
}
