// BoxInterface: the drafting object whose geometry is a box laid along an
// axis. Rectangles, text and image boxes, circles and ovals, block
// instances and the whole polyline family share its frame, its fill and its
// record part.
//
// The axis runs from the middle of the start edge to the middle of the end
// edge; the width lies across it, half on each side. With the skew flag
// clear the corner radius rounds the four corners; with it set it is the
// skew by which the left side is shifted back and the right side forward.
//
// Flags: bit 0 linear member (no fill offered to dialogs; setFromCorners
// lays the axis along the longer side); bit 1 diagonals drawn; bit 2 skew
// mode; bit 3 an option bit that is only carried; bit 4 border drawn.
//
// Record part: the CADObject part, the axis, the width, the corner radius,
// one flag byte (the five bits) and the fill record. Records before 1413
// keep the axis at the head of the CADObject part; records before 926 carry
// a 16-bit legacy option word, which the derived readers of the same record
// may consult through getLegacyOptionWord.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/CADObject.h"
#include "cad/LineProperties.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/Segment2D.h"

class BoxInterface : public CADObject
{
public:
    static constexpr uint8_t flagLinearMember = 0x01;
    static constexpr uint8_t flagDiagonals = 0x02;
    static constexpr uint8_t flagSkew = 0x04;
    static constexpr uint8_t flagCarried = 0x08;
    static constexpr uint8_t flagBorder = 0x10;
    static constexpr uint8_t storedFlagMask = 0x1f;
    static constexpr int32_t firstVersionWithDoubleRadius = 900;
    static constexpr int32_t firstVersionWithFlagByte = 926;
    static constexpr int32_t firstVersionWithFillRecord = 929;

    BoxInterface();
    BoxInterface(const BoxInterface& other);
    BoxInterface& operator=(const BoxInterface&) = delete;
    ~BoxInterface() override;

    // The CADObject part, axis, width, corner radius, flags and fill; the
    // cached bounds are dropped.
    void copyFrom(const BoxInterface& other);

    // ---- lobject ------------------------------------------------------------
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    bool isEditable() const override { return true; }
    void getExtent(drawingContext* ctx, BoundingBox3D& box) const override;
    void moveBy(const Location3& vector) override;
    void offsetBy(const Direction2D& offset) override;
    void transformBy(const transform& t) override;
    void scaleBy(const Location& about, double xFactor, double yFactor) override;
    void mirror(const Segment2D& line) override;
    int32_t changed(int32_t flags) override;

    // ---- CADObject ----------------------------------------------------------
    void readLegacyAxis(baseIOStream& stream) override;
    Segment2D getAxisSegment() const override { return axis; }
    // Sides by kind: 0 left, 1 right (backwards), 2 start edge, 3 end edge.
    Segment2D getAxis(int32_t kind) const override;
    // Sides by side code, clockwise from corner i: 0 left, 1 end, 2 right,
    // 3 start; -1 .. -4 are taken as code + 4.
    Segment2D getSideAxis(int32_t code) const override;
    double signedDistance(const Location& point) const override;
    double projectPoint(int16_t& outEnd, const Location& point) const override;
    Location pointAtDistance(double distance, bool fromEnd) const override;
    int32_t getOutlinePointCount() const override { return 4; }
    bool hasEditPoints() const override { return true; }

    // ---- the box's own operations -------------------------------------------
    virtual void setCornerRadius(double radius) { cornerRadius = radius; }
    // Lays the box over the rectangle of two opposite corners; false (and
    // only a move to their middle) when they share an x or a y.
    virtual bool setFromCorners(const Location& p, const Location& q);
    virtual bool isFilled() const;
    virtual bool isClosed() const { return true; }
    virtual void moveAxisEnd(int16_t which, const Location& point);
    virtual void setAxis(const Location& from, const Location& to);
    virtual Direction2D getAxisDirection(int16_t end) const;
    Direction2D getLeftNormal() const;
    Direction2D getRightNormal() const;
    virtual void reverseAxis() { axis.reverse(); }
    virtual double distanceAlongAxis(bool fromEnd, const Location& point) const;
    virtual void moveAxisPoint(int16_t end, const Location& point);

    // The ellipse inscribed in the unskewed box: its centre, the half axis
    // length along the axis, the half width across it, and the axis angle
    // in radians.
    void getInscribedEllipse(Location& centre, double& radiusX, double& radiusY, double& angle) const;
    // The four corners: start-left, end-left, end-right, start-right.
    void getCornerPoints(std::vector<Location>& out) const;
    // setAxis from the point to the end (STARTV) or from the start to it.
    void setAxisEnd(int16_t which, const Location& point);
    // Four corners in the order of getCornerPoints.
    void setFromCornerList(const std::vector<Location>& corners);

    // ---- fields -------------------------------------------------------------
    const Segment2D& getBoxAxis() const { return axis; }
    void setBoxAxis(const Segment2D& value) { axis = value; }
    double getWidth() const { return width; }
    void setWidth(double value) { width = value; }
    double getCornerRadius() const { return cornerRadius; }
    uint8_t getBoxFlags() const { return boxFlags; }
    void setBoxFlags(uint8_t flags) { boxFlags = flags; }
    bool getBoxFlag(int32_t bit) const { return (boxFlags & (1u << bit)) != 0; }
    void setBoxFlag(int32_t bit, bool on);
    bool getFlag4() const { return getBoxFlag(4); }
    void setFlag4(bool on) { setBoxFlag(4, on); }
    // The legacy option word of the record last read (before version 926).
    uint16_t getLegacyOptionWord() const { return legacyOptionWord; }

    // ---- fill ---------------------------------------------------------------
    const LineProperties& getFill() const { return fill; }
    void setFill(const LineProperties& value) { fill = value; }
    int16_t getFillSpacing() const { return fill.spacing; }
    void setFillSpacing(int16_t value) { fill.spacing = value; }
    int16_t getFillAngle() const { return fill.angle; }
    void setFillAngle(int16_t value) { fill.angle = value; }
    uint16_t getFillStyle() const { return fill.fillStyle; }
    void setFillStyle(int16_t value) override { fill.fillStyle = static_cast<uint16_t>(value); }
    bool getFillFlag() const { return (fill.flags & 0x01) != 0; }
    void setFillFlag(bool on);
    void copyFillFrom(const LineProperties& value) { fill = value; }
    colorInfo getStoredFillColor() const { return fill.getColor(); }
    void setFillRgb(const rgbColor& color);

    // True for the type ids of the plain rectangular boxes.
    static bool isBoxTypeId(int16_t type);
    // True for every type id built on the box.
    static bool isBoxFamilyTypeId(int16_t type);

protected:
    void dropCachedBounds() { cachedBounds.reset(); }

private:
    Segment2D axis{Location(0.0, 0.0), Direction2D(1.0, 0.0, 0.0)};
    double width = 1.0;
    double cornerRadius = 0.0;
    uint8_t boxFlags = flagBorder;
    LineProperties fill;
    uint16_t legacyOptionWord = 0;
    mutable std::unique_ptr<BoundingBox3D> cachedBounds;
};
