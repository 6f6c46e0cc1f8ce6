// polyLine: the drafting polyline ("Standard Polyline", record type 36) and
// the base of every outline of the plan.
//
// A polyline owns an ordered vector of Line segments (straight lines and
// cirArcs). Segment i points back to its polyline through its owner
// pointer and carries i as its sequence number; a free segment has no
// owner and the sequence number -1. Entries may be empty between a detach
// and the next insertion; firstFree is the first empty entry (or the
// length). Every path that deletes a segment detaches it first, so the
// polyline never deletes a segment that still points to it.
//
// The polyline caches its signed area (positive for clockwise outlines,
// plan y pointing up), its extent and the pieces of its filled drawing;
// every change of the segments drops the caches.
//
// The record starts with the box part (the frame shared with the
// rectangular CAD objects); the polyline's own fields follow, read and
// written by readOwnFields / writeOwnFields.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/BoxInterface.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/Segment2D.h"

class Line;
class cirArc;
class polyLineS;
class polyLineS2;
class FindInfoParameters;
class FindInfoResult;

class polyLine : public BoxInterface
{
public:
    static constexpr int16_t typeId = 36;
    static constexpr int32_t nameTextId = 6036; // "Standard Polyline"
    // A legacy segment record that holds another kind of object.
    static constexpr uint32_t msgNotASegment = 272011607;
    // A spike in the outline.
    static constexpr uint32_t msgSpike = 272004892;
    // An outline with arcs cannot be scaled to a frame.
    static constexpr uint32_t msgArcsNotScaled = 314008002;
    // Segment counts of a record are bounded by this.
    static constexpr int32_t maxStoredSegments = 1000000;

    polyLine();
    explicit polyLine(int32_t capacity);
    polyLine(const polyLine& source, bool copySegments);
    polyLine(const polyLine&) = delete;
    polyLine& operator=(const polyLine&) = delete;
    ~polyLine() override;

    // ---- identity ---------------------------------------------------------------
    int16_t which() const override;
    int32_t getNameStringId() const override;
    int32_t getHelpTopicId() const override;
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    lobject* copy() const override;
    polyLine* asPolyLine() override { return this; }
    bool isPolyLinePart() const override { return true; }
    bool isLinear() const override { return true; }
    // Not when flag A bits 1-3 are set, or when the arrows of the ends are
    // tied to other objects.
    bool isEditable() const override;

    // ---- the record -------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    void afterRead(baseIOStream& stream) override;
    void afterWrite(baseIOStream& stream) override;
    // The polyline's own fields after the box part. legacyFlagWord is the
    // 16-bit flag word of the box part of records before version 926.
    void readOwnFields(baseIOStream& stream, uint16_t legacyFlagWord);
    void writeOwnFields(baseIOStream& stream) const;
    // One segment of a record before version 943.
    virtual Line* readLegacySegment(baseIOStream& stream);
    // One segment record (with the check word and length when withCheck).
    static Line* readSegmentObject(baseIOStream& stream, bool withCheck);

    // ---- the polyline's own virtual operations ----------------------------------
    virtual polyLine* cloneWithoutSegments() const;
    virtual bool setClosed(bool closed);
    virtual bool getHoleFlag() const { return false; }
    virtual void initSegmentOwnerData(Line* segment);
    virtual polyLine* getContained() const { return nullptr; }
    virtual polyLine* getNextContained() const { return nullptr; }
    virtual bool isContained() const { return false; }
    bool isNotContained() const { return !isContained(); }
    virtual bool isPolyLineS() const { return false; }
    virtual void vertexMoved(int32_t, const Location&) {}
    virtual void outlineChanged() {}
    virtual void segmentChanged(int32_t) {}
    virtual void updateBox();
    // (left, top, right, bottom) of the frame.
    virtual void getBoxRect(double rect[4]) const;
    virtual void reverse(bool keepFirst);
    virtual double getSignedAreaRaw() const;
    virtual double getTotalLength() const;
    virtual double getElevation() const { return 0.0; }
    virtual double getLowerElevation() const { return 0.0; }
    virtual void setElevation(double) {}
    virtual void setLowerElevation(double) {}
    double getBaseElevation() const { return getLowerElevation(); }
    virtual double getPerimeter() const;
    virtual Location pointAtLength(double distance, Line** segmentOut) const;
    virtual bool isPointInside(const Location& point) const;
    virtual bool isPointInArea(const Location& point) const { return isPointInside(point); }
    virtual void deleteSegments();
    virtual bool isOutlineKind() const { return true; }
    virtual int32_t appendSegment(Line* segment);
    virtual int32_t insertSegment(Line* segment, int32_t index);
    virtual void invalidateCaches();
    virtual bool isSplittable() const { return true; }
    virtual bool isSimpleOutline() const { return true; }
    // Whether an edit may work on the outline on this plan: closed, not a
    // hole; in a camera view with a sheet, the sheet must be the outline's
    // own; elsewhere the edit must work on the plan's own surface.
    virtual bool isPlanEditable(Edit* edit) const;
    bool isSimpleForEditing() const { return isSimpleOutline(); }
    virtual int32_t nextIndex(int32_t index) const;
    virtual int32_t previousIndex(int32_t index) const;
    virtual bool isSpecialOutline() const { return false; }
    virtual bool validateOutline(bool) { return false; }
    virtual void stretch(double origin, double factor, double target);
    virtual void deleteSegmentOwnerData();
    // Deletes the owner-data records of the segments whose kind differs.
    virtual void deleteOtherOwnerData(int32_t kind);
    // Makes this polyline the owner of every segment; with reset the two
    // auxiliary sizes become unset.
    void adoptSegments(bool reset);
    // Clears the no-reconnect flag of segments that are not continued
    // straight on at either end.
    void clearUnconnectedFlags();
    // Stores the layer and gives it to every segment.
    void setLayer(int32_t layerId) override;
    // Whether one of the two arrow end references targets the object.
    bool refersTo(simpleID id) const;
    // The arrow ends tied to the object follow it: the last segment's end
    // for the first reference, the first segment's start for the second.
    // True when something moved (the outline is then cleaned up).
    bool reattachEnds(lobject& object);
    // Unit axes and the height between the two elevations.
    virtual void getFrameAxes(Location3& xAxis, Location3& yAxis, Location3& zAxis, double& height, double& top) const;
    // The clean-up passes after an edit; segments with the lock flag stay.
    virtual void cleanUp(int32_t flags);
    bool removeDegenerateSegments(double t1, double t2, double t3, bool allowEmpty);
    // The offset of one edge sideways through its neighbours.
    virtual int16_t offsetEdge(int32_t index, double distance);
    // Grows (positive) or shrinks the outline by a distance; with rejoin the
    // corners are repaired afterwards, with skipLocked locked segments stay.
    // Answers the corner repair's result.
    virtual bool offsetSegments(double distance, bool rejoin, bool skipLocked);

    // ---- segment list -----------------------------------------------------------
    int32_t getSegmentCount() const { return static_cast<int32_t>(segments.size()); }
    int32_t getFirstFree() const { return firstFree; }
    // The segment at index; null for an empty entry or an index out of range.
    Line* segmentAt(int32_t index) const;
    // The segment at index; a shared default Line when out of range or empty.
    const Line& getLine(int32_t index) const;
    Line* getFirstEdge() const { return segments.empty() ? nullptr : segments.front(); }
    // The segments of the shape as drawn and built: an outline in spline
    // form answers from its curve; every other outline from its own list.
    virtual Line* drawnSegmentAt(int32_t index) const { return segmentAt(index); }
    virtual int32_t drawnSegmentCount() const { return getSegmentCount(); }
    virtual Line* firstDrawnSegment() const { return getFirstEdge(); }
    virtual Line* lastDrawnSegment() const
    {
        for (int32_t i = getSegmentCount() - 1; i >= 0; --i)
            if (Line* segment = segmentAt(i))
                return segment;
        return nullptr;
    }
    int32_t removeSegment(Line* segment);
    int32_t removeAndDeleteSegment(Line* segment);
    int32_t removeSegmentAt(int32_t index, bool notify);
    int32_t detachSegment(Line* segment, bool notify);
    int32_t detachSegmentAt(int32_t index, bool notify);
    void copySegmentsFrom(const polyLine& source);
    void replaceSegment(Line* newSegment, Line* oldSegment);
    int32_t reorderSegments(int32_t start);
    void takeSegmentsFrom(polyLine& other, Line* startSegment, int16_t directionA, int16_t directionB);

    // Inserts the arc before the segment (appends it without one); a null
    // arc is only stored in out. Answers out.
    cirArc* addArc(cirArc*& out, Line* before, cirArc* arc);
    // A new polyLineS of this outline.
    polyLine* makePolyLineSCopy() const;

    // ---- list maintenance -------------------------------------------------------
    int32_t neighbourIndex(int32_t index, int16_t direction) const;
    bool isSlotEmpty(int32_t index) const;
    void swapSegments(int32_t i, int32_t j);
    int32_t addToChain(Line* segment, int16_t& freeEnd, int16_t end);
    int32_t addSegment2D(const Segment2D& segment, int16_t end);
    void markArcsCurved();
    void close();
    bool bridgeGaps(double largestGap);
    void fillGaps();
    bool hasSpike() const;
    void clearSegmentVector();
    void resetFrame();
    bool isSameGeometry(const polyLine& other) const;
    bool matchesWithin(const polyLine& other, double tolerance) const;
    bool hasVertexAtX(double x) const;

    // ---- orientation, area, length, box -----------------------------------------
    bool isClosed() const override { return (flags & 0x01) != 0; }
    bool getOwnPenSegments() const { return (flags & 0x02) != 0; }
    void setOwnPenSegments(bool on);
    bool isAreaValid() const { return (flags & 0x04) != 0; }
    double getSignedArea();
    double getCachedArea() const { return signedArea; }
    void orientPositive();
    void orientNegative();
    bool normalizeOrientation(bool quiet = true);
    void setMark() { mark = 1; }
    uint8_t getMark() const { return mark; }
    void computeExtent(drawingContext* ctx, BoundingBox3D& box) const;
    void getExtent(drawingContext* ctx, BoundingBox3D& box) const override;
    bool boxOverlapsLine(const Line& line, double margin) const;

    // ---- geometry queries -------------------------------------------------------
    Location closestPoint(const Location& point, double& along, Line** segmentOut, bool clamp) const;
    Location getCenterPoint() const;
    // The point at fraction f of the path from p1 on s1 to p2 on s2,
    // following the outline forwards, with its segment.
    Location pointAtFraction(Line* s1, const Location& p1, Line* s2, const Location& p2, double f,
                             Line** segmentOut) const;
    Location getWeightedCentroid(bool byChord) const;
    Segment2D getAxis(int32_t index) const override;
    bool isPointNear(const Location& point, double tolerance) const;
    // The ray test: odd crossings of the outline by the ray upward from p.
    bool containsPointRay(const Location& point) const;
    // From the segment after start (the first when start is null), wrapping,
    // the first whose chord is longer than minimum; start itself when none.
    Line* nextNonDegenerate(Line* start, double minimum) const;
    // The first crossing of two segments of the outline (neighbours only
    // where one of them is an arc); false and nulls when there is none.
    bool findSelfIntersection(Line*& first, Line*& second, Location& point) const;
    bool isSelfIntersecting() const;
    // The start point nearest to the infinite line of the segment, with its
    // signed distance from that line and its segment.
    Location nearestVertexToLine(const Segment2D& line, double& signedDistanceOut, Line** segmentOut) const;
    // Closed: the longest segment pointing up within 7.5 degrees; open: of
    // the segments parallel to the y axis, the one ending farthest left.
    Line* findReferenceSegment() const;

    // ---- picking ----------------------------------------------------------------
    // The position: the length-weighted centroid of the segments.
    Location getPosition() const override;
    // The proximity query: the nearest segment answers when it lies within
    // the pick distance.
    int32_t find(FindInfoQuery& query) override;
    // The nearest segment's answer in result (its object left as it is).
    void findNearest(const FindInfoParameters& parameters, FindInfoResult& result) const;
    // The band on either side of the segments that picks them.
    virtual double getHitBandWidth() const;
    void extentAlongAxis(const Segment2D& axis, double& minAlong, double& maxAlong, double& minAcross,
                         double& maxAcross) const;

    // ---- moves and transforms ---------------------------------------------------
    void moveBy(const Location3& vector) override;
    void offsetBy(const Direction2D& offset) override;
    void transformBy(const transform& t) override;
    void scaleBy(const Location& about, double xFactor, double yFactor) override;
    void mirror(const Segment2D& line) override;
    // Maps every straight segment by (scaleX (x - originX), scaleY (y -
    // originY)); an outline with arcs is refused (false, unchanged).
    virtual bool scaleToFrame(double originX, double originY, double scaleX, double scaleY);

    // ---- drawing ----------------------------------------------------------------
    void draw(drawingContext& ctx) override;
    void drawPlain(drawingContext& ctx) override;
    // The segments as one continuous path: a closed outline that starts with
    // a straight segment draws it last, as the closing line.
    void drawSegments(drawingContext& ctx);
    // A closed outline with its fill on.
    bool drawsFill() const;
    // The fill through the cached fill pieces (straight outlines with the
    // arcs faceted finely enough for the context's scale); nothing when the
    // outline is not filled or the context skips fills.
    void drawFillOutlines(drawingContext& ctx);
    // Fills the polygon of the segments' start points with the fill record.
    void fillOutline(drawingContext& ctx, const LineProperties& fillRecord) const;
    const std::vector<polyLine*>& getFillCache() const { return fillCache; }

    // ---- other fields -----------------------------------------------------------
    float getAuxSize1() const { return auxSize1; }
    float getAuxSize2() const { return auxSize2; }
    void setAuxSizes(float a, float b)
    {
        auxSize1 = a;
        auxSize2 = b;
    }
    int32_t getAuxCode() const { return auxCode; }
    void setAuxCode(int32_t code) { auxCode = code; }
    int32_t getLegacyCode() const { return legacyCode; }
    const Segment2D& getFrameAxis() const { return getBoxAxis(); }
    double getFrameWidth() const { return getWidth(); }
    const BoundingBox3D& getCachedBounds() const { return bounds; }

private:
    // Owner, picture and layer of a joining segment.
    void adopt(Line* segment);
    void compact();
    void advanceFirstFree();

    std::vector<Line*> segments;
    int32_t firstFree = 0;
    float auxSize1 = -1.0f;
    float auxSize2 = -1.0f;
    int32_t auxCode = 0;
    int32_t legacyCode = 0;
    double signedArea = 0.0;
    uint8_t flags = 0;
    uint8_t mark = 0;
    std::vector<polyLine*> fillCache;
    double fillCacheTolerance = 0.0;
    BoundingBox3D bounds;
};

// The area between an arc and its chord.
double arcSegmentArea(const cirArc& arc);

// Registers polyLine with the object factory.
void registerPolyLineTypes();
