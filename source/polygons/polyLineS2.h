// polyLineS2: the outline with holes that carries a material, an elevation
// and a thickness, a special kind, three integer values, a material index
// and optionally a spline that replaces its segments as the drawn shape
// ("Special Polyline", type 49). Slabs, landings, terrain features,
// countertops and the special polylines of the drafting tools are built on
// it.
//
// Per-edge data lives on the segments themselves: each Line's flag bytes
// and its optional owner-data record, which copies of the segments carry
// along. The outline keeps no per-edge array.
//
// Record, after the polyLineS record: the carried materials, thickness (8)
// and its default bit (1), flags (2), the three values (4 each), material
// index (2), kind (1), legacy height (4), elevation (8) and its default bit
// (1), the third option bit (1), then the spline's record in spline form.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/Connect.h"
#include "geometry/Direction2D.h"
#include "materials/MaterialObject.h"
#include "polygons/polyLineS.h"

class spline;
class pictIO;
class plan;
class ArchitecturalBlockComponent;

class polyLineS2 : public polyLineS, public MaterialObject
{
public:
    static constexpr int16_t typeId = 49;
    static constexpr int32_t nameTextId = 6049; // "Special Polyline"
    static constexpr uint16_t noMaterialIndex = 0x8000;
    // The holes of floor and ceiling platform outlines overlap.
    static constexpr uint32_t msgOverlappingPlatformHoles = 272004887;
    // Flag bits.
    static constexpr uint16_t splineFlag = 0x0004;
    static constexpr uint16_t countertopFlag = 0x0040;
    // Option bits.
    static constexpr uint8_t defaultElevationBit = 0x01;
    static constexpr uint8_t defaultThicknessBit = 0x02;
    static constexpr uint8_t thirdOptionBit = 0x04;

    polyLineS2();
    polyLineS2(const polyLineS2& source, bool withHoles, bool withSegmentsAndSpline);
    // Segments of the source, holes converted to polyLineS2 when asked.
    polyLineS2(const polyLineS& source, bool withHoles);
    explicit polyLineS2(const polyLine& source);
    // An open outline whose one segment is a copy of the object.
    explicit polyLineS2(const CADObject& object);
    polyLineS2(const polyLineS2&) = delete;
    polyLineS2& operator=(const polyLineS2&) = delete;
    ~polyLineS2() override;

    void assign(const polyLineS2& other);
    void reset();

    // A new closed outline of Line segments made from the lines (each with
    // its segment and tag, and a room-line record when the line asks for
    // one); its box is computed and it owns its segments.
    static polyLineS2* makeClosedOutline(const JoinedOutline& lines);

    // ---- identity ---------------------------------------------------------------
    int16_t which() const override;
    int32_t getNameStringId() const override;
    int32_t getHelpTopicId() const override;
    // The kind's name text.
    int32_t getKindNameTextId() const;
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    lobject* copy() const override;
    polyLine* cloneWithoutSegments() const override;
    lobject* getMaterialHost() override { return this; }
    const lobject* getMaterialHost() const override { return this; }

    // ---- the record -------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // The fields after the polyLineS record. legacyCadFlags: the flag byte
    // of the CAD part of records before version 950; legacyBoxOptions: the
    // option byte of the box part of records before version 926.
    void readOutlineFields(baseIOStream& stream, uint8_t legacyCadFlags, uint8_t legacyBoxOptions);
    void writeOutlineFields(baseIOStream& stream) const;

    // ---- fields -----------------------------------------------------------------
    uint8_t getKind() const { return kind; }
    void setKind(uint8_t value) { kind = value; }
    uint16_t getFlags() const { return flags; }
    void setFlags(uint16_t value) { flags = value; }
    int32_t getValue(int index) const { return values[index % 3]; }
    void setValue(int index, int32_t value) { values[index % 3] = value; }
    uint16_t getStoredMaterialIndex() const { return materialIndex; }
    void setMaterialIndex(uint16_t index) { materialIndex = index; }
    // The stored index; with resolve and no index of its own, the plan-wide
    // default of its class (21 for landings, else 7), or none without
    // defaults.
    uint16_t getMaterialIndex(bool resolve, const genPlanInfo* defaults) const;
    int32_t getLegacyHeight() const { return legacyHeight; }
    double getElevation() const override { return elevation; }
    void setElevation(double value) override { elevation = value; }
    double getThickness() const { return thickness; }
    void setThickness(double value) { thickness = value; }
    double getLowerElevation() const override { return elevation - thickness; }
    uint8_t getOptionBits() const { return optionBits; }
    void setOptionBits(uint8_t bits) { optionBits = static_cast<uint8_t>(bits & 0x07); }
    bool isSpline() const { return (flags & splineFlag) != 0; }
    spline* getSplinePtr() const { return mSplinePtr; }

    // ---- spline form ------------------------------------------------------------
    // The spline in spline form, else null.
    virtual spline* getActiveSpline() const;
    // What is drawn and built: the spline in spline form, else the outline.
    const polyLine& getDrawnOutline() const;
    // The segment queries of the shape as drawn and built: in spline form
    // they answer from the spline (brought up to date first), else from the
    // outline's own list. The list access (segmentAt, getSegmentCount)
    // always answers the outline's own segments.
    Line* drawnSegmentAt(int32_t index) const override;
    int32_t drawnSegmentCount() const override;
    Line* firstDrawnSegment() const override;
    Line* lastDrawnSegment() const override;
    // Deletes the current spline (the pointer is cleared first) and keeps
    // the given one, which then refers to this outline.
    void setSpline(spline* made);
    // Spline form from the current segments.
    void makeSpline();
    // The outline's segments become straight copies of the spline's lines;
    // the spline is deleted and the form dropped.
    virtual void convertSplineToSegments();
    // Called by a spline that is being destroyed.
    void splineDeleted(const spline* splineBeingDeleted);
    // Default handles for the segment at the index. Throws ArtException
    // when the outline is not in spline form or has no such segment.
    virtual void resetSplineTangents(int32_t index);
    // Old record files: a spline record (type 237) that follows the outline.
    void readTrailingRecords(pictIO& file) override;
    ArchitecturalBlockComponent* getBlockComponent() const { return blockLink; }
    bool isNotInBlock() const { return blockLink == nullptr; }

    bool isMaterialsListOutline() const { return kind == 18; }
    void makeMaterialsListOutline() { kind = 18; }
    bool isWallEditorOutline() const { return kind == 14 || kind == 19; }
    // Kind answers of the region tests.
    bool isRegionWithoutHoleKind() const;
    int filledByKind() const; // 1 filled, 0 not, -1 the outline's own answer

    // ---- operations -------------------------------------------------------------
    void moveBy(const Location3& vector) override;
    void offsetBy(const Direction2D& offset) override;
    void transformBy(const transform& t) override;
    void scaleBy(const Location& about, double xFactor, double yFactor) override;
    void mirror(const Segment2D& line) override;
    void stretch(double origin, double factor, double target) override;
    void reverse(bool keepFirst) override;
    void invalidateCaches() override;
    void updateBox() override;
    double getSignedAreaRaw() const override;
    double getPerimeter() const override;
    double getTotalLength() const override;
    Location pointAtLength(double distance, Line** segmentOut) const override;
    bool isPointInside(const Location& point) const override;
    // In spline form the curve decides the hit and its distance; the
    // answer names the outline's own segment nearest the point.
    int32_t find(FindInfoQuery& query) override;
    void draw(drawingContext& ctx) override;
    void setPicture(picture* owner, bool notify) override;
    void detachFromPicture(picture* owner, bool notify) override;
    void setLayer(int32_t layerId) override;
    void getExtent(drawingContext* ctx, BoundingBox3D& box) const override;
    int32_t overlapMessageCode() const override;
    void copyAttributesFrom(const polyLineS& other) override;
    // In spline form the copy for a plan is a plain special outline
    // (material index none, kind 0) with its holes and spline.
    using polyLineS::copyForPlan;
    lobject* copyForPlan() const override;
    void takeOver(polyLineS& other) override;
    // Bit 3 of a segment's flag byte: the segment runs along a wall surface.
    static constexpr uint8_t alongWallFlag = 0x08;

    // The polyline clean-up, then finishCleanUp.
    void cleanUp(int32_t flags) override;
    // The outline's own steps after the polyline clean-up: the spline is
    // brought up to date from the segments; a user-defined outermost outline
    // is attached to the outline that contains it (answer 1); kinds 6, 7,
    // 10, 12 and 19 on a floor plan mark their segments along walls (answer
    // 1); otherwise 0.
    int32_t finishCleanUp();
    // In spline form the handles at the moved vertex (the end of the
    // segment before index and the start of the segment at index) move by
    // the displacement.
    void vertexMoved(int32_t index, const Location& displacement) override;
    // Grows or shrinks the outline by the distance (the polyline offset). In
    // spline form each segment's handles keep their directions and grow with
    // the segment: their lengths are scaled by the new segment length over
    // the old one, and the curve is rebuilt.
    bool offsetSegments(double distance, bool rejoin, bool skipLocked) override;
    // The handles of the spline relative to their segment ends, with the
    // length of each segment, in record order (empty without spline).
    struct HandleSnapshot
    {
        std::vector<std::pair<Direction2D, Direction2D>> vectors;
        std::vector<double> lengths;
    };
    HandleSnapshot captureSplineHandles() const;
    // Puts the handles back on their segments as they are now, each vector
    // scaled by the segment's new length over its length in the snapshot.
    void restoreSplineHandlesScaled(const HandleSnapshot& snapshot);
    // Platform holes and slab holes of a floor change its floors and
    // ceilings.
    void rebuild3DWithDependents() override;

    // A user-defined outline inside a larger outline of its class and kind
    // (a slab also inside a slab with footing) becomes that outline's hole
    // and takes its elevation and thickness. The candidates are the objects
    // of the outline's picture; without a picture, false.
    bool attachToContainingOutline();
    bool attachToContainingOutline(const std::vector<CADObject*>& candidates);
    // Whether another outline may take this one as its hole (beyond the
    // class, kind, area and containment tests).
    virtual bool isContainerCandidate(const polyLineS2&) const { return true; }
    // false: the first candidate found is taken; true: every candidate is
    // offered to storeCandidate and the one kept there is taken.
    virtual bool collectsAllCandidates() const { return false; }
    // Keeps the latest candidate.
    virtual void storeCandidate(polyLineS2*& chosen, polyLineS2* candidate) const { chosen = candidate; }

    // Clears bit 3 of every segment's flag byte, then sets it on each
    // segment that runs along a wall of the floor over more than half its
    // length with its midpoint within 0.3 inch of the wall's first surface
    // (side 0), its second (side 1) or either (side 2).
    void markSegmentsAlongWalls(plan& floor, int16_t side);

private:
    void dropSpline();

    ArchitecturalBlockComponent* blockLink = nullptr;
    int32_t values[3] = {0, 0, 0};
    uint16_t materialIndex = noMaterialIndex;
    uint8_t kind = 0;
    spline* mSplinePtr = nullptr;
    int32_t legacyHeight = 0;
    double elevation = 0.0;
    double thickness = 0.0;
    uint16_t flags = 0;
    uint8_t optionBits = 0;
};

void registerPolyLineS2Types();
