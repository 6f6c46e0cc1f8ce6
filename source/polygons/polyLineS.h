// polyLineS: the closed outline with holes ("Closed Polyline", type 48).
//
// An outer outline and the chain of its holes form one region. The outer
// outline is its own container; its _contained points to the first hole,
// each hole's _contained to the next, the last one's to null, and every
// hole's _container to the outer outline. A chain is one level deep and
// all outlines of a chain have the same class. The outer outline owns the
// holes: it moves, transforms, writes and deletes them with itself.
//
// Record, after the polyline's: the user-defined flag byte, then a
// has-hole byte; when it is 1 the hole's type id and the hole's own record
// follow, which ends with the has-hole byte of the next hole. Holes are
// written and read in a loop, never by recursion, and a read chain is
// bounded by maxStoredHoles.
#pragma once

#include <cstdint>
#include <vector>

#include "polygons/polyLine.h"

class Slab;
class pictIO;

class polyLineS : public polyLine
{
public:
    static constexpr int16_t typeId = 48;
    static constexpr int32_t nameTextId = 6048; // "Closed Polyline"
    // A hole that is not in its container's chain.
    static constexpr uint32_t msgHoleNotInChain = 272003978;
    // An old file with a hole before any outline.
    static constexpr uint32_t msgLegacyHoleWithoutOutline = 272011607;
    // Holes of a user-defined outline overlap.
    static constexpr uint32_t msgOverlappingHoles = 272004888;
    // A written hole without sequence number in an outline that has one.
    static constexpr uint32_t traceHoleWithoutSequence = 314002620;
    // A hole record that holds no outline.
    static constexpr uint32_t traceHoleNotOutline = 314011606;
    // Hole records read for one outline are bounded by this.
    static constexpr int32_t maxStoredHoles = 100000;

    polyLineS();
    explicit polyLineS(const polyLine& source);
    polyLineS(const polyLineS& source, bool withHoles, bool withSegments);
    polyLineS(const polyLineS&) = delete;
    polyLineS& operator=(const polyLineS&) = delete;
    ~polyLineS() override;

    // Segments, box state and the user-defined flag; holes are not touched.
    void assign(const polyLineS& other);

    // ---- identity ---------------------------------------------------------------
    int16_t which() const override;
    int32_t getNameStringId() const override;
    int32_t getHelpTopicId() const override;
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    lobject* copy() const override;
    polyLine* cloneWithoutSegments() const override;
    bool isStored() const override { return isOutermost(); }
    lobject* getParentPolyline() const override;

    // ---- the record -------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // The fields after the polyline's record. legacyBoxFlags is the flag
    // byte of the box part of records before version 926 (bit 0: user
    // defined).
    void readChainFields(baseIOStream& stream, uint8_t legacyBoxFlags);
    void writeChainFields(baseIOStream& stream) const;
    // Files before version 404: links an outline read as a legacy hole to
    // the outline read before it. The process-wide state is cleared by
    // resetLegacyChain (start of every such file).
    void linkLegacyChain();
    // Old record files (before version 404): links the chain as above.
    void readTrailingRecords(pictIO& file) override;
    static void resetLegacyChain();
    int32_t getLegacyValue(int index) const { return legacyValues[index & 1]; }

    // ---- the hole chain ---------------------------------------------------------
    polyLineS* getContained() const override { return _contained; }
    polyLineS* getNextContained() const override { return _contained; }
    polyLineS* getContainer() const { return _container; }
    bool isContained() const override { return _container != this; }
    bool isOutermost() const { return !isContained(); }
    bool isPolyLineS() const override { return true; }
    bool isUserDefined() const { return (flagByte & 0x01) != 0; }
    void setUserDefined(bool on);
    bool getHoleFlag() const override { return isContained(); }

    void setContained(polyLineS* outline, bool unchecked = false);
    void setContainer(polyLineS* outline, bool unchecked = false);
    bool addContained(polyLineS* hole, bool atEnd);
    bool removeFromContainer();
    polyLineS* findPrevious() const;
    void deleteContained();
    int32_t countHoles() const;
    polyLineS* nearestHole(const lobject& object) const;
    // The holes of an outermost outline, in chain order.
    void collectHoles(std::vector<polyLineS*>& out) const;
    void collectContainer(std::vector<polyLineS*>& out) const;
    polyLineS* getFirstHole() const { return isOutermost() ? _contained : nullptr; }
    polyLineS2* getFirstHoleS2() const;
    // The container as a slab; null (and a reported assertion) when it is
    // not one.
    Slab* getContainerSlab() const;

    // Every hole whose class differs from its outline's is replaced by one
    // of the outline's class; then no hole has a positive signed area.
    static void normalizeHoleChains(const std::vector<CADObject*>& objects);
    // A new hole of this outline's class in the place of the hole.
    polyLineS* convertHoleClass(polyLineS* hole);

    // ---- the outline's own virtual operations -----------------------------------
    virtual bool isSkippedOnWrite() const { return false; }
    // A copy with holes whose segments have let go of their attached
    // objects (owner data that refers into the plan copied from).
    virtual lobject* copyForPlan() const;
    // Without a plan a plain copy; for a plan the copy above, taken into
    // the plan's document.
    lobject* copyForPlan(basePlan* target) const override;
    // A new polyLineS2 of this outline with its holes (as polyLineS2),
    // turned round when its signed area is negative.
    lobject* makeOutlinePolyLine() const override;
    virtual void takeOver(polyLineS& other);
    virtual void copyAttributesFrom(const polyLineS&) {}
    virtual void moveHole(const Location3& vector) { moveBy(vector); }
    virtual int32_t overlapMessageCode() const { return static_cast<int32_t>(msgOverlappingHoles); }
    bool hasOverlappingHoles() const;

    // ---- polyLine operations ----------------------------------------------------
    bool isPointInArea(const Location& point) const override;
    // The outline's own segments, then (outermost) every hole; the hit
    // nearest the point wins.
    int32_t find(FindInfoQuery& query) override;
    void deleteSegments() override;
    void invalidateCaches() override;
    bool isSimpleOutline() const override { return false; }
    bool isOutlineKind() const override { return true; }
    void stretch(double origin, double factor, double target) override;
    // The segments of this outline and of the holes behind it in the chain.
    void deleteSegmentOwnerData() override;
    void deleteOtherOwnerData(int32_t kind) override;
    void moveBy(const Location3& vector) override;
    void offsetBy(const Direction2D& offset) override;
    void transformBy(const transform& t) override;
    void scaleBy(const Location& about, double xFactor, double yFactor) override;
    void mirror(const Segment2D& line) override;
    void setPicture(picture* owner, bool notify) override;
    void detachFromPicture(picture* owner, bool notify) override;
    // Runs the overlapping-holes check; answers whether anything changed.
    int32_t cleanUpOutline();
    // The overlapping-holes check, then the polyline clean-up.
    void cleanUp(int32_t flags) override;

private:
    polyLineS* _contained = nullptr;
    polyLineS* _container = nullptr;
    uint8_t flagByte = 0;
    // Files before version 404: the two values of the record.
    int32_t legacyValues[2] = {0, 0};
};

// The pair test of two outlines: their boundaries cross or one lies in the
// other.
bool outlinesIntersect(const polyLine& a, const polyLine& b);
// The boundaries of the two outlines cross or touch.
bool outlineBoundariesMeet(const polyLine& a, const polyLine& b);

void registerPolyLineSTypes();
