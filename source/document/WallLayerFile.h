// The default wall-layer files "iwalllay.dat" (imperial) and "mwalllay.dat"
// (metric) in the data folder, from which a plan without wall types gets
// its first ones. Three formats are read:
//
//   A  text: first line "Wall Lines", then wall-type blocks: a header line
//      (name, layer count, main layer index) and one line per layer with
//      seven numbers: thickness (1/32 inch or 0.5 mm), material, line
//      style, line weight, line colour (palette index), fill pattern, fill
//      colour (palette index)
//   B  text: first line "V  2", second "Wall Lines", then blocks as in A
//      whose layer lines hold thickness, material, line style, line weight,
//      fill pattern and then the 4 bytes of the line colour and the 4 bytes
//      of the fill colour (default flag, red, green, blue)
//   C  binary: i16 magic 6782, u32 version, u32 count, the wall-type
//      records and the material of each layer
//
// Fields of a text line are separated by two or more blanks (names may hold
// single blanks); ';' starts a comment. This module reads a file into plain
// wall-type descriptions; the wall model turns them into wall types.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Wall/WallType.h"

class matDesc;

namespace WallLayerFile
{
// Message codes.
constexpr int32_t codeNoWallLines = 272004705;
constexpr int32_t codeBadLine = 272005010;
constexpr int32_t codeBadMagic = 272030116;
constexpr int32_t codeNewerVersion = 272032132;
constexpr int32_t codeUnreadable = 272032133;
constexpr int32_t codeMaterialMissing = 272032151;

// At most this many wall types are read from one text file.
constexpr int32_t maxWallTypes = 256;
// Layers of one wall type are bounded so that a damaged count cannot make
// the reader allocate without end.
constexpr int32_t maxLayers = 256;
// Characters of one text line.
constexpr int32_t maxLineLength = 95;
constexpr int16_t binaryMagic = 6782;
constexpr int32_t maxBinaryVersion = 1537;

// A colour of a layer: a palette index (format A; 255 = the default colour)
// or the four bytes of the colour stream form (format B).
struct Colour
{
    bool fromPalette = true;
    int32_t paletteIndex = 255;
    uint8_t defaultFlag = 1;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

struct Layer
{
    double thickness = 0.0; // inches (imperial) or drafting units (metric)
    int16_t material = 0;
    int16_t lineStyle = -1;
    int16_t lineWeight = -1;
    Colour lineColour;
    int16_t fillPattern = 0;
    Colour fillColour;
};

struct WallTypeDescription
{
    std::string name;
    int32_t mainLayer = 0;
    std::vector<Layer> layers;
};

enum class Format
{
    none,    // the file could not be opened
    textA,
    textB,
    binaryC,
};

struct Result
{
    Format format = Format::none;
    // 0 when the file was read; otherwise the message code that was
    // reported, and nothing of the file is kept.
    int32_t messageCode = 0;
    // The line of a bad-line message.
    int32_t badLine = 0;
    std::vector<WallTypeDescription> wallTypes;
    // Format C: the wall types as stored, and per type and line the
    // material the line's number stood for in the file. After a short read
    // of the materials (272032151) the lines not reached have none.
    std::vector<WallType> storedTypes;
    std::vector<std::vector<std::shared_ptr<matDesc>>> storedMaterials;
};

// "mwalllay.dat" in metric units, "iwalllay.dat" otherwise, in the
// program's data folder.
std::string defaultPath();

// Reads a wall-layer file and reports its failures (the messages above).
// A file that cannot be opened is ignored (format none, no message).
// materialCount is the number of materials of the plan: a material number
// not below it becomes 0. The units in force decide the thickness scale.
Result read(const std::string& path, int32_t materialCount);
} // namespace WallLayerFile
