// WallType: a named, layered cross-section of a wall part. Its entries are
// the boundary lines of the section, line 0 the exterior surface, the last
// line the interior surface; layer i lies between line i and line i + 1,
// and entry i carries both the look of line i and the material and fill of
// layer i. The plan-wide defaults keep the plan's wall types in a list; a
// wall part names one by its position there.
//
// Here are the fields, the line list, the stream form, the comparisons and
// the operations that the plan's wall-type list uses; the layer editing and
// the preview drawing come with the wall dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/LineProperties.h"
#include "geometry/rgbColor.h"
#include "objectmodel/lobject.h"

class genPlanInfo;

class WallTypeLayer
{
public:
    // The stream form of the version: the newest form is written.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    // Line look, materials (compared by content in each line's own plan),
    // offset, colour, option bytes, fill record and the extra values.
    // A material that is not in its plan throws ArtException 272000005.
    bool equals(const genPlanInfo& own, const genPlanInfo& otherInfo, const WallTypeLayer& other) const;

    // -1 means the value of the drawing layer the wall is on.
    int16_t lineStyle = 0;
    int16_t lineWeight = 0;
    // Index into the plan's material table; 0x8000 = no material.
    uint16_t wloMaterialID = 0;
    // Cumulative distance of this line from line 0.
    double offset = 0.0;
    colorInfo lineColour;
    uint8_t optionA = 0;
    uint8_t optionB = 0;
    // The layer's fill: its style (pattern number), pattern values, fill
    // colour and by-layer flag.
    LineProperties fill;
    double extraValue = 0.0;
    uint8_t byteC = 0;
    uint8_t byteD = 1;
};

class WallType : public lobject
{
public:
    static constexpr size_t maxNameLength = 64;
    static constexpr size_t maxLines = 11;
    static constexpr int32_t nameStringId = 8044;
    static constexpr int32_t codeTooManyLines = 314007835;

    // The default wall type: " Adjustable Thickness Wall", lines at 0 and
    // 4 drafting units, main layer 0.
    WallType();
    WallType(const WallType&) = default;
    WallType& operator=(const WallType&) = default;
    ~WallType() override;

    int16_t which() const override { return -1; }
    // Every version: names of 64 bytes and fixed line arrays up to 1003,
    // option bytes from 613, side and main shifts from 617 and 1076; a
    // degenerate type of a file before 1463 becomes the default one.
    // Writing resets a degenerate type first and writes the newest form.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    const std::string& getName() const { return name; }
    // Keeps the first 64 characters.
    void setName(const std::string& text) override;

    size_t getLineCount() const { return wallTypeLayers.size(); }
    const WallTypeLayer& getLine(size_t index) const;
    void clearLines() { wallTypeLayers.clear(); }
    // Appends a copy while the type has fewer than 11 lines; otherwise
    // reports 314007835 and answers false.
    bool addLine(const WallTypeLayer& line);
    // Stores the main layer index; an index not below the line count is
    // reported ("_main >= 0 && _main < getLineCount()") and stored all the
    // same.
    void setMain(size_t index);
    double getTotalThickness() const { return wallTypeLayers.empty() ? 0.0 : wallTypeLayers.back().offset; }
    // Lines - 1; an empty type reports "!wallTypeLayers.empty()" and
    // answers 0.
    size_t getLayerCount() const;
    // No line, or a total thickness of 0.00001 or less.
    bool isDegenerate() const;
    // Two default lines at 0 and 4 drafting units, main layer and shifts 0.
    void resetToDefaultLines();
    // The same line count and every pair of lines equal.
    bool layersEqual(const genPlanInfo& own, const genPlanInfo& otherInfo, const WallType& other) const;

    // The exact comparison (names included) and the comparison of the
    // build-up alone (shifts, main layer, lines), across two plans: own
    // holds this type's materials, otherInfo those of other.
    bool sameAs(const genPlanInfo& own, const genPlanInfo& otherInfo, const WallType& other) const;
    bool sameLayersAs(const genPlanInfo& own, const genPlanInfo& otherInfo, const WallType& other) const;
    // Moves the layer materials and fills from the source plan into this
    // one's.
    void remapMaterials(genPlanInfo& destination, genPlanInfo& source);
    // Brings entry 0 of a plan read at the version up to date.
    void upgrade(int32_t version, genPlanInfo& info);

    int16_t sideLayerOffset = 0;
    int16_t mainLayerShift = 0;
    uint8_t _main = 0;
    std::string name;
    std::vector<WallTypeLayer> wallTypeLayers;

    // The wall type of numbers out of range.
    static const WallType& defaultWallType();
};
