// Drawing, extents and arrows of lines; the markings of special lines.
#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "dimensions/dimenLine.h"
#include "drawing/drawingContext.h"
#include "error/NotBuilt.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/DraftUnits.h"
#include "polygons/polyLine.h"

namespace
{
// The smallest length a line draws with in views (2^-23).
constexpr double smallestDrawnLength = 1.1920929e-7;
} // namespace

void Line::draw(drawingContext& ctx)
{
    if (getFlagA(2) && !getFlagA(6))
        drawSpecialMarkings(ctx);
    if (getPicture() != nullptr && (getFlagA7() || getFlagB0()))
        drawLineLabel(ctx, mSegment, this);
    ctx.drawLine(getStart(), getEnd());
    drawArrows(ctx);
}

void Line::drawInContext(drawingContext& ctx, VadreView* view)
{
    if (mSegment.length() < smallestDrawnLength)
        return;
    CADObject::drawInContext(ctx, view);
    if (!getFlagA(0) && !getFlagA(2)) {
        // The selected-edge indicators belong to the editing core; they
        // are drawn only while an edit shows this line's edges.
    }
}

void Line::drawArrows(drawingContext& ctx) const
{
    const ArrowRecord* record = getArrowRecord();
    if (record == nullptr)
        return;
    const bool head = getNeighbour(1) == nullptr;
    const bool tail = getBothEnds() && getNeighbour(0) == nullptr;
    if (!head && !tail)
        return;
    // Arrow marks of every kind are drawn by the dimension marks.
    if (head)
        dimenLine::drawContents(ctx, getEnd(), mSegment.unitDirectionAt(STARTV), record->kind, record->size,
                                record->color);
    if (tail)
        dimenLine::drawContents(ctx, getStart(), mSegment.unitDirectionAt(ENDV), record->kind, record->size,
                                record->color);
}

void Line::drawSpecialMarkings(drawingContext& ctx)
{
    // End markers pointing out of the line at both ends.
    const colorInfo colour(getEffectiveColor(getPicture()));
    const double size = 6.0 * subunitsPerDraftInch;
    dimenLine::drawContents(ctx, getStart(), mSegment.unitDirectionAt(ENDV), 1, size, colour);
    dimenLine::drawContents(ctx, getEnd(), mSegment.unitDirectionAt(STARTV), 1, size, colour);
    std::string label;
    getSpecialLabel(label);
    if (label.empty())
        return;
    // The label at half the length, beside the line.
    const double side = mSegment.direction.x > 0.1 ? -1.5 : 1.5;
    const Location at = mSegment.pointAtOffset(mSegment.length() / 2.0, STARTV, side, 1);
    ctx.drawText(at, label, 0, 0);
}

void Line::getExtent(drawingContext* ctx, BoundingBox3D& box) const
{
    mSegment.addToBounds(box);
    if (box.mode == 2)
        return;
    addArrowExtent(ctx, box);
    if (getFlagA(2)) {
        std::string label;
        getSpecialLabel(label);
        const double w = static_cast<double>(label.size()) * 4.0 * draftInch;
        Segment2D band = mSegment;
        if (w > band.length() && band.length() > 0.0)
            band.scaleAbout(band.getMidPoint(), w / band.length(), 0.0);
        const double side = 1.5 + 6.0 * draftInch;
        band.offset(mSegment.direction.x > 0.1 ? -side : side);
        band.addToBounds(box);
    }
    if ((getFlagA7() || getFlagB0()) && getPicture() != nullptr) {
        std::string lengthText = getFlagA7() ? formatLengthText(mSegment) : std::string();
        std::string angleText = getFlagB0() ? formatAngleText(mSegment) : std::string();
        const double h = draftGrid * getPicture()->getLabelTextSize();
        const double longest = static_cast<double>(std::max(lengthText.size(), angleText.size()));
        Segment2D band = mSegment;
        if (h * longest > band.length() && band.length() > 0.0)
            band.scaleAbout(band.getMidPoint(), h * longest / band.length(), 0.0);
        Segment2D left = band;
        left.offset(1.5 * h);
        left.addToBounds(box);
        Segment2D right = band;
        right.offset(-1.5 * h);
        right.addToBounds(box);
    }
}

void Line::addArrowExtent(drawingContext*, BoundingBox3D& box) const
{
    // Segments of closed outlines carry no arrows.
    if (getPolyLine() != nullptr && getPolyLine()->isClosed())
        return;
    if (!getFlagA(0) && !getFlagA(2))
        return;
    double r = 0.0;
    if (getFlagA(2)) {
        r = 6.0 * subunitsPerDraftInch;
    } else {
        const ArrowRecord* record = getArrowRecord();
        if (record == nullptr)
            return;
        if (record->size == ArrowRecord::unscaledSize)
            QV_NOT_BUILT("DimensionDefaults::getArrowSize");
        r = record->size;
    }
    r *= draftGrid;
    const Direction2D normal = getLeftNormal();
    for (int16_t end : {STARTV, ENDV}) {
        const Location p = getEndPoint(end);
        box.addPoint2D(p.x + normal.x * r, p.y + normal.y * r);
        box.addPoint2D(p.x - normal.x * r, p.y - normal.y * r);
    }
}

int32_t Line::getSpecialValues(int32_t& value, int32_t& second, int32_t& first) const
{
    value = 0;
    second = 0;
    first = 0;
    if (!getFlagA(2) || getFlagA(6))
        return 0;
    if (getPicture() == nullptr || getPicture()->getBasePlanPtr() == nullptr)
        return 0;
    QV_NOT_BUILT("roofParms::getItem");
}

void Line::getSpecialLabel(std::string& text) const
{
    int32_t value = 0;
    int32_t second = 0;
    int32_t first = 0;
    if (getSpecialValues(value, second, first) == 0)
        return;
    QV_NOT_BUILT("rotatingNumberText");
}

void Line::validateSpecialLine(Edit*)
{
    mLengthA = floorDefaultValue;
    mLengthB = floorDefaultValue;
    QV_NOT_BUILT("plan::findPlatform");
}
