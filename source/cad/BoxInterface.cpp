#include "cad/BoxInterface.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "geometry/Location3.h"
#include "objectmodel/Visitor.h"
#include "objectmodel/baseIOStream.h"

QV_DEFINE_ACCEPT(BoxInterface, CADObject)

BoxInterface::BoxInterface()
{
    setCornerRadius(0.0);
    width = 1.0;
}

BoxInterface::BoxInterface(const BoxInterface& other)
    : CADObject(other), axis(other.axis), width(other.width), cornerRadius(other.cornerRadius),
      boxFlags(other.boxFlags), fill(other.fill)
{
}

BoxInterface::~BoxInterface() = default;

void BoxInterface::copyFrom(const BoxInterface& other)
{
    if (&other == this)
        return;
    copyAttributes(other);
    axis = other.axis;
    width = other.width;
    cornerRadius = other.cornerRadius;
    boxFlags = other.boxFlags;
    fill = other.fill;
    cachedBounds.reset();
}

void BoxInterface::setBoxFlag(int32_t bit, bool on)
{
    const auto mask = static_cast<uint8_t>(1u << bit);
    boxFlags = static_cast<uint8_t>(on ? (boxFlags | mask) : (boxFlags & ~mask));
}

void BoxInterface::setFillFlag(bool on)
{
    fill.flags = static_cast<uint8_t>(on ? (fill.flags | 0x01) : (fill.flags & ~0x01));
}

void BoxInterface::setFillRgb(const rgbColor& color)
{
    fill.color = colorInfo(color);
}

bool BoxInterface::isFilled() const
{
    return fill.fillStyle != 0 || (boxFlags & (flagLinearMember | flagDiagonals)) != 0;
}

// ---- the record -----------------------------------------------------------------------------

void BoxInterface::readLegacyAxis(baseIOStream& stream)
{
    axis.read(stream);
}

baseIOStream& BoxInterface::write(baseIOStream& stream) const
{
    CADObject::write(stream);
    axis.write(stream);
    stream.write8(width);
    stream.write8(cornerRadius);
    stream.write1(static_cast<uint8_t>(boxFlags & storedFlagMask));
    fill.write(stream);
    return stream;
}

baseIOStream& BoxInterface::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    cachedBounds.reset();
    legacyOptionWord = 0;
    // Below 1413 CADObject::read takes the axis through readLegacyAxis.
    CADObject::read(stream);
    if (v >= CADObject::firstVersionWithoutLegacyAxis)
        axis.read(stream);
    stream.read8(width);
    if (v < firstVersionWithDoubleRadius) {
        float radius = 0.0F;
        stream.read4(radius);
        cornerRadius = radius;
    } else {
        stream.read8(cornerRadius);
    }
    if (v >= firstVersionWithFlagByte) {
        uint8_t b = 0;
        stream.read1(b);
        if (v <= 1048) {
            boxFlags = static_cast<uint8_t>((boxFlags & 0xf0) | (b & 0x07) | ((b & 0x20) != 0 ? 0x08 : 0));
            setFlagB4((b & 0x08) != 0);
            setFlagB5((b & 0x10) != 0);
        } else if (v <= 1362) {
            boxFlags = static_cast<uint8_t>((boxFlags & 0xf0) | (b & 0x0f));
        } else {
            boxFlags = static_cast<uint8_t>((boxFlags & 0xe0) | (b & 0x1f));
        }
    }
    if (v < 945 && ((static_cast<uint32_t>(mLegacyWord) >> 4) & 1u) != 0)
        boxFlags |= flagCarried;
    if (v < firstVersionWithFillRecord) {
        int16_t angle = 0;
        int16_t spacing = 0;
        stream.read2(angle);
        stream.read2(spacing);
        fill.angle = angle;
        fill.spacing = spacing;
    }
    if (v < firstVersionWithFlagByte) {
        uint16_t w = 0;
        stream.read2(w);
        legacyOptionWord = w;
        setBoxFlag(0, (w & 0x02) != 0);
        setBoxFlag(1, (w & 0x04) != 0);
        setBoxFlag(2, (w & 0x10) != 0);
        setFillFlag((w & 0x20) != 0);
        setFlagB4((w & 0x700) != 0);
        setFlagB5((w & 0x800) != 0);
    }
    if (v < firstVersionWithFillRecord) {
        if (v < firstVersionWithDoubleRadius) {
            uint8_t pattern = 0;
            stream.read1(pattern);
            fill.fillStyle = pattern;
        } else {
            stream.read2(fill.fillStyle);
        }
        if (v < 332) {
            uint8_t index = 0;
            stream.read1(index);
            fill.color.setFromIndex(index, false);
        } else {
            fill.color.color.readRGB(stream);
        }
        if (v >= firstVersionWithFlagByte) {
            uint8_t flag = 0;
            stream.read1(flag);
            setFillFlag((flag & 1u) != 0);
        }
        return stream;
    }
    fill.read(stream);
    return stream;
}

// ---- geometry -------------------------------------------------------------------------------

Direction2D BoxInterface::getLeftNormal() const
{
    return Direction2D(-axis.direction.y, axis.direction.x, 1.0);
}

Direction2D BoxInterface::getRightNormal() const
{
    return Direction2D(axis.direction.y, -axis.direction.x, 1.0);
}

Direction2D BoxInterface::getAxisDirection(int16_t end) const
{
    return axis.unitDirectionAt(end);
}

void BoxInterface::getCornerPoints(std::vector<Location>& out) const
{
    const double half = width / 2.0;
    const double skew = (boxFlags & flagSkew) != 0 ? cornerRadius : 0.0;
    const Direction2D& d = axis.direction;
    const double lx = -d.y * half;
    const double ly = d.x * half;
    const Location c0(axis.start.x + lx - d.x * skew, axis.start.y + ly - d.y * skew);
    const Location c3(axis.start.x - lx + d.x * skew, axis.start.y - ly + d.y * skew);
    const Location c1(c0.x + d.x * d.length, c0.y + d.y * d.length);
    const Location c2(c3.x + d.x * d.length, c3.y + d.y * d.length);
    out.assign({c0, c1, c2, c3});
}

void BoxInterface::getInscribedEllipse(Location& centre, double& radiusX, double& radiusY, double& angle) const
{
    centre = axis.getMidPoint();
    radiusX = axis.length() / 2.0;
    radiusY = width / 2.0;
    angle = std::atan2(axis.direction.y, axis.direction.x);
}

Segment2D BoxInterface::getAxis(int32_t kind) const
{
    const double half = width / 2.0;
    const Direction2D& d = axis.direction;
    const Location c0(axis.start.x - d.y * half, axis.start.y + d.x * half);
    const Location c3(axis.start.x + d.y * half, axis.start.y - d.x * half);
    const Location c1(c0.x + d.x * d.length, c0.y + d.y * d.length);
    const Location c2(c3.x + d.x * d.length, c3.y + d.y * d.length);
    switch (kind) {
    case 0:
        return Segment2D(c0, Direction2D(d.x, d.y, d.length));
    case 1:
        return Segment2D(c2, Direction2D(-d.x, -d.y, d.length));
    case 2:
        return Segment2D(c3, Direction2D(-d.y, d.x, width));
    case 3:
        return Segment2D(c1, Direction2D(d.y, -d.x, width));
    default:
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "kind >= 0 && kind <= 3");
        return axis;
    }
}

Segment2D BoxInterface::getSideAxis(int32_t code) const
{
    if (code < 0)
        code += 4;
    static constexpr int32_t kindOfCode[4] = {0, 3, 1, 2};
    if (code < 0 || code > 3) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "code >= -4 && code <= 3");
        return axis;
    }
    return getAxis(kindOfCode[code]);
}

double BoxInterface::signedDistance(const Location& point) const
{
    return (axis.start.y - point.y) * axis.direction.x - (axis.start.x - point.x) * axis.direction.y;
}

double BoxInterface::projectPoint(int16_t& outEnd, const Location& point) const
{
    return axis.nearerEndDistance(point, outEnd);
}

Location BoxInterface::pointAtDistance(double distance, bool fromEnd) const
{
    return axis.pointAt(distance, static_cast<int16_t>(fromEnd ? ENDV : STARTV));
}

double BoxInterface::distanceAlongAxis(bool fromEnd, const Location& point) const
{
    return axis.distanceAlong(point, static_cast<int16_t>(fromEnd ? ENDV : STARTV));
}

void BoxInterface::moveAxisEnd(int16_t which, const Location& point)
{
    axis.setEnd(which, point);
    cachedBounds.reset();
}

void BoxInterface::moveAxisPoint(int16_t end, const Location& point)
{
    axis.extendToPoint(end, point);
    cachedBounds.reset();
}

void BoxInterface::setAxis(const Location& from, const Location& to)
{
    axis.start = from;
    axis.direction = Direction2D(from, to);
    cachedBounds.reset();
}

void BoxInterface::setAxisEnd(int16_t which, const Location& point)
{
    if (which != STARTV && which != ENDV) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "which == STARTV || which == ENDV");
        return;
    }
    if (which == STARTV)
        setAxis(point, axis.endPoint(ENDV));
    else
        setAxis(axis.start, point);
}

bool BoxInterface::setFromCorners(const Location& p, const Location& q)
{
    const double dx = std::fabs(p.x - q.x);
    const double dy = std::fabs(p.y - q.y);
    const Location middle = p.midpoint(q);
    if (!(dx > 0.0) || !(dy > 0.0)) {
        moveTo(Location3(middle.x, middle.y, 0.0), nullptr);
        return false;
    }
    const double minX = std::min(p.x, q.x);
    const double maxX = std::max(p.x, q.x);
    const double minY = std::min(p.y, q.y);
    const double maxY = std::max(p.y, q.y);
    if ((boxFlags & flagLinearMember) != 0 && dy < dx) {
        setAxisEnd(STARTV, Location(minX, middle.y));
        setAxis(Location(minX, middle.y), Location(maxX, middle.y));
        width = dy;
    } else {
        setAxis(Location(middle.x, maxY), Location(middle.x, minY));
        width = dx;
    }
    return true;
}

void BoxInterface::setFromCornerList(const std::vector<Location>& corners)
{
    QV_CHECK(corners.size() == 4);
    const auto half = [](const Location& first, const Location& second) {
        return Location(second.x + (first.x - second.x) / 2.0, second.y + (first.y - second.y) / 2.0);
    };
    setAxis(half(corners[0], corners[3]), half(corners[1], corners[2]));
    width = corners[0].distance(corners[3]);
}

// ---- extent and moves -----------------------------------------------------------------------

void BoxInterface::getExtent(drawingContext*, BoundingBox3D& box) const
{
    if (!cachedBounds) {
        auto made = std::make_unique<BoundingBox3D>();
        made->setEmpty();
        const double half = width / 2.0;
        const Direction2D& d = axis.direction;
        const Location end = axis.endPoint(ENDV);
        for (const Location& base : {axis.start, end}) {
            made->addPoint(Location3(base.x - d.y * half, base.y + d.x * half, 0.0));
            made->addPoint(Location3(base.x + d.y * half, base.y - d.x * half, 0.0));
        }
        cachedBounds = std::move(made);
    }
    box.addBox(*cachedBounds);
}

void BoxInterface::moveBy(const Location3& vector)
{
    axis.start.translate(vector.x, vector.y);
    cachedBounds.reset();
}

void BoxInterface::offsetBy(const Direction2D& offset)
{
    axis.start.translate(offset.dx(), offset.dy());
    cachedBounds.reset();
}

void BoxInterface::transformBy(const transform& t)
{
    axis.transform(t);
    cachedBounds.reset();
}

void BoxInterface::scaleBy(const Location& about, double xFactor, double yFactor)
{
    axis.scaleAbout(about, xFactor, yFactor);
    if (cornerRadius > 0.0)
        cornerRadius *= xFactor;
    width *= xFactor;
    cachedBounds.reset();
}

void BoxInterface::mirror(const Segment2D& line)
{
    axis.start.reflectAcross(line);
    axis.direction.reflectAbout(line.direction);
    cachedBounds.reset();
}

int32_t BoxInterface::changed(int32_t flags)
{
    if (width < 0.0)
        width = -width;
    cachedBounds.reset();
    return CADObject::changed(flags);
}

// ---- type ids -------------------------------------------------------------------------------

bool BoxInterface::isBoxTypeId(int16_t type)
{
    static constexpr int16_t types[] = {25, 33, 38, 39, 64, 68, 75, 110};
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

bool BoxInterface::isBoxFamilyTypeId(int16_t type)
{
    static constexpr int16_t types[] = {25,  33,  34,  35,  36,  38,  39,  41,  42,  46,  47,  48,  49,
                                        50,  53,  56,  64,  68,  75,  95,  97,  108, 109, 110, 119, 196,
                                        197, 202, 203, 205, 209, 254, 255, 260, 261, 263, 269, 271, 273,
                                        277, 287, 290, 296, 297};
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}
