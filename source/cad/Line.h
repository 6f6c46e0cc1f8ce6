// Line: the straight 2D segment of the plan.
//
// A line is a drafting object of its own (listed in a picture's CAD list)
// and the edge type that outlines are built of: a polyLine owns a vector of
// Line segments, each pointing back through its owner pointer with its
// index as sequence number. Owners detach a segment before they delete it;
// a segment deleted while still attached first breaks out of its outline
// into a polyline of its own and deletes that, so nothing is deleted twice.
//
// mLineFlags: bit 0 counts 0 in the perimeter and is not drawn in its
// outline; bit 1 lock while the outline cleans up after a change of this
// line; bit 2 lock of a zero-length marker segment; bit 3 set by the
// special-line check (platform of kind 2), not drawn in its outline; bit 4
// second piece of a break, never reconnects; bits 5-7 carried.
// mLineFlags2: bit 0 arrow on both ends; bits 1-2 taken over from flag A
// bit 5 in old files.
//
// Record type 31: the CADObject record, the segment (five doubles), the two
// special-line values and two packed flag bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cad/ArrowInterface.h"
#include "cad/CADObject.h"
#include "geometry/Segment2D.h"

class polyLine;
class cirArc;
class utility;
class pictIO;
class FindInfoParameters;
class FindInfoResult;
class dimenLine;
class dimenMark;
class DimensionPointCollector;
class roomLine;
class wPolyEdge;
class treadEdge;
class trussPolyEdge;
class platEd;
class lineBox;
class landEdge;
class roofEd;
class path;
struct IntRect;

// The request of the Break Line command.
struct LineBreakRequest
{
    Edit* edit = nullptr;
    Location point;
    int16_t end = ENDV;
    bool skipOnLineTest = false;
    bool breakOutline = false;
    bool changed = false;
};

class Line : public CADObject, public ArrowInterface
{
public:
    static constexpr int16_t typeId = 31;
    // A special-line value that takes the floor's default.
    static constexpr int16_t floorDefaultValue = 32766;
    // Messages of the reader and of the owner-data look-ups.
    static constexpr uint32_t msgNotOwnerData = 272011607;
    static constexpr uint32_t msgWrongOwnerData = 314008118;
    static constexpr uint32_t msgWrongRoofEdge = 314008121;
    static constexpr uint32_t msgNotPathOutline = 314008122;
    static constexpr uint32_t msgNoPathOwner = 314004888;
    static constexpr uint32_t msgBadPathEdgeKind = 314005825;
    static constexpr uint32_t msgNoLandingPath = 314008122;

    Line();
    explicit Line(const Segment2D& segment);
    Line(const Segment2D& segment, basePlan* context);
    Line(const Line& other);
    Line& operator=(const Line&) = delete;
    ~Line() override;

    static Line* clone(const Line& source);

    // ---- lobject / CADObject overrides --------------------------------------
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Files before version 404 keep the owner data's body in a record of
    // its own after the line's record.
    void readTrailingRecords(pictIO& file) override;
    bool isStored() const override { return true; }
    // After the rebuild of the line and its dependents, a gable line or a
    // line that bounds floors and ceilings marks the document's roofs and
    // floors out of date as the roof settings ask.
    void rebuild3DWithDependents() override;
    lobject* copy() const override;
    void readLegacyAxis(baseIOStream& stream) override;
    Segment2D getAxisSegment() const override { return mSegment; }
    int32_t getOutlinePointCount() const override;
    int32_t countForKey(const std::map<const lobject*, int32_t>& counts) const override;

    void draw(drawingContext& ctx) override;
    void drawInContext(drawingContext& ctx, VadreView* view) override;
    void getExtent(drawingContext* ctx, BoundingBox3D& box) const override;
    int32_t find(FindInfoQuery& query) override;
    int32_t getEditCategory() const override;
    int32_t getDefaultLayer() const override;
    int32_t getLayer() const override;
    int32_t openDialog(Edit* edit, wxWindow* parent) override;
    int32_t getDimensionHandle(const dimenLine& dimension, const Location& point) const override;

    void moveBy(const Location3& vector) override;
    void offsetBy(const Direction2D& offset) override;
    void transformBy(const transform& t) override;
    void scaleBy(const Location& about, double xFactor, double yFactor) override;
    void mirror(const Segment2D& line) override;
    bool setFromPoints(drawingContext& ctx, const Location& first, const Location& second) override;
    bool isSpline() const override;
    lobject* getParentPolyline() const override;
    lobject* getTopParent() override;
    void refreshGeometry() override;
    polyLine* getOwnerPolyLine(int32_t index) const override;
    bool isPolyLinePart() const override { return mOwnerPolyLine != nullptr; }
    void removeFromPlan() override;

    // ---- Line's own virtual operations, in slot order ------------------------
    virtual void copyGeometry(const Line& other);
    virtual Line* cloneLine() const;
    virtual void refitArc() {}
    virtual Direction2D getDirection(bool reversed) const;
    virtual bool reverse();
    virtual bool isLocked() const;
    virtual bool canConnectTo(const Line& other) const;
    virtual void rotateTo(const Direction2D& direction);
    virtual void getPickOutline(std::vector<Location>& outline) const;
    virtual void moveEdgeBy(int32_t kind, double distance);
    virtual Location getPositionPoint() const;
    virtual bool getArcFlag() const { return false; }
    virtual void setArcFlag(bool) {}
    virtual bool isArc() const { return false; }
    virtual void stretch(double origin, double factor, double target);
    virtual bool trueQuery() const { return true; }
    virtual void setEnd(int16_t which, const Location& point);
    virtual void moveEnds(const Location& start, const Location& end);
    virtual Direction2D unitDirectionAt(int16_t end) const;
    virtual Direction2D getLeftNormal() const;
    virtual Direction2D getRightNormal() const;
    virtual bool isPointWithin(const Location& point, double within, double& distance) const;
    virtual double distanceAlongFrom(int16_t end, const Location& point) const;
    virtual double projectedDistance(const Location& point) const;
    virtual double distanceAlongFromEnd(int16_t end, const Location& point) const;
    virtual void setEndFromPoint(int16_t end, const Location& point);
    virtual double getLength(double offset = 0.0) const;
    virtual double distanceAlongEnd(int16_t end, const Location& point, double offset = 0.0) const;
    virtual Location pointAtOffset(double distance, double offset, int16_t fromEnd, bool sideways) const;
    virtual double parameterToLength(double parameter) const { return parameter; }
    virtual void offset(double distance);
    virtual void extendToPoint(int16_t end, const Location& point);
    virtual void extend(int16_t end, double amount);
    virtual bool isParallelTo(const Line& other, double tolerance) const;
    virtual bool hasSameDirection(const Line& other, double tolerance) const;

    // ---- geometry -----------------------------------------------------------
    const Segment2D& getSegment() const { return mSegment; }
    void setSegment(const Segment2D& segment) { mSegment = segment; }
    // Stores the segment's length; a negative length reverses the direction
    // and stores the magnitude.
    void setLength(double length);
    // The dot product of the two segments' vectors.
    double segmentDot(const Line& other) const;
    Location getStart() const { return mSegment.start; }
    Location getEnd() const { return mSegment.endPoint(ENDV); }
    Location getEndPoint(int16_t which) const { return mSegment.endPoint(which); }
    void copyGeometryFrom(const Line& other);
    double angleTo(const Line& other) const;
    double angleAt(const CADObject& other, const Location& point) const;
    double nearestEnd(const Location& point, int16_t& end) const;
    Location nearestEndPoint(const Location& point, int16_t& end) const;
    // Moves the start along the left normal, unless flag A bit 5 is set.
    void offsetSideways(double distance);
    // Sets the line from (end, start); swaps the arrow references.
    bool reverseDirection();
    // Kind 2 bends the line through the point (into an arc); other kinds
    // move that end.
    virtual void dragEnd(lobject*& out, int16_t end, const Location& point, int32_t kind);
    cirArc* convertToArc(lobject*& slot, const Location& point);
    // The outline of a line there and back (a new polyLineS2 in the slot).
    void buildOutlinePolyLine(lobject*& slot) const;
    Segment2D getPathAxis() const { return mSegment; }
    // The parts of the line that other objects cross (at most 10 points;
    // nothing when either object has more than 100 outline points).
    void collectIntersections(const lobject& other, std::vector<Location>& points) const;

    // ---- membership in an outline -------------------------------------------
    polyLine* getPolyLine() const { return mOwnerPolyLine; }
    void setPolyLine(polyLine* owner);
    Line* getNeighbourAndEnd(int16_t next, int16_t& end) const;
    Line* getNeighbour(int16_t next) const;
    int32_t neighbourIndex(int16_t next) const;
    Line* splitAt(const Location& point);
    Line* splitWithJog(const Location& point, int32_t side);
    // Breaks the owning polyline at one end of this line. Objects that the
    // break deletes are recorded by identity in removedIds (never by
    // pointer); objects that changed are added to changed.
    polyLine* breakAtEnd(int16_t end, Edit* edit, std::vector<lobject*>* changed,
                         std::vector<simpleID>* removedIds = nullptr);
    void detachFromNeighbours();
    bool detachAndReport(Edit* edit, std::set<lobject*>& changed);
    Line* breakAtPoint(LineBreakRequest& request);
    void replaceWith(Line& other);
    // The clean-up of the owning outline after a change of this line.
    void cleanUpOwner(int32_t flags);

    // ---- flags and special lines --------------------------------------------
    uint8_t getLineFlags() const { return mLineFlags; }
    void setLineFlags(uint8_t flags) { mLineFlags = flags; }
    uint8_t getLineFlags2() const { return mLineFlags2; }
    void setLineFlags2(uint8_t flags) { mLineFlags2 = flags & 0x07; }
    bool getLineFlag(int32_t bit) const { return (mLineFlags & (1u << bit)) != 0; }
    void setLineFlag(int32_t bit, bool on);
    void setNoReconnect(bool on) { setLineFlag(4, on); }
    int32_t getAuxValue() const { return mAuxValue; }
    void setAuxValue(int32_t value) { mAuxValue = value; }
    int16_t getLengthA() const { return mLengthA; }
    int16_t getLengthB() const { return mLengthB; }
    void setLengthA(int16_t value) { mLengthA = value; }
    void setLengthB(int16_t value) { mLengthB = value; }
    bool isSpecialLine() const { return getFlagA(2); }
    // The length that the owning polyline's perimeter sums (0 for bit 0).
    double perimeterLength() const;
    int32_t getSpecialValues(int32_t& value, int32_t& second, int32_t& first) const;
    void getSpecialLabel(std::string& text) const;
    void validateSpecialLine(Edit* edit);
    int32_t getStatusTextId() const;

    // ---- drawing and arrows -------------------------------------------------
    void drawArrows(drawingContext& ctx) const;
    void addArrowExtent(drawingContext* ctx, BoundingBox3D& box) const;
    bool refersTo(simpleID id) const;
    void referenceChanged(lobject& object);
    bool reattachArrowEnds(lobject& object);

    // ArrowInterface
    bool canHaveArrows() const override;
    bool hasArrow() const override;
    void setHasArrow(basePlan* owner, bool on) override;
    int16_t getArrowKind(basePlan* owner) const override;
    void setArrowKind(basePlan* owner, int16_t kind) override;
    int16_t getDefaultArrowKind(basePlan* owner) const override;
    colorInfo getArrowColor(basePlan* owner) const override;
    void setArrowColor(basePlan* owner, const colorInfo& color) override;
    const colorInfo& getDefaultArrowColor(basePlan* owner) const override;
    int16_t getArrowSize(basePlan* owner) const override;
    void setArrowSize(basePlan* owner, int16_t size) override;
    int16_t getDefaultArrowSize(basePlan* owner) const override;
    bool getBothEnds() const override;
    void setBothEnds(bool on) override;
    bool getArrowFlag() const override;
    void setArrowFlag(bool on) override;
    const RelativeReference& getEndReference() const override;
    void setEndReference(const RelativeReference& reference) override;
    Location getHeadPoint() const override;
    const RelativeReference& getStartReference() const override;
    void setStartReference(const RelativeReference& reference) override;
    Location getTailPoint() const override;

    // ---- picking, snapping and dimensions -----------------------------------
    void findInfo(const FindInfoParameters& parameters, FindInfoResult& result) const;
    bool hitsRectangle(drawingContext& ctx, const double rectangle[4], bool whole) const;
    // Snap kinds 0 (ends), 1 (midpoint) and 17 (nearest point); true with
    // the snap point when one lies within the distance. The extension
    // crosses of the snap (angle in degrees and two codes each) are
    // appended when asked for.
    struct SnapCross
    {
        double angle;
        int16_t codeA;
        int16_t codeB;
    };
    bool snap(Location& result, int32_t kind, const Location& point, double distance,
              std::vector<SnapCross>* crosses = nullptr) const;
    // The dimension points the line offers a dimension line: the start (4)
    // across a perpendicular dimension, else both ends (104, 105).
    int32_t getDimensionMarkPoints(const dimenLine& dimension, std::vector<int32_t>& points) const;
    // One mark per dimension point, each made by the dimension line.
    int32_t getDimensionMarks(dimenLine& dimension, std::vector<dimenMark*>& marks) const;
    Location getDimensionPoint(int32_t pointId) const;
    double getDistanceToDimensionPoint(const dimenLine& dimension, int32_t pointId) const;
    void findDimensionAttachments(dimenLine& dimension, VadreView& view);
    void updateAfterDimensionEdit(Edit& edit);

    // ---- owner data ---------------------------------------------------------
    roomLine* ensureRoomLine();
    wPolyEdge* ensureWallPolyEdge();
    treadEdge* ensureTreadEdge();
    trussPolyEdge* ensureTrussPolyEdge();
    roomLine* defaultRoomLine();
    wPolyEdge* getWallPolyEdge();
    platEd* getPlatEd() const;
    lineBox* getLineBox() const;
    landEdge* getLandEdge() const;
    roofEd* getRoofEd() const;
    bool isTreadFlag0();
    void setTreadFlag0(bool on);
    bool isTreadFlag1();
    void setTreadFlag1(bool on);
    lobject* getLandingPath(int32_t& side) const;
    void deleteOwnerData();
    Segment2D getSideAxis(int32_t side) const override;
    Segment2D getAxis(int32_t index) const override;
    Line* getPathEdge(int32_t kind, Line* outLine, cirArc* outArc, double extra) const;

    // ---- intersections, overlaps and distances ------------------------------
    int32_t intersectWith(const lobject& other, Location* points, int32_t max, bool* outParallel) const;
    static int32_t intersectLineCircle(const lobject* object, const Location& centre, double radius,
                                       Location* points, int32_t max);
    int32_t collectSortedIntersections(const lobject& other, int16_t sortEnd, const Location& reference,
                                       Location* points, bool* onThis, int32_t max) const;
    Location nearestIntersection(const lobject& other, const Location& reference, bool& outNone,
                                 bool allowSingleArc) const;
    Location nearestIntersectionWithSegment(const Segment2D& other, const Location& reference, bool& outNone,
                                            bool allowSingleArc) const;
    Location closestIntersectionTo(const lobject& other, const Location& point, bool& outNone) const;
    Location intersectInfiniteLines(const Line& other, int16_t& code, double tolerance) const;
    Segment2D projectedOverlap(const Line& other, bool& disjoint) const;
    Segment2D projectedOverlap(const Segment2D& other, bool& disjoint) const;
    Segment2D projectedOverlapWith(const lobject& other, bool& disjoint) const;
    double overlapLength(const Line& other) const;
    double overlapLength(const Segment2D& other) const;
    double overlapLengthWith(const lobject& other) const;
    Segment2D projectOnto(const Segment2D& segment) const;
    bool isPointOnLine(const Location& point, double tolerance) const;
    int32_t classifySide(const Line& other) const;
    int32_t classifySide(const Segment2D& other) const;

    // The process-wide pick tolerance (model units; 1.0 at start).
    static double getPickTolerance();
    static void setPickTolerance(double tolerance);
    // The process-wide side tolerance of classifySide (5.5 at start).
    static double getSideTolerance();
    static void setSideTolerance(double tolerance);

    // The process-wide flag that the legacy CAD reader consults for lines
    // and arcs of files before version 404.
    static bool getLegacyOwnerFlag();

protected:
    Segment2D mSegment;

private:
    // The Break Line command at a point inside a segment of an outline, and
    // inside a standalone line that becomes an outline of two segments.
    Line* breakSegmentAtPoint(LineBreakRequest& request);
    // The end markers and the label of a special line.
    void drawSpecialMarkings(drawingContext& ctx);
    Line* breakIntoNewOutline(LineBreakRequest& request);
    void readOwnerDataRecord(baseIOStream& stream);
    void forwardToUtility(const std::function<void(lobject&)>& change);
    utility* ensureUtilityOfKind(int32_t kind);

    polyLine* mOwnerPolyLine = nullptr;
    int32_t mAuxValue = 0;
    int16_t mLengthA = 0;
    int16_t mLengthB = 0;
    uint8_t mLineFlags = 0;
    uint8_t mLineFlags2 = 0;
};

// The old arc record (type 32): read as its chord; written back as a Line.
class arcc_v11 : public Line
{
public:
    static constexpr int16_t recordTypeId = 32;

    arcc_v11() = default;
    baseIOStream& read(baseIOStream& stream) override;
    lobject* copy() const override;
};

// Segment-segment intersection of two segments given by their ends. With
// lines set the infinite lines are intersected.
bool segmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       bool lines, double& x, double& y);

// Registers Line and arcc_v11 with the object factory.
void registerLineTypes();
