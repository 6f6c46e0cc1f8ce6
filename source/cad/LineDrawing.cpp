// Drawing, extents and arrows of lines; the markings of special lines.
#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "rooms/room.h"
#include "Platform/platForm.h"
#include "error/MessagingSystem.h"
#include "geometry/NumberText.h"
#include "geometry/ArtUtil.h"
#include "document/plan.h"
#include "document/Document.h"
#include "app/StringTable.h"
#include "Roof/roofParms.h"
#include "cad/picture.h"
#include "dimensions/dimenLine.h"
#include "drawing/drawingContext.h"
#include "document/basePlan.h"
#include "error/Checks.h"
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
    bool boxMark = false;
    if (getFlagA(2)) {
        r = 6.0 * subunitsPerDraftInch;
        boxMark = dimenLine::isBoxMark(1);
    } else {
        const ArrowRecord* record = getArrowRecord();
        if (record == nullptr)
            return;
        r = record->size;
        if (record->size == ArrowRecord::unscaledSize) {
            // The plan's dimension size.
            const basePlan* bPlan = getPicture() != nullptr ? getPicture()->getBasePlanPtr() : nullptr;
            QV_CHECK_NOT_NULL(bPlan);
            uint8_t style = 0;
            int16_t size = 0;
            rgbColor colour;
            bPlan->getDimensionStyle(style, size, colour);
            r = size;
        }
        boxMark = dimenLine::isBoxMark(record->kind);
    }
    r *= draftGrid;
    const Direction2D normal = getLeftNormal();
    for (int16_t end : {STARTV, ENDV}) {
        const Location p = getEndPoint(end);
        if (boxMark) {
            box.addPoint2D(p.x - r, p.y - r);
            box.addPoint2D(p.x + r, p.y + r);
        } else {
            box.addPoint2D(p.x + normal.x * r, p.y + normal.y * r);
            box.addPoint2D(p.x - normal.x * r, p.y - normal.y * r);
        }
    }
}

namespace
{
// The index of the floor in the document's floors; the first floor there
// is when no floor holds it (-1 without floors).
int32_t floorIndexOf(const Document& document, const basePlan* owner)
{
    const auto& floors = document.getFloors();
    int32_t first = -1;
    for (size_t i = 0; i < floors.size(); ++i) {
        if (floors[i] == nullptr)
            continue;
        if (static_cast<const basePlan*>(floors[i].get()) == owner)
            return static_cast<int32_t>(i);
        if (first < 0)
            first = static_cast<int32_t>(i);
    }
    return first;
}

// Fills a label format in order: two "%d" and one "%s"; "%%" is a percent
// sign. The format comes from the string table, so any other conversion
// is copied as it stands rather than handed to printf.
std::string formatJoistLabel(const std::string& format, int32_t a, int32_t b, const char* text)
{
    std::string out;
    int32_t numbersUsed = 0;
    bool textUsed = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        const char kind = format[i + 1];
        if (kind == 'd' && numbersUsed < 2) {
            out += std::to_string(numbersUsed == 0 ? a : b);
            ++numbersUsed;
            ++i;
        } else if (kind == 's' && !textUsed) {
            out += text != nullptr ? text : "";
            textUsed = true;
            ++i;
        } else if (kind == '%') {
            out += '%';
            ++i;
        } else {
            out += '%';
        }
    }
    return out;
}

std::string programText(int32_t id, const char* builtin)
{
    const std::string* text = StringTable::program().find(id);
    return text != nullptr ? *text : std::string(builtin);
}
} // namespace

int32_t Line::getSpecialValues(int32_t& value, int32_t& second, int32_t& first) const
{
    value = 0;
    second = 0;
    first = 0;
    if (!getFlagA(2) || getFlagA(6))
        return 0;
    const basePlan* owner = getPicture() != nullptr ? getPicture()->getBasePlanPtr() : nullptr;
    const auto* floor = dynamic_cast<const plan*>(owner);
    Document* document = getDocument();
    if (floor == nullptr || document == nullptr)
        return 0;
    const int32_t index = floorIndexOf(*document, owner);
    roofParms* settings = document->getRoofParms();
    if (index < 0 || settings == nullptr)
        return 0;
    const roofParmsA* entry = settings->getItem(index);
    if (entry == nullptr)
        return 0;
    const bool ceiling = getLineFlag(3);
    first = mLengthA != floorDefaultValue ? mLengthA : entry->getValue(ceiling ? 13 : 10);
    int32_t result = 1;
    if (ceiling) {
        value = entry->getValue(11);
        second = entry->getValue(12);
        const auto& floors = document->getFloors();
        if (index + 1 < static_cast<int32_t>(floors.size()) && floors[static_cast<size_t>(index) + 1] != nullptr) {
            if (const room* above = floors[static_cast<size_t>(index) + 1]->findRoomAtPoint(getPosition()))
                second = above->getRoomParValue(2) - above->getRoomParValue(3);
        }
        result = 2;
    } else {
        value = entry->getValue(8);
        second = entry->getValue(9);
    }
    if (mLengthB != floorDefaultValue)
        second = mLengthB;
    return result;
}

void Line::getSpecialLabel(std::string& text) const
{
    int32_t value = 0;
    int32_t second = 0;
    int32_t first = 0;
    if (getSpecialValues(value, second, first) == 0)
        return;
    const bool metric = metricUnits != 0;
    const std::string format =
        metric ? programText(8054, "%dx%d joists %smm OC") : programText(8053, "%dx%d joists %s\" OC");
    if (!metric) {
        value = ArtUtil::roundToInt(value * draftGrid + 0.26);
        second = ArtUtil::roundToInt(second * draftGrid + 0.26);
    }
    text = formatJoistLabel(format, value, second, rotatingNumberText(first));
}

namespace
{
// Messages of the special-line check.
constexpr int32_t msgNoRoomRecord = 272005040;
constexpr int32_t msgOverFloorOpening = 272005041;
constexpr int32_t msgOverOpenPlatform = 272005042;
constexpr int32_t msgNoBearingLineBetween = 272005043;

// True when the probe crosses the object (a bearing object; for an outline
// one of its segments) at a point that lies on both.
bool probeCrosses(const Line& probe, const CADObject& object)
{
    constexpr double onTolerance = 0.001;
    auto crossesSegment = [&](const Line& segment) {
        bool none = true;
        const Location at = probe.nearestIntersection(segment, probe.getStart(), none, false);
        return !none && probe.isPointOnLine(at, onTolerance) && segment.isPointOnLine(at, onTolerance);
    };
    if (const auto* outline = dynamic_cast<const polyLine*>(&object)) {
        for (int32_t i = 0; i < outline->getSegmentCount(); ++i) {
            const Line* segment = outline->segmentAt(i);
            if (segment != nullptr && crossesSegment(*segment))
                return true;
        }
        return false;
    }
    if (const auto* line = dynamic_cast<const Line*>(&object))
        return crossesSegment(*line);
    return false;
}
} // namespace

void Line::validateSpecialLine(Edit*)
{
    mLengthA = floorDefaultValue;
    mLengthB = floorDefaultValue;
    auto* floor = dynamic_cast<plan*>(getBasePlanPtr());
    if (floor == nullptr)
        return;

    // One probe beyond each end, on the line's extension.
    const double reach = -6.0 * draftInch;
    const Location probes[2] = {pointAtDistance(reach, false), pointAtDistance(reach, true)};
    platForm* platforms[2] = {nullptr, nullptr};
    int32_t message = 0;
    for (int32_t i = 0; i < 2; ++i) {
        platforms[i] = floor->findPlatform(probes[i]);
        int32_t found = 0;
        if (platforms[i] != nullptr) {
            const uint32_t flags = platforms[i]->getFlags();
            if ((flags & 0x03u) != 0)
                found = msgOverFloorOpening;
            else if ((flags & 0x14u) != 0)
                found = msgOverOpenPlatform;
        } else {
            const room* there = floor->findRoomAtPoint(probes[i]);
            if (there == nullptr || !there->hasRoomRecord())
                found = msgNoRoomRecord;
        }
        if (found != 0)
            message = found;
    }
    if (message != 0) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, message, mSegment);
        return;
    }

    const bool onFloorPlatform = (platforms[0] != nullptr && platforms[0]->getKind() == 2) ||
                                 (platforms[1] != nullptr && platforms[1]->getKind() == 2);
    setLineFlag(3, onFloorPlatform);

    // Every other special line standing on one of the two platforms and
    // crossing this one's direction must be separated from it by a bearing
    // object.
    picture* cad = floor->getCadPtr();
    if (cad == nullptr)
        return;
    std::vector<Line*> partners;
    for (CADObject* object : cad->getCADList().getPtrVector()) {
        auto* other = dynamic_cast<Line*>(object);
        if (other == nullptr || other == this || !other->isSpecialLine() || isParallelTo(*other, 0.0001))
            continue;
        const Location position = other->getPositionPoint();
        const bool onPlatform = (platforms[0] != nullptr && platforms[0]->containsPoint(position)) ||
                                (platforms[1] != nullptr && platforms[1]->containsPoint(position));
        if (onPlatform)
            partners.push_back(other);
    }
    bool unseparated = false;
    Document* document = getDocument();
    for (Line* other : partners) {
        const Line probe(Segment2D(getPositionPoint(), other->getPositionPoint()));
        bool crossed = false;
        for (CADObject* object : cad->getCADList().getPtrVector()) {
            if (object != nullptr && object != this && object != other && object->getFlagA(1) &&
                probeCrosses(probe, *object)) {
                crossed = true;
                break;
            }
        }
        unseparated = unseparated || !crossed;
        if (document != nullptr)
            document->invalidateFloorsCeilings();
    }
    if (unseparated)
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, msgNoBearingLineBetween, mSegment);
}
