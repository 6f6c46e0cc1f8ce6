// The parts of the plan-wide defaults record that other subsystems own:
// each is written and read by its own subsystem, which registers the pair
// of functions here when it is built. The genPlanInfo keeps the state of
// these parts through its owners; the record only fixes where each body
// stands. A part whose functions are not registered is reported as not
// built when the record is read or written.
#pragma once

#include <cstdint>

class baseIOStream;
class genPlanInfo;

enum class genPlanInfoBody : int32_t
{
    identity,          // the managed identity
    subDocInfo,        // sub-document information
    framingColours,    // framing colours and flags
    backdrop,          // the backdrop picture
    materialsListFile, // the materials-list file record
    symbolEntry,       // one sym3DDxf body of the symbol table
    wallType,          // one WallType body (appended to the wall types)
    filePattern,       // one filePattern body
    materialTable,     // the plan's material table in its stream form
    trussFraming,      // the two trussFrameSpec bodies
    mainLayerGroup,    // the plan's layer group
    activityLog,       // the editing sessions of the plan
    snapGrid,          // the snap grid record
    referenceGrid,     // the reference grid record
    viewLayerSets,     // the layer-set names of the views
    designerInfo,      // the designer's userInfo
    clientInfo,        // the client's userInfo
    lineTypes,         // the line-type table
    dimensionSettings, // the dimension settings
    lengthFormat,      // the plan's length format
    textEntryStrings,  // the text-entry strings record
    count
};

// What the index of a hook call means for the parts that older files carry
// in other forms. For the list bodies the index is the entry.
namespace genPlanInfoLegacy
{
constexpr int32_t body = 0;
// framingColours: 1 reads the colour of versions before 1502 (the colour
// stream form of the stream's version); 2 applies the flag word of versions
// before 1502 (genPlanInfo::legacyFlagWord); 3 the reset of versions before
// 168 (default framing colour, flags 0); 4 sets the third flag (versions up
// to 186).
constexpr int32_t framingLegacyColour = 1;
constexpr int32_t framingFlagWord = 2;
constexpr int32_t framingReset = 3;
constexpr int32_t framingThirdFlag = 4;
// backdrop: 1 reads the file name of versions 300 to 1400 and takes it with
// genPlanInfo::legacyBackdropSize; 2 sets the visible flag from bit 5 of
// the flag word (versions before 1401); 3 clears it (versions before 476).
constexpr int32_t backdropLegacyName = 1;
constexpr int32_t backdropVisibleFromWord = 2;
constexpr int32_t backdropHidden = 3;
// subDocInfo: 1 takes the dimension line weight and style of versions
// before 1431 (genPlanInfo::legacyDimensionWeight/Style), 2 reads their
// colour, 3 updates the dimension defaults from the option bits (versions
// before 1436), 4 reads the older extra body (versions 981 to 998).
constexpr int32_t subDocDimensionLine = 1;
constexpr int32_t subDocDimensionColour = 2;
constexpr int32_t subDocFromOptions = 3;
constexpr int32_t subDocOlderExtra = 4;
// identity: 1 makes the defaults of a file without a stored identity (before
// 1062) join the stream's document.
// Parts a file of an older version does not carry are set to their
// defaults with index 1 (activity log: closing open sessions is index 2;
// user records: the designer from the preference, the client emptied;
// grids: genPlanInfo::setUpGrids already ran; dimension settings and
// length format: fresh records).
constexpr int32_t fresh = 1;
constexpr int32_t closeOpenSessions = 2;
} // namespace genPlanInfoLegacy

struct genPlanInfoBodyHooks
{
    // Reads one body (for the list bodies: one entry, index given) into
    // the genPlanInfo.
    void (*read)(genPlanInfo& info, baseIOStream& stream, int32_t index) = nullptr;
    // Writes one body (for the list bodies: the entry of the index).
    void (*write)(const genPlanInfo& info, baseIOStream& stream, int32_t index) = nullptr;
    // For the list bodies: the number of entries to write.
    int32_t (*count)(const genPlanInfo& info) = nullptr;
};

namespace genPlanInfoBodies
{
// Registers the hooks of a body and answers the ones they replace.
genPlanInfoBodyHooks registerHooks(genPlanInfoBody body, const genPlanInfoBodyHooks& hooks);
const genPlanInfoBodyHooks& hooksOf(genPlanInfoBody body);
const char* nameOf(genPlanInfoBody body);

// Calls the registered hook or reports the body as not built.
void read(genPlanInfoBody body, genPlanInfo& info, baseIOStream& stream, int32_t index = 0);
void write(genPlanInfoBody body, const genPlanInfo& info, baseIOStream& stream, int32_t index = 0);
int32_t count(genPlanInfoBody body, const genPlanInfo& info);
} // namespace genPlanInfoBodies
