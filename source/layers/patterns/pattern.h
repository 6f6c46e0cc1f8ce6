// Fill and surface patterns: a hatch made of line families.
//
// Each family is a set of equally spaced parallel lines at one angle, drawn
// solid, dashed or as dots. The same object serves the hatch fills of 2D
// drafting objects, the surface pattern of a material shown on 3D faces and
// in previews, and the custom patterns a plan keeps in its file-pattern list.
//
// A fill changes the pattern it runs on (origins shifted, spacings snapped,
// families mirrored): callers fill a working copy. The fill keeps
// process-wide scratch state and is not re-entrant (UI thread only).
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/Location3.h"
#include "geometry/transform3.h"
#include "objectmodel/lobject.h"
#include "render3d/PlotLine.h"

class Document;
class Draw3DContext;
class Face;
class matDesc;
class viewScene;

// Tolerance of all pattern code.
inline constexpr double patternTol = 10000.0 * DBL_EPSILON;
// The coarse tolerance of the family generators and the surface mapping.
inline constexpr double patternCoarseTol = 10.0 * DBL_EPSILON;

// Message codes of the pattern code.
inline constexpr int32_t codeFillKindNotPattern = 314009321;
inline constexpr int32_t codeUnknownFillKind = 314009123;

// The positions of the dots of a dotted family, as fractions of each dash.
struct PatternDotList
{
    static constexpr int kMaxDots = 10;
    int16_t count = 0;
    std::array<double, kMaxDots> values{};

    bool operator==(const PatternDotList& other) const = default;
};

// One line family.
struct PatternFamily
{
    double angle = 0.0;   // direction of the lines, radians
    double period = 0.0;  // repeat length along a line (dash + gap)
    double dash = 0.0;    // drawn length at the start of each period
    double gap = 0.0;     // blank length after the dash
    double spacing = 0.0; // perpendicular distance between lines
    uint16_t style = 0;   // 0 solid, 1 dashed, 2 dots
    double originX = 0.0; // a point on line 0 where a period starts
    double originY = 0.0;
    double stagger = 0.0; // shift along the line of each next line's period start
    PatternDotList dots;

    bool operator==(const PatternFamily& other) const = default;
};

// An infinite line through an origin at an angle, with its trigonometry.
class hatchLine
{
public:
    hatchLine() = default;
    hatchLine(double x, double y, double angle) { set(x, y, angle); }
    void set(double x, double y, double angle);

    double signedDistance(double x, double y) const;
    void offsetBy(double d);

    double x0 = 0.0;
    double y0 = 0.0;
    double angle = 0.0;
    double cosA = 1.0;
    double sinA = 0.0;
    double perpendicular = 0.0;
    double cosP = 0.0;
    double sinP = 0.0;
    bool horizontal = true;
    bool vertical = false;
};

class pattern : public lobject
{
public:
    static constexpr int16_t typeId = 221;
    // Most families loadFamilies takes.
    static constexpr int32_t kMaxFamilies = 8192;

    pattern();
    pattern(const pattern& other) = default;
    pattern& operator=(const pattern& other) = default;
    ~pattern() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    void assign(const pattern& other) { *this = other; }
    // Construction values again; the family table keeps its contents.
    void reset();

    // ---- the family table ---------------------------------------------------
    int16_t getFamilyCount() const { return familyCount; }
    const PatternFamily& family(int i) const { return families.at(static_cast<size_t>(i)); }
    PatternFamily& family(int i) { return families.at(static_cast<size_t>(i)); }
    void setFamilyCount(int32_t n);
    // Loads n families (capped at kMaxFamilies), each period being dash +
    // gap; dot lists are not touched. Returns the number loaded.
    int32_t loadFamilies(int32_t n, const double* angles, const double* dashes, const double* gaps,
                         const double* spacings, const uint16_t* styles, const double* originsX,
                         const double* originsY, const double* staggers);
    void setDots(int family, int32_t count, const double* values);

    void scaleAndRotate(double scale, double degrees);
    void normalizeFamilies();
    void mirrorFamilies();
    // Moves the family's origin forward by its gap along its angle.
    void advanceOrigin(int family);
    void setDeviceTransform(const transform3& t) { deviceTransform = t; }

    // ---- built-in designs ---------------------------------------------------
    int16_t buildFillKind(int32_t kind, double size, double spacing, int32_t angleDegrees);
    int16_t buildMaterialPattern(const matDesc& material, double scale, double angleDegrees);

    // ---- filling ------------------------------------------------------------
    // Makes a working pattern for a fill kind and a polygon in target.
    static int16_t setupForArea(std::optional<pattern>& target, Document* document, int32_t pointCount,
                                const std::vector<Location3>& outlinePoints, int32_t kind, double size,
                                double spacing, double angleDegrees,
                                const std::vector<Location3>& patternSpacePoints);
    int16_t setPolygon(int32_t n, const std::vector<Location3>& outline, const std::vector<Location3>& patternSpace);
    int16_t setPolygon2D(int32_t n, const std::vector<Location3>& outline,
                         const std::vector<Location3>& patternSpace);
    void setFace(Face* targetFace);
    // Draws every family. With a null context the dashes can only be
    // collected as plot lines (toPlotLines must then be set).
    void fillArea(Draw3DContext* context, double offsetX, double offsetY, bool toPlotLines, viewScene* scene);
    void takePlotLines(std::vector<PlotLine>& list);
    const std::vector<PlotLine>& getPlotLines() const { return plotLines; }

    // floorDivide of the fill: the integer n and, through remainder, x - n P.
    enum class DivideMode { lower, upper };
    static int64_t floorDivide(double x, double P, DivideMode mode, double* remainder = nullptr);

    // ---- members (declaration order of the record) --------------------------
    bool snapAxisSpacing = true;
    int16_t currentFamily = 0;
    int16_t phaseState = -1;
    bool flipY = false;
    bool useDeviceTransform = false;
    int16_t familyCount = 0;
    std::vector<PatternFamily> families;
    int32_t firstEdgeHint = -1;
    int32_t lastEdgeHint = -1;
    transform3 deviceTransform;
    transform3 planeTransform;
    transform3 inversePlaneTransform;
    int16_t usePlaneTransform = 0;
    bool toPlotLines = false;
    std::vector<PlotLine> plotLines;
    Face* face = nullptr;
    int16_t pointCount = 0;
    std::vector<Location3> outlinePoints;
    std::vector<Location3> patternSpacePoints;
    std::vector<std::pair<double, double>> planePoints;
    bool mirrored = false;
    int16_t axisU = 0;
    int16_t axisV = 0;
    double minU = 0.0;
    double minV = 0.0;
    double maxU = 0.0;
    double maxV = 0.0;

private:
    void prepareArea(viewScene* scene);
    void fillFamily(Draw3DContext* context, int i);
    void drawHatchLine(Draw3DContext* context, int64_t k, int i, const hatchLine& line);
    bool findCrossings(const hatchLine& line, Location3& p1, Location3& p2, Location3& q1, Location3& q2);
    bool edgeCrossing(const hatchLine& line, int32_t edge, double& t) const;
    bool crossEdge(const hatchLine& line, double ax, double ay, double bx, double by, double& t) const;
    void pointOnEdge(double t, int32_t edge, Location3& p, Location3& q) const;
    bool planePointMode() const;
    double vertexCoord(int32_t vertex, int16_t axis) const;
    Location3 vertexPoint(int32_t vertex) const;
    void emitSegment(Draw3DContext* context, const Location3& from, const Location3& to, bool roundFlag);
    // A segment for a context that draws in 3D: the line, or the family's
    // dots as one point list.
    void drawSegment3D(Draw3DContext* context, const Location3& from, const Location3& to);
    void addPlotLine(const Location3& from, const Location3& to);
};

// The pattern plane of a face from its normal: the axes u and v (0 x, 1 y,
// 2 z), the rotation for inclined faces, whether it is used, and whether the
// face is seen mirrored.
struct PatternPlane
{
    int16_t axisU = 1;
    int16_t axisV = 2;
    transform3 transform;
    bool usesTransform = false;
    bool mirrored = false;
};
PatternPlane planeAxesFromNormal(const Location3& normal);

// Reads a real that older layouts store as a 4-byte float and newer ones as
// an 8-byte double.
double readFloatOrDouble(baseIOStream& stream, bool doubles);

// Registers the pattern classes with the object factory.
void registerPatternTypes();
