#include "layers/patterns/pattern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "error/MessagingSystem.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "drawing/drawingContext.h"
#include "geometry/Direction2D.h"
#include "geometry/Location.h"
#include "geometry/Segment2D.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "layers/patterns/FilePattern.h"
#include "layers/patterns/SurfPatUtil.h"
#include "render3d/Draw3DContext.h"
#include "render3d/Face.h"

namespace
{
constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double halfPi = std::numbers::pi / 2.0;

void setCoord(Location3& p, int16_t axis, double value)
{
    switch (axis) {
    case 0:
        p.x = value;
        break;
    case 1:
        p.y = value;
        break;
    default:
        p.z = value;
        break;
    }
}

double distance3(const Location3& a, const Location3& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Location3 lerpClamped(double t, const Location3& a, const Location3& b)
{
    if (t < patternTol)
        return a;
    if (t > patternTol + 1.0)
        return b;
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

bool near(double a, double b, double tol)
{
    return std::fabs(a - b) < tol;
}

// Reads a boolean stored as one byte or, in older layouts, as two.
bool readFlag(baseIOStream& stream, bool wide)
{
    if (wide) {
        int16_t value = 0;
        stream.read2(value);
        return value != 0;
    }
    uint8_t value = 0;
    stream.read1(value);
    return value != 0;
}

void readDotList(baseIOStream& stream, PatternDotList& dots, bool doubles)
{
    int16_t count = 0;
    stream.read2(count);
    dots.count = std::clamp<int16_t>(count, 0, PatternDotList::kMaxDots);
    for (double& value : dots.values)
        value = readFloatOrDouble(stream, doubles);
}
} // namespace

double readFloatOrDouble(baseIOStream& stream, bool doubles)
{
    if (doubles) {
        double value = 0.0;
        stream.read8(value);
        return value;
    }
    float value = 0.0f;
    stream.read4(value);
    return static_cast<double>(value);
}

// ---- hatchLine -----------------------------------------------------------------------

void hatchLine::set(double x, double y, double a)
{
    x0 = x;
    y0 = y;
    angle = a;
    cosA = std::cos(a);
    sinA = std::sin(a);
    perpendicular = (a + patternCoarseTol > halfPi) ? a - halfPi : a + halfPi;
    cosP = std::cos(perpendicular);
    sinP = std::sin(perpendicular);
    horizontal = near(a, 0.0, patternCoarseTol) || near(a, pi, patternCoarseTol);
    vertical = near(a, halfPi, patternCoarseTol);
}

double hatchLine::signedDistance(double x, double y) const
{
    if (horizontal)
        return y - y0;
    if (vertical)
        return x - x0;
    return (x - x0) * cosP + (y - y0) * sinP;
}

void hatchLine::offsetBy(double d)
{
    if (horizontal)
        y0 += d;
    else if (vertical)
        x0 += d;
    else {
        x0 += d * cosP;
        y0 += d * sinP;
    }
}

// ---- construction and record -------------------------------------------------------

pattern::pattern() = default;
pattern::~pattern() = default;

int16_t pattern::which() const
{
    return typeId;
}

void pattern::reset()
{
    snapAxisSpacing = true;
    currentFamily = 0;
    phaseState = -1;
    flipY = false;
    useDeviceTransform = false;
    firstEdgeHint = -1;
    lastEdgeHint = -1;
    deviceTransform.setIdentity();
    planeTransform.setIdentity();
    inversePlaneTransform.setIdentity();
    usePlaneTransform = 0;
    toPlotLines = false;
    plotLines.clear();
    face = nullptr;
    pointCount = 0;
    outlinePoints.clear();
    patternSpacePoints.clear();
    planePoints.clear();
    mirrored = false;
    axisU = axisV = 0;
    minU = minV = maxU = maxV = 0.0;
}

void pattern::setFamilyCount(int32_t n)
{
    n = std::clamp(n, 0, static_cast<int32_t>(kMaxFamilies));
    families.resize(static_cast<size_t>(n));
    familyCount = static_cast<int16_t>(n);
}

int32_t pattern::loadFamilies(int32_t n, const double* angles, const double* dashes, const double* gaps,
                              const double* spacings, const uint16_t* styles, const double* originsX,
                              const double* originsY, const double* staggers)
{
    if (n <= 0)
        return 0;
    n = std::min(n, kMaxFamilies);
    if (n != familyCount)
        setFamilyCount(n);
    for (int32_t i = 0; i < n; ++i) {
        PatternFamily& f = families[static_cast<size_t>(i)];
        f.angle = angles[i];
        f.dash = dashes[i];
        f.gap = gaps[i];
        f.period = dashes[i] + gaps[i];
        f.spacing = spacings[i];
        f.style = styles[i];
        f.originX = originsX[i];
        f.originY = originsY[i];
        f.stagger = staggers[i];
    }
    return n;
}

void pattern::setDots(int i, int32_t count, const double* values)
{
    PatternDotList& dots = family(i).dots;
    dots.count = static_cast<int16_t>(std::min(count, static_cast<int32_t>(PatternDotList::kMaxDots)));
    for (int32_t j = 0; j < dots.count; ++j)
        dots.values[static_cast<size_t>(j)] = values[j];
}

baseIOStream& pattern::write(baseIOStream& stream) const
{
    lobject::write(stream);
    stream.write1(snapAxisSpacing ? 1 : 0);
    stream.write2(currentFamily);
    stream.write2(phaseState);
    stream.write1(flipY ? 1 : 0);
    stream.write2(familyCount);
    stream.write1(useDeviceTransform ? 1 : 0);
    stream.write2(axisU);
    stream.write2(axisV);
    stream.write8(minU);
    stream.write8(minV);
    stream.write8(maxU);
    stream.write8(maxV);
    planeTransform.write(stream);
    inversePlaneTransform.write(stream);
    stream.write2(usePlaneTransform);
    stream.write2(pointCount);

    const auto count = static_cast<int32_t>(families.size());
    auto writeArray = [&](auto member) {
        stream.write4(count);
        for (const PatternFamily& f : families)
            stream.write8(f.*member);
    };
    writeArray(&PatternFamily::angle);
    writeArray(&PatternFamily::period);
    writeArray(&PatternFamily::dash);
    writeArray(&PatternFamily::gap);
    writeArray(&PatternFamily::spacing);
    stream.write4(count);
    for (const PatternFamily& f : families)
        stream.writeValue<uint16_t>(f.style);
    writeArray(&PatternFamily::originX);
    writeArray(&PatternFamily::originY);
    writeArray(&PatternFamily::stagger);
    stream.write4(count);
    for (const PatternFamily& f : families) {
        stream.write2(f.dots.count);
        for (double value : f.dots.values)
            stream.write8(value);
    }
    return stream;
}

baseIOStream& pattern::read(baseIOStream& stream)
{
    lobject::read(stream);
    const int32_t v = stream.getVersion();

    snapAxisSpacing = readFlag(stream, v <= 1304);
    stream.read2(currentFamily);
    if (v < 1232)
        stream.skip(v > 953 ? 4 : 2);
    stream.read2(phaseState);
    flipY = readFlag(stream, v <= 1304);
    int16_t count = 0;
    stream.read2(count);
    if (count < 0)
        throw baseIOStream::badData;
    if (v > 548) {
        uint8_t flag = 0;
        stream.read1(flag);
        useDeviceTransform = flag != 0;
    } else {
        float flag = 0.0f;
        stream.read4(flag);
        useDeviceTransform = flag != 0.0f;
    }
    if (v < 300)
        stream.skip(40);
    stream.read2(axisU);
    stream.read2(axisV);
    const bool doubles = v > 1417;
    minU = readFloatOrDouble(stream, doubles);
    minV = readFloatOrDouble(stream, doubles);
    maxU = readFloatOrDouble(stream, doubles);
    maxV = readFloatOrDouble(stream, doubles);
    if (v < 1278)
        stream.skip(4);
    planeTransform.read(stream);
    inversePlaneTransform.read(stream);
    stream.read2(usePlaneTransform);
    if (v < 190)
        stream.skip(4);
    else if (v <= 434)
        stream.skip(8);
    if (v < 300)
        stream.skip(8);
    stream.read2(pointCount);
    if (v > 189 && v < 300)
        stream.skip(4);

    const int64_t width = doubles ? 8 : 4;
    // The smallest size of one family in the layouts that carry them.
    const int64_t perFamily = 8 * width + 2 + 2 + 10 * width;
    if (v >= 300)
        stream.checkCount(count, perFamily);
    setFamilyCount(count);

    if (v > 299) {
        // From version 1345 each array carries its own count, which must
        // match the table.
        const bool counted = v > 1344;
        auto readCountFor = [&](int64_t elementSize) {
            if (!counted)
                return;
            int32_t n = 0;
            stream.read4(n);
            if (n != familyCount)
                throw baseIOStream::badData;
            stream.checkCount(n, elementSize);
        };
        auto readArray = [&](auto member) {
            readCountFor(width);
            for (PatternFamily& f : families)
                f.*member = readFloatOrDouble(stream, doubles);
        };
        readArray(&PatternFamily::angle);
        readArray(&PatternFamily::period);
        readArray(&PatternFamily::dash);
        readArray(&PatternFamily::gap);
        readArray(&PatternFamily::spacing);
        readCountFor(2);
        for (PatternFamily& f : families)
            stream.readValue(f.style);
        readArray(&PatternFamily::originX);
        readArray(&PatternFamily::originY);
        readArray(&PatternFamily::stagger);
        readCountFor(2 + 10 * width);
        for (PatternFamily& f : families)
            readDotList(stream, f.dots, doubles);
    }
    // Before version 300 the families follow as separate raw records.
    return stream;
}

// ---- family operations ---------------------------------------------------------------

void pattern::advanceOrigin(int i)
{
    PatternFamily& f = family(i);
    f.originX += std::cos(f.angle) * f.gap;
    f.originY += std::sin(f.angle) * f.gap;
}

void pattern::scaleAndRotate(double scale, double degrees)
{
    if (face == nullptr) {
        double largest = patternTol;
        for (const PatternFamily& f : families)
            largest = std::max(largest, f.spacing);
        scale = std::max(scale, 2.0 / largest);
    }
    for (PatternFamily& f : families) {
        f.period *= scale;
        f.dash *= scale;
        f.gap *= scale;
        f.spacing *= scale;
        f.originX *= scale;
        f.originY *= scale;
        f.stagger *= scale;
    }
    const double theta = degrees * pi / 180.0;
    if (std::fabs(degrees) > patternTol) {
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        for (PatternFamily& f : families) {
            const double x = f.originX;
            const double y = f.originY;
            f.originX = x * c - y * s;
            f.originY = x * s + y * c;
            f.angle += theta;
        }
    }
    normalizeFamilies();
}

void pattern::normalizeFamilies()
{
    const double tol = patternTol;
    for (int i = 0; i < static_cast<int>(families.size()); ++i) {
        PatternFamily& f = families[static_cast<size_t>(i)];
        if (f.angle > twoPi - tol)
            f.angle -= twoPi;
        if (f.angle >= pi - tol && f.angle <= twoPi) {
            f.angle -= pi;
            advanceOrigin(i);
        }
        if (f.angle > halfPi - tol && f.angle < pi + tol)
            f.spacing = -f.spacing;
        if (f.spacing < 0.0) {
            f.spacing = -f.spacing;
            f.stagger = -f.stagger;
        }
        const double repeat = std::fabs(f.dash) + std::fabs(f.gap);
        if (repeat > 0.0 && (f.stagger < 0.0 || f.stagger >= repeat)) {
            // Whole repeats of stagger draw the same lines: bring it into
            // [0, repeat) in one step, so that a huge stagger cannot stall
            // a loop of additions.
            f.stagger = std::fmod(f.stagger, repeat);
            if (f.stagger < 0.0)
                f.stagger += repeat;
            if (f.stagger >= repeat)
                f.stagger = 0.0;
        }
    }
}

void pattern::mirrorFamilies()
{
    const double tol = patternTol;
    for (PatternFamily& f : families) {
        f.angle = (f.angle <= pi ? pi : 3.0 * pi) - f.angle;
        if (near(f.angle, 0.0, tol)) {
            f.angle = 0.0;
            f.originX = -f.originX;
            f.stagger = f.dash + f.gap - f.stagger;
        } else if (near(f.angle, pi, tol)) {
            f.angle = 0.0;
            f.originX = -f.originX - f.dash;
            f.stagger = f.dash + f.gap - f.stagger;
        } else {
            if (near(f.angle, halfPi, tol))
                f.stagger = f.dash + f.gap - f.stagger;
            f.originX = -f.originX;
        }
    }
}

// ---- filling -------------------------------------------------------------------------

int16_t pattern::setupForArea(std::optional<pattern>& target, Document* document, int32_t count,
                              const std::vector<Location3>& outline, int32_t kind, double size, double spacing,
                              double angleDegrees, const std::vector<Location3>& patternSpace)
{
    if (kind < 2) {
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeFillKindNotPattern);
        return 0;
    }
    if (kind < 20) {
        static const pattern defaultPattern;
        target.emplace(defaultPattern);
        target->setPolygon(count, outline, patternSpace);
        return target->buildFillKind(kind, size, spacing, static_cast<int32_t>(std::lround(angleDegrees)));
    }
    // The plan's custom patterns live in the document's plan-wide defaults.
    genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    const int32_t index = kind - 20;
    if (defaults == nullptr || index >= defaults->getFilePatternCount())
        return 2;
    filePattern* slot = defaults->getFilePattern(index);
    if (slot == nullptr || slot->getPattern() == nullptr)
        return 0;
    target.emplace(*slot->getPattern());
    const int16_t result = target->setPolygon(count, outline, patternSpace);
    target->snapAxisSpacing = false;
    return result;
}

int16_t pattern::setPolygon(int32_t n, const std::vector<Location3>& outline,
                            const std::vector<Location3>& patternSpace)
{
    face = nullptr;
    n = std::max(0, std::min({n, static_cast<int32_t>(outline.size()), static_cast<int32_t>(INT16_MAX)}));
    pointCount = static_cast<int16_t>(n);
    outlinePoints = outline;
    patternSpacePoints = patternSpace;
    if (!patternSpace.empty()) {
        planePoints.clear();
        const size_t m = std::min(static_cast<size_t>(n), patternSpace.size());
        for (size_t i = 0; i < m; ++i)
            planePoints.emplace_back(patternSpace[i].y, patternSpace[i].z);
        if (m < static_cast<size_t>(n)) {
            // Too few pattern-space points: the outline places the hatch.
            planePoints.clear();
            patternSpacePoints.clear();
        }
    }
    return 1;
}

int16_t pattern::setPolygon2D(int32_t n, const std::vector<Location3>& outline,
                              const std::vector<Location3>& patternSpace)
{
    usePlaneTransform = 0;
    toPlotLines = false;
    flipY = false;
    currentFamily = 0;
    useDeviceTransform = false;
    planeTransform.setIdentity();
    inversePlaneTransform.setIdentity();
    planePoints.clear();
    return setPolygon(n, outline, patternSpace);
}

void pattern::setFace(Face* targetFace)
{
    usePlaneTransform = 0;
    toPlotLines = false;
    flipY = false;
    currentFamily = 0;
    useDeviceTransform = true;
    planeTransform.setIdentity();
    inversePlaneTransform.setIdentity();
    face = targetFace;
    pointCount = targetFace ? static_cast<int16_t>(std::min<size_t>(targetFace->getVertexCount(), INT16_MAX)) : 0;
    outlinePoints.clear();
    if (!patternSpacePoints.empty()) {
        patternSpacePoints.clear();
        planePoints.clear();
    }
}

void pattern::takePlotLines(std::vector<PlotLine>& list)
{
    list.swap(plotLines);
    plotLines.clear();
}

bool pattern::planePointMode() const
{
    return !planePoints.empty();
}

Location3 pattern::vertexPoint(int32_t vertex) const
{
    if (face != nullptr) {
        const Location3& p = face->vertexAt(static_cast<size_t>(vertex));
        return usePlaneTransform ? planeTransform.transformPoint(p) : p;
    }
    return outlinePoints.at(static_cast<size_t>(vertex));
}

double pattern::vertexCoord(int32_t vertex, int16_t axis) const
{
    return vertexPoint(vertex).getCoord(axis);
}

void pattern::prepareArea(viewScene* scene)
{
    if (face != nullptr) {
        // The mapping of a face joins it to its neighbours of the same
        // material through the scene's face list.
        surfaceMappingDepth() = 0;
        uint8_t mirror = 0;
        planeTransform.setIdentity();
        computeSurfacePatternMapping(scene, face, axisU, axisV, planeTransform, usePlaneTransform, mirror, nullptr);
        mirrored = mirror != 0;
        inversePlaneTransform = transform3::inverse(planeTransform);
        const AdjacencyMaterialInformation* info = face->getAdjacencyMaterialInformation();
        if (face->getPatternCalculated() && info != nullptr)
            planePoints = info->planeCoords;
    } else {
        // A 2D polygon: its second and third coordinates are the plane's.
        axisU = 1;
        axisV = 2;
        planeTransform.setIdentity();
        usePlaneTransform = 0;
        mirrored = false;
        inversePlaneTransform = transform3::inverse(planeTransform);
    }

    const int32_t n = pointCount;
    if (n <= 0)
        return;
    minU = minV = DBL_MAX;
    maxU = maxV = -DBL_MAX;
    for (int32_t i = 0; i < n; ++i) {
        double u = 0.0;
        double v = 0.0;
        if (planePointMode() && static_cast<size_t>(i) < planePoints.size()) {
            u = planePoints[static_cast<size_t>(i)].first;
            v = planePoints[static_cast<size_t>(i)].second;
        } else {
            u = vertexCoord(i, axisU);
            v = vertexCoord(i, axisV);
        }
        minU = std::min(minU, u);
        maxU = std::max(maxU, u);
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
    }
}

void pattern::fillArea(Draw3DContext* context, double offsetX, double offsetY, bool plotLinesWanted,
                       viewScene* scene)
{
    if (familyCount < 1)
        return;
    mirrored = false;
    prepareArea(scene);
    toPlotLines = plotLinesWanted;
    if (mirrored)
        mirrorFamilies();
    for (PatternFamily& f : families) {
        f.originX += offsetX;
        f.originY += offsetY;
    }
    for (int i = 0; i < familyCount; ++i) {
        currentFamily = static_cast<int16_t>(i);
        PatternFamily& f = families[static_cast<size_t>(i)];
        if (!useDeviceTransform && snapAxisSpacing) {
            const double a = f.angle;
            if (near(a, 0.0, patternTol) || near(a, halfPi, patternTol) || near(a, pi, patternTol) ||
                near(a, twoPi, patternTol))
                f.spacing = f.dash;
        }
        if (f.spacing > patternTol && f.period > patternTol)
            fillFamily(context, i);
    }
    mirrored = false;
}

int64_t pattern::floorDivide(double x, double P, DivideMode mode, double* remainder)
{
    const double snap = 1e7 * patternTol;
    if (P < patternTol) {
        if (remainder)
            *remainder = x;
        return 0;
    }
    const double ax = std::fabs(x);
    // Bounded so that a huge ratio cannot overflow the integer.
    double kd = std::trunc(std::min(ax / P, 4.0e15));
    auto k = static_cast<int64_t>(kd);
    if (mode == DivideMode::lower) {
        if (std::fabs(ax - static_cast<double>(k) * P) < snap)
            k -= 1;
    } else {
        if (std::fabs(ax - static_cast<double>(k + 1) * P) < snap)
            k += 1;
    }
    int64_t n = x < 0.0 ? -k : k;
    if (x < 0.0 && std::fabs(x - static_cast<double>(n) * P) > patternTol)
        n -= 1;
    if (remainder)
        *remainder = x - static_cast<double>(n) * P;
    return n;
}

void pattern::fillFamily(Draw3DContext* context, int i)
{
    const PatternFamily& f = families[static_cast<size_t>(i)];
    const double a = f.angle;
    int q = 0;
    if (a < 0.0)
        q = a > -halfPi ? 4 : (a > -pi ? 3 : 0);
    else
        q = (a + patternTol <= halfPi) ? 1 : 0;

    const hatchLine line0(f.originX, f.originY, a);
    double su = minU, sv = minV;
    if (q == 1) {
        su = maxU;
        sv = minV;
    } else if (q == 3) {
        su = minU;
        sv = maxV;
    }
    double eu = minU, ev = maxV;
    if (q == 0 || q == 4) {
        eu = maxU;
        ev = maxV;
    } else if (q == 3) {
        eu = maxU;
        ev = minV;
    }
    const double d1 = line0.signedDistance(su, sv);
    const double d2 = line0.signedDistance(eu, ev);
    const double lo = std::min(d1, d2);
    const double hi = std::max(d1, d2);
    const int64_t first = floorDivide(lo, f.spacing, DivideMode::lower);
    const int64_t last = floorDivide(hi, f.spacing, DivideMode::upper);
    for (int64_t k = first + 1; k <= last; ++k) {
        hatchLine line = line0;
        line.offsetBy(static_cast<double>(k) * f.spacing);
        drawHatchLine(context, k, i, line);
    }
}

bool pattern::crossEdge(const hatchLine& line, double ax, double ay, double bx, double by, double& t) const
{
    const Location A(ax, ay);
    const Location B(bx, by);
    if (A.nearlyEquals(B, 100.0))
        return false;
    const double dA = line.signedDistance(ax, ay);
    const double dB = line.signedDistance(bx, by);
    if (dA * dB > patternTol)
        return false;
    Location s0, s1;
    if (line.horizontal) {
        s0 = Location(minU, line.y0);
        s1 = Location(maxU, line.y0);
    } else if (line.vertical) {
        s0 = Location(line.x0, minV);
        s1 = Location(line.x0, maxV);
    } else {
        const double reach = std::max({maxU - minU, maxV - minV, 1.0});
        s0 = Location(line.x0, line.y0);
        s1 = Location(line.x0 + reach * line.cosA, line.y0 + reach * line.sinA);
    }
    if (s0 == s1)
        s1 = Location(s0.x + line.cosA, s0.y + line.sinA);
    const Segment2D piece(s0, s1);
    const Segment2D edge(A, B);
    int16_t parallel = 0;
    const Location ip = piece.intersectLines(edge, parallel, 0.01);
    if (parallel && ip.x == -100.0 && ip.y == -100.0)
        return false;
    if (std::fabs(bx - ax) < 100.0 * patternTol)
        t = (ip.y - ay) / (by - ay);
    else
        t = (ip.x - ax) / (bx - ax);
    if (!std::isfinite(t))
        return false;
    if (near(t, 1.0, patternTol))
        t = 1.0;
    else if (near(t, 0.0, patternTol))
        t = 0.0;
    else if (t > 1.0 - patternTol || t < patternTol)
        return false;
    return true;
}

bool pattern::edgeCrossing(const hatchLine& line, int32_t edge, double& t) const
{
    const int32_t next = (edge + 1) % pointCount;
    double ax, ay, bx, by;
    if (planePointMode()) {
        ax = planePoints[static_cast<size_t>(edge)].first;
        ay = planePoints[static_cast<size_t>(edge)].second;
        bx = planePoints[static_cast<size_t>(next)].first;
        by = planePoints[static_cast<size_t>(next)].second;
    } else {
        ax = vertexCoord(edge, axisU);
        ay = vertexCoord(edge, axisV);
        bx = vertexCoord(next, axisU);
        by = vertexCoord(next, axisV);
    }
    return crossEdge(line, ax, ay, bx, by, t);
}

void pattern::pointOnEdge(double t, int32_t edge, Location3& p, Location3& q) const
{
    const int32_t next = (edge + 1) % pointCount;
    if (planePointMode()) {
        const auto& a = planePoints[static_cast<size_t>(edge)];
        const auto& b = planePoints[static_cast<size_t>(next)];
        p = Location3();
        setCoord(p, axisU, a.first + t * (b.first - a.first));
        setCoord(p, axisV, a.second + t * (b.second - a.second));
        const Location3 qa = face ? face->vertexAt(static_cast<size_t>(edge)) : outlinePoints.at(static_cast<size_t>(edge));
        const Location3 qb = face ? face->vertexAt(static_cast<size_t>(next)) : outlinePoints.at(static_cast<size_t>(next));
        q = Location3(qa.x + t * (qb.x - qa.x), qa.y + t * (qb.y - qa.y), qa.z + t * (qb.z - qa.z));
    } else {
        const Location3 a = vertexPoint(edge);
        const Location3 b = vertexPoint(next);
        p = Location3(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
        q = p;
    }
}

bool pattern::findCrossings(const hatchLine& line, Location3& p1, Location3& p2, Location3& q1, Location3& q2)
{
    const int32_t n = pointCount;
    if (n <= 0)
        return false;
    if (planePointMode() && planePoints.size() < static_cast<size_t>(n))
        return false;
    if (!planePointMode() && face == nullptr && outlinePoints.size() < static_cast<size_t>(n))
        return false;
    int32_t start = (firstEdgeHint >= 0 && firstEdgeHint < n) ? firstEdgeHint : 0;
    double t = 0.0;
    int32_t found = -1;
    for (int32_t tries = 0; tries < n; ++tries) {
        const int32_t e = (start + tries) % n;
        if (edgeCrossing(line, e, t)) {
            found = e;
            break;
        }
    }
    if (found < 0)
        return false;
    pointOnEdge(t, found, p1, q1);
    firstEdgeHint = found;

    start = (lastEdgeHint >= 0 && lastEdgeHint < n) ? lastEdgeHint : 0;
    for (int32_t tries = 0; tries < n; ++tries) {
        int32_t e = (start - tries) % n;
        if (e < 0)
            e += n;
        if (!edgeCrossing(line, e, t))
            continue;
        Location3 cp, cq;
        pointOnEdge(t, e, cp, cq);
        if (distance3(cp, p1) < patternTol)
            continue;
        if (e == n - 1 && !(std::fabs(cp.x - p1.x) >= patternTol || std::fabs(cp.y - p1.y) >= patternTol ||
                            std::fabs(cp.z - p1.z) >= patternTol))
            continue;
        p2 = cp;
        q2 = cq;
        lastEdgeHint = e;
        return true;
    }
    return false;
}

void pattern::drawHatchLine(Draw3DContext* context, int64_t k, int i, const hatchLine& line)
{
    Location3 p1, p2, q1, q2;
    if (!findCrossings(line, p1, p2, q1, q2))
        return;
    const PatternFamily& f = families[static_cast<size_t>(i)];
    const bool planeMode = planePointMode();
    auto mapBack = [&](const Location3& p) {
        return usePlaneTransform ? inversePlaneTransform.transformPoint(p) : p;
    };
    // A pixel device rounds its points.
    const bool roundFlag = context != nullptr && context->hasDevice();
    if (f.style == 0) {
        if (planeMode)
            emitSegment(context, q1, q2, roundFlag);
        else
            emitSegment(context, mapBack(p1), mapBack(p2), roundFlag);
        return;
    }
    const double a = f.angle;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    auto key = [&](const Location3& p) { return std::fabs(p.getCoord(axisU) * ca + p.getCoord(axisV) * sa + 99999.0); };
    if (key(p2) < key(p1)) {
        std::swap(p1, p2);
        std::swap(q1, q2);
    }
    const double u = p1.getCoord(axisU);
    const double v = p1.getCoord(axisV);
    const double kk = static_cast<double>(k);
    double s = 0.0;
    if (near(a, 0.0, patternTol) || near(a, pi, patternTol))
        s = u - f.originX - kk * f.stagger;
    else if (near(a, halfPi, patternTol) || near(a, 1.5 * pi, patternTol))
        s = v - f.originY - kk * f.stagger;
    else
        s = (u - f.originX) * ca + (v - f.originY) * sa - kk * f.stagger;
    double phase = 0.0;
    floorDivide(s, f.period, DivideMode::lower, &phase);
    double dash = f.dash;
    double gap = f.gap;
    double A = dash + gap - phase;
    double L = distance3(p1, p2);
    if (std::fabs(L) < patternTol)
        return;
    const double count = (L - A) / (dash + gap);
    const Location3 segA = planeMode ? q1 : mapBack(p1);
    const Location3 segB = planeMode ? q2 : mapBack(p2);
    Location3 C = segA;
    phaseState = 1;
    if (planeMode) {
        const double factor = distance3(q1, q2) / L;
        A *= factor;
        L *= factor;
        dash *= factor;
        gap *= factor;
    }
    // Bounded: a damaged pattern must not produce an endless run of dashes.
    const double limit = std::min(count + 2.0, 1.0e6);
    for (int64_t j = 0; static_cast<double>(j) <= limit; ++j) {
        double b0, b1;
        if (j == 0) {
            b0 = A - gap;
            if (!(b0 > patternTol))
                b0 = 0.0;
            b1 = A;
        } else {
            const double jd = static_cast<double>(j);
            b0 = A + (jd - 1.0) * (dash + gap) + dash;
            b1 = A + jd * (dash + gap);
        }
        double t0 = 1.0, t1 = 1.0;
        if (std::fabs(L) > patternTol) {
            t0 = b0 / L;
            t1 = b1 / L;
        }
        const Location3 e0 = lerpClamped(t0, segA, segB);
        const Location3 e1 = lerpClamped(t1, segA, segB);
        emitSegment(context, C, e0, roundFlag);
        C = e1;
    }
}

void pattern::emitSegment(Draw3DContext* context, const Location3& from, const Location3& to, bool roundFlag)
{
    if (context != nullptr && context->drawsIn3D()) {
        drawSegment3D(context, from, to);
        return;
    }
    drawingContext* target = context != nullptr ? context->get2DContext() : nullptr;
    auto project = [&](const Location3& p) {
        Location d;
        if (useDeviceTransform) {
            const Location3 t = deviceTransform.transformPoint(p);
            d = Location(t.y, t.z);
        } else {
            d = Location(p.y, p.z);
        }
        if (roundFlag) {
            d.x = std::round(d.x);
            d.y = std::round(d.y);
        }
        return d;
    };
    Location a = project(from);
    Location b = project(to);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if ((std::fabs(dx) >= std::fabs(dy) && dx < 0.0) || (std::fabs(dx) < std::fabs(dy) && dy < 0.0))
        std::swap(a, b);
    if (std::sqrt(dx * dx + dy * dy) < 1000.0 * DBL_EPSILON)
        return;
    const PatternFamily& f = families[static_cast<size_t>(currentFamily)];
    gdi::GdiDevice* device = target != nullptr ? target->getHDC() : nullptr;
    if (f.style == 2) {
        for (int16_t j = 0; j < f.dots.count; ++j) {
            const double t = f.dots.values[static_cast<size_t>(j)];
            double x = a.x + t * (b.x - a.x);
            double y = a.y + t * (b.y - a.y);
            if (flipY)
                y = -y;
            if (toPlotLines) {
                addPlotLine(Location3(x, y, 0.0), Location3(x, y, 0.0));
            } else if (device != nullptr) {
                const auto px = static_cast<int32_t>(std::lround(x));
                const auto py = static_cast<int32_t>(std::lround(y));
                device->moveTo(px, py);
                device->lineTo(px + 1, py);
            } else if (target != nullptr) {
                const Location p = target->deviceToModel(Location(x, y));
                target->drawLine(p, p);
            }
        }
        return;
    }
    if (toPlotLines) {
        addPlotLine(Location3(a.x, a.y, 0.0), Location3(b.x, b.y, 0.0));
        return;
    }
    if (flipY) {
        a.y = -a.y;
        b.y = -b.y;
    }
    if (device != nullptr) {
        // The end pixel is drawn too: the line runs one pixel further along
        // its main direction.
        const auto ax = static_cast<int32_t>(std::lround(a.x));
        const auto ay = static_cast<int32_t>(std::lround(a.y));
        auto bx = static_cast<int32_t>(std::lround(b.x));
        auto by = static_cast<int32_t>(std::lround(b.y));
        if (std::fabs(dx) >= std::fabs(dy))
            bx += 1;
        else
            by += 1;
        device->moveTo(ax, ay);
        device->lineTo(bx, by);
    } else if (target != nullptr) {
        target->drawLine(target->deviceToModel(a), target->deviceToModel(b));
    }
}

void pattern::drawSegment3D(Draw3DContext* context, const Location3& from, const Location3& to)
{
    const PatternFamily& f = families[static_cast<size_t>(currentFamily)];
    if (f.style == 2) {
        std::vector<Location3> dots;
        for (int16_t j = 0; j < f.dots.count; ++j) {
            const double t = f.dots.values[static_cast<size_t>(j)];
            dots.emplace_back(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                              from.z + t * (to.z - from.z));
        }
        context->drawPointList3D(dots);
        return;
    }
    context->drawLine3D(from, to);
}

void pattern::addPlotLine(const Location3& from, const Location3& to)
{
    PlotLine line;
    line.start = from;
    line.end = to;
    plotLines.push_back(line);
}

// ---- the plane of a face -------------------------------------------------------------

PatternPlane planeAxesFromNormal(const Location3& n)
{
    const double eps = patternCoarseTol;
    PatternPlane plane;
    if (std::fabs(std::fabs(n.x) - 1.0) < eps) {
        plane.axisU = 1;
        plane.axisV = 2;
        plane.mirrored = n.x < 0.0;
    } else if (std::fabs(std::fabs(n.y) - 1.0) < eps) {
        plane.axisU = 0;
        plane.axisV = 2;
        plane.mirrored = n.y > 0.0;
    } else if (std::fabs(std::fabs(n.z) - 1.0) < eps && std::fabs(n.x) + std::fabs(n.y) < eps) {
        plane.axisU = 0;
        plane.axisV = 1;
        plane.mirrored = n.z < 0.0;
    } else {
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const Location3 nh = len > 0.0 ? Location3(n.x / len, n.y / len, n.z / len) : n;
        const Location3 Z(0.0, 0.0, n.z < 0.0 ? -1.0 : 1.0);
        auto cross = [](const Location3& a, const Location3& b) {
            return Location3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        };
        auto length = [](const Location3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
        const Location3 axis1 = cross(Z, nh);
        const double angle1 = std::acos(std::clamp(length(axis1), -1.0, 1.0));
        const transform3 r1 = transform3::makeAxisRotation(axis1, angle1);
        const Location3 Y(0.0, n.y < 0.0 ? -1.0 : 1.0, 0.0);
        plane.mirrored = n.y >= 0.0;
        const double hl = std::sqrt(n.x * n.x + n.y * n.y);
        const Location3 h = hl > 0.0 ? Location3(n.x / hl, n.y / hl, 0.0) : Location3(0.0, 0.0, 0.0);
        const Location3 axis2 = cross(h, Y);
        const double angle2 = std::asin(std::clamp(length(axis2), -1.0, 1.0));
        const transform3 r2 = transform3::makeAxisRotation(axis2, angle2);
        plane.transform = transform3::multiply(r2, r1);
        plane.usesTransform = true;
        plane.axisU = 0;
        plane.axisV = 2;
    }
    return plane;
}

void registerPatternTypes()
{
    ObjectFactory::registerObjectType(pattern::typeId, &ObjectFactory::construct<pattern>);
}
