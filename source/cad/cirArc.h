// cirArc: the circular arc of the plan ("CAD Arc", record type 40).
//
// An arc is a Line whose segment is the arc's chord, plus the curve
// (ArcGeometry). Everything that treats the arc as a segment (outline
// membership, neighbours, end points, layers, line style) works on the
// chord; everything that needs the curve asks the geometry. Every
// operation that changes one of the two leaves the other consistent before
// it returns: the chord runs from the point of angles[STARTV] to the point
// of angles[ENDV].
//
// Record: the Line record, the geometry (centre, radius, two angles, upper
// end, keep-centre byte), then the automatic facet flag and the facet
// angle. Older records carry a rebuild flag that makes a flat arc over the
// chord that was read.
#pragma once

#include <utility>
#include <cstdint>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"

class cirArc : public Line
{
public:
    static constexpr int16_t typeId = 40;
    static constexpr int32_t nameTextId = 6040; // "CAD Arc"
    static constexpr double defaultFacetAngle = 0.1308996938995747; // pi / 24

    cirArc();
    cirArc(const cirArc& other);
    // A centre, a radius and the angles of the start and the end; clockwise
    // tells the turning sense from start to end.
    cirArc(const Location& centre, double radius, double startAngle, double endAngle, bool clockwise);
    cirArc& operator=(const cirArc&) = delete;
    ~cirArc() override;

    // ---- identity and records -------------------------------------------------
    int16_t which() const override;
    int32_t getNameStringId() const override;
    int32_t getHelpTopicId() const override;
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    lobject* copy() const override;
    Line* cloneLine() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // The arc's attributes dialog (its arc page only); 0 for an arc that is
    // not editable.
    int32_t openDialog(Edit* edit, wxWindow* parent) override;

    // ---- the curve --------------------------------------------------------------
    const ArcGeometry& getGeometry() const { return geometry; }
    // The chord from the point of the start angle to that of the end angle.
    void syncChord();
    // The chord as given; the curve about the centre with upper end k (the
    // radius measured to the chord start).
    void setFromChord(const Segment2D& chord, const Location& centre, int16_t k);
    // The arc over the chord through p; false (nothing changed) when there is
    // no such circle.
    bool setFromChordAndPoint(const Segment2D& chord, const Location& p);
    // Stores a new centre only.
    void setCenter(const Location& point) { geometry.center = point; }
    void setGeometry(const ArcGeometry& record);
    // The arc over the chord with radius r; the short arc when minor is set.
    // Nothing changes when r is below half the chord.
    void setFromChordAndRadius(const Segment2D& chord, int16_t k, double r, bool minor);
    // The arc over the chord whose direction at one end (atEnd 0: the start,
    // 1: the end) is the angle.
    void setFromChordAndTangent(const Segment2D& chord, int16_t k, double angle, int16_t atEnd);
    double getFacetAngle();
    bool getAutoFacetAngle() const { return autoFacetAngle != 0; }
    void setAutoFacetAngle(bool on) { autoFacetAngle = on ? 1 : 0; }
    void setFacetAngle(double value) { facetAngle = value; }
    double getStoredFacetAngle() const { return facetAngle; }

    // ---- measuring --------------------------------------------------------------
    Location getPosition() const override;
    double getRadius() const override;
    double getSegmentLength() const override;
    double distanceAlong(bool fromEnd, const Location& point) const override;
    bool containsPoint(const Location& point) const override;
    double signedDistance(const Location& point) const override;
    double projectPoint(int16_t& outEnd, const Location& point) const override;
    Location pointAtDistance(double distance, bool fromEnd) const override;
    Direction2D getDirectionAt(int32_t end, const Location& point) const override;
    Direction2D unitDirectionAt(int16_t end) const override;
    Direction2D getDirection(bool reversed) const override;
    // Unit direction from the centre to p, turned to the left or right side
    // of the direction of travel.
    Direction2D getLeftNormalAt(const Location& point) const;
    Direction2D getRightNormalAt(const Location& point) const;
    Location getPositionPoint() const override;
    double projectedDistance(const Location& point) const override;
    double distanceAlongFrom(int16_t end, const Location& point) const override;
    double distanceAlongFromEnd(int16_t end, const Location& point) const override;
    double getLength(double offset = 0.0) const override;
    double distanceAlongEnd(int16_t end, const Location& point, double offset = 0.0) const override;
    Location pointAtOffset(double distance, double offset, int16_t fromEnd, bool sideways) const override;
    double parameterToLength(double parameter) const override;
    bool isParallelTo(const Line& other, double tolerance) const override;
    bool hasSameDirection(const Line& other, double tolerance) const override;
    void getPickOutline(std::vector<Location>& outline) const override;
    void getExtent(drawingContext* ctx, BoundingBox3D& box) const override;
    Segment2D getReversedAxis() const { return mSegment.reversed(); }
    double getSagittaSign(double x) const;
    Segment2D getMidChordBand() const;
    // (left, top, right, bottom) of the chord ends and the quadrant points
    // that lie on the arc.
    void getBoundingRect(double rect[4]) const;
    bool isArc() const override { return true; }
    bool getArcFlag() const override { return geometry.keepCenter != 0; }
    void setArcFlag(bool on) override { geometry.keepCenter = on ? 1 : 0; }

    // ---- drawing ----------------------------------------------------------------
    // The labels (when the label flag is set and the arc lies in a picture),
    // the curve, the centre mark and end ticks when the picture shows centre
    // marks.
    void draw(drawingContext& ctx) override;
    // The arc-length label and the radius label ("r=" and the radius) on
    // opposite sides of the band through the arc's midpoint.
    virtual void drawArcLabels(drawingContext& ctx);

    // ---- changing ---------------------------------------------------------------
    void moveBy(const Location3& vector) override;
    void offsetBy(const Direction2D& offset) override;
    void transformBy(const transform& t) override;
    void scaleBy(const Location& about, double xFactor, double yFactor) override;
    void mirror(const Segment2D& line) override;
    // The radius changes so that the arc moves x to its left (nothing when
    // flag A bit 5 is set).
    void offsetArcSideways(double x);
    void offset(double distance) override;
    bool reverse() override;
    void stretch(double origin, double factor, double target) override;
    void copyGeometry(const Line& other) override;
    void setEnd(int16_t which, const Location& point) override;
    void moveEnds(const Location& start, const Location& end) override;
    // The end moves to the projection of p on the circle; with allowFlip a
    // point beyond the other end turns the arc round.
    void moveEditPoint(int16_t end, const Location& point, bool allowFlip);
    void extend(int16_t end, double amount) override;
    void setEndFromPoint(int16_t end, const Location& point) override;
    void extendToPoint(int16_t end, const Location& point) override;
    void refitArc() override;
    // The arc bulges toward p (the complementary arc over the same ends when
    // p lies behind the centre).
    void bulgeToward(const Location& p);
    // The chord of the part of this arc that the other arc's span covers.
    Segment2D overlapChord(const cirArc& other) const;
    // Kind 0 moves the end onto the circle, kind 1 moves that end (moveEnds),
    // kind 2 continues the other end's tangent through the point
    // (continueTangent, the result in out).
    void dragEnd(lobject*& out, int16_t end, const Location& point, int32_t kind) override;
    // A new segment from the fixed end (the one not dragged), leaving along
    // that end's tangent, to p: an arc, or a straight Line when p lies on
    // the tangent. The result goes to out (a different object there is
    // deleted); this segment is unchanged.
    Line* continueTangent(lobject*& out, int16_t end, const Location& p) const;
    // The straight lines of the arc's tangent polygon: two lines over a
    // corner up to 120 degrees of sweep, three (the middle one in extra)
    // beyond. Bit 0/1 of tangentFlags tell that a tangent straight
    // neighbour's direction was used at the start/end. True on failure
    // (parallel tangents), with nothing made.
    bool buildTangentLines(std::pair<Line*, Line*>& result, int32_t& tangentFlags, Line*& extra) const;

protected:
    // The arc's own record after the Line part; the stream's version decides.
    void readArcPart(baseIOStream& stream);

private:
    // Rebuild from the current chord about a centre, keeping the upper end.
    void rebuild(const Location& centre) { setFromChord(mSegment, centre, geometry.upperEnd); }

    ArcGeometry geometry;
    uint8_t autoFacetAngle = 0;
    double facetAngle = defaultFacetAngle;
};

// Registers cirArc with the object factory.
void registerArcTypes();

// How far the foot of p lies beyond the nearer end of a segment (straight
// or arc): negative (minus the distance from the nearer end) when it lies
// on the segment.
double distanceBeyondEnds(const Line& segment, const Location& p);
