// spline: the smooth curve drawn through a polyLineS2 (its source). The
// source's segments form the control polygon: each source segment has one
// CtrlPoints record with two tangent handles, and the curve of that segment
// is the cubic Bezier curve from the segment's start through the two
// handles to the segment's end. The spline is itself a polyline whose
// straight Lines approximate the curve; they are rebuilt from the source
// and the handles whenever the spline is dirty.
//
// The source creates, copies, writes and deletes its spline. The spline is
// never a record of its own in the object file: it is written inside its
// source's record (record type 237, which the object factory does not
// create), and so are its handle records (type 238).
//
// Record, after the polyline's: tolerance (8), smooth (1), advanced (1), a
// count (4) and count handle pairs (start x, y, end x, y; 8 bytes each).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "cad/SparsePtrArray.h"
#include "geometry/Direction2D.h"
#include "geometry/Location.h"
#include "objectmodel/lobject.h"
#include "polygons/polyLine.h"

class Line;
class pictIO;
class polyLineS2;

// The two Bezier handles of one source segment.
class CtrlPoints : public lobject
{
public:
    static constexpr int16_t typeId = 238;

    CtrlPoints() = default;
    CtrlPoints(Line* segmentValue, const Location& start, const Location& end)
        : segment(segmentValue), startHandle(start), endHandle(end)
    {
    }
    CtrlPoints(const CtrlPoints& other)
        : lobject(other), segment(other.segment), startHandle(other.startHandle), endHandle(other.endHandle)
    {
    }
    CtrlPoints& operator=(const CtrlPoints&) = delete;

    int16_t which() const override;
    int16_t recordType() const override;
    lobject* copy() const override;
    // Below version 300 four bytes are skipped first; then the two handles.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // The source segment that this record shapes; not owned.
    Line* segment = nullptr;
    // The control point next to the segment's start.
    Location startHandle;
    // The control point next to the segment's end.
    Location endHandle;
};

class spline : public polyLine
{
public:
    // The record type the spline writes for itself (its which() stays the
    // polyline's).
    static constexpr int16_t recordTypeId = 237;
    // Default handles lie on the chord at this fraction from each end.
    static constexpr double handleFraction = 0.35;
    // The curve of one segment is sampled at this many steps.
    static constexpr int32_t samplesPerSegment = 100;
    // A spline that carried a sequence number when written.
    static constexpr uint32_t traceSequenceOnWrite = 314010049;
    // A spline of a file before version 232.
    static constexpr uint32_t traceOldSequence = 314002341;
    // The preference that keeps edited handles across rebuilds.
    static constexpr int prefAdvancedSplines = 82;
    // Handle records of one stored spline are bounded by this.
    static constexpr int32_t maxStoredCtrlPoints = maxStoredSegments;

    // An empty spline for the source: picture and layer of the source,
    // tolerance 5 degrees, smooth, advanced from the preference, dirty.
    explicit spline(polyLineS2* source);
    // A copy of other's segments and handles for a copied source: the
    // handles are linked, in order, to the new source's segments.
    spline(const spline& other, polyLineS2* source);
    spline(const spline&) = delete;
    spline& operator=(const spline&) = delete;
    // Deletes the handle records and tells the source that its spline is
    // gone.
    ~spline() override;

    polyLineS2* getOwner() const { return mSource; }
    void setOwner(polyLineS2* source) { mSource = source; }

    // ---- identity ---------------------------------------------------------------
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    int16_t recordType() const override;
    lobject* getTopParent() override;
    bool isFilled() const override;

    // ---- the record -------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Files before version 404: the handle records (type 238) that follow
    // the spline in the record file.
    void readTrailingRecords(pictIO& file) override;
    // The handle records of an old file as they are read: the record is
    // linked to the source segment whose index is the number read so far
    // (a record beyond the source's segments is deleted); once every
    // source segment has one, the spline is rebuilt. Takes the record.
    void addLegacyCtrlPoints(CtrlPoints* record);

    // ---- drawing ----------------------------------------------------------------
    // Rebuilds when dirty, then draws the approximating lines.
    void draw(drawingContext& ctx) override;

    // ---- transforms: the handles first, then the polyline part --------------------
    void moveBy(const Location3& vector) override;
    void offsetBy(const Direction2D& offset) override;
    void transformBy(const transform& t) override;
    void scaleBy(const Location& about, double xFactor, double yFactor) override;
    void mirror(const Segment2D& line) override;
    void stretch(double origin, double factor, double target) override;
    void reverse(bool keepFirst) override;
    void invalidateCaches() override;

    // ---- settings ---------------------------------------------------------------
    double getTolerance() const { return mTolerance; }
    // Stores the tolerance (degrees) and rebuilds.
    void setTolerance(double degrees);
    bool isSmooth() const { return mSmooth; }
    void setSmooth(bool on) { mSmooth = on; }
    bool isAdvanced() const { return mAdvanced; }
    void setAdvanced(bool on) { mAdvanced = on; }
    bool isDirty() const { return mDirty; }

    // ---- handles ----------------------------------------------------------------
    // The records in array order (null slots included).
    const SparsePtrArray<CtrlPoints*>& getCtrlPoints() const { return mCtrlPoints; }
    int32_t countCtrlPoints() const;
    CtrlPoints* findCtrlPoints(const Line* segment) const;
    bool getControlPoints(const Line* segment, Location& start, Location& end) const;
    void moveControlPoint(const Line* segment, const Direction2D& vector, bool atEnd);
    // Sets one handle; a smooth spline turns the neighbouring handle across
    // the same vertex by the same angle.
    void setControlPoint(const Line* segment, bool atEnd, const Location& point);
    // Default handles on the chord for one segment.
    void resetCtrlPoints(const Line* segment);
    // Scales the handle vectors of record i by factors[i] (null slots take
    // no factor; a negative factor reverses the vectors).
    void scaleHandles(const std::vector<double>& factors);
    // Record i gets start + first vector and end + second vector.
    void setHandlesFromRecords(const std::vector<std::pair<Direction2D, Direction2D>>& vectors);
    // For each record, the segment from the start towards the start handle
    // and from the end towards the end handle.
    void collectTangentHandles(const std::function<void(const Segment2D&)>& sink) const;

    // ---- the curve --------------------------------------------------------------
    // New lines from the source and the handles.
    void rebuild();
    // A record with default handles for the segment, ordered like the
    // source, its joins smoothed.
    void addCtrlPoints(Line* segment);
    // The records in the source's segment order; records of segments that
    // the source no longer has are left out (and deleted).
    void orderLikeSource();
    // The handles at a vertex where one source segment ends and the next
    // starts become opposite and tangent to both.
    void smoothJoin(const Location& point);
    // Straight handles at the two ends of an open source mirror the handle
    // at the other end of their segment.
    void mirrorOpenEnds();
    // Makes the handles at each join between consecutive records opposite.
    void smoothAllJoins();
    // Deletes the records whose segment is no longer in the source.
    void dropStaleCtrlPoints();

    // A point of the Bezier curve of the control points at parameter t
    // (Bernstein form; any number of control points).
    static Location bezierPoint(const std::vector<Location>& control, double t);

private:
    // The source's own segments (not the spline's), empty slots left out.
    std::vector<Line*> sourceSegments() const;
    bool sourceHas(const Line* segment) const;
    int32_t indexOfRecord(const CtrlPoints* record) const;
    void forEachHandle(const std::function<void(Location&)>& apply);
    void appendCurveOf(const Line& segment, const CtrlPoints& record);

    polyLineS2* mSource = nullptr;
    double mTolerance = 5.0;
    SparsePtrArray<CtrlPoints*> mCtrlPoints;
    bool mSmooth = true;
    bool mAdvanced = false;
    bool mDirty = true;
};
