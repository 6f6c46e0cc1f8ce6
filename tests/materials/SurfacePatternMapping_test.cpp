#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "layers/patterns/FilePattern.h"
#include "layers/patterns/SurfPatUtil.h"
#include "layers/patterns/pattern.h"
#include "render3d/Draw3DContext.h"
#include "render3d/Face.h"
#include "render3d/viewScene.h"

namespace
{
// A face with its normal computed from its vertices.
class TestFace : public Face
{
public:
    TestFace(const std::vector<Location3>& points, int16_t material) : Face(points.size())
    {
        vertices = points;
        materialIndex = material;
        patternEnabled = 1;
        computeBoundsAndPlane();
    }
    void computeBoundsAndPlane() override
    {
        double nx = 0.0, ny = 0.0, nz = 0.0;
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Location3& a = vertices[i];
            const Location3& b = vertices[(i + 1) % vertices.size()];
            nx += (a.y - b.y) * (a.z + b.z);
            ny += (a.z - b.z) * (a.x + b.x);
            nz += (a.x - b.x) * (a.y + b.y);
        }
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        normal = length > 0.0 ? Direction3(nx / length, ny / length, nz / length, 1.0, true)
                              : Direction3(0.0, 0.0, 0.0, 0.0, true);
    }
    void reverse() override {}
};

class TestScene : public viewScene
{
public:
    const std::vector<Face*>& getFaceList() const override { return faces; }
    std::vector<Face*> faces;
};

// A context that records what it is asked to draw in 3D.
class Recording3DContext : public Draw3DContext
{
public:
    bool drawsIn3D() const override { return true; }
    bool hasDevice() const override { return false; }
    void drawLine3D(const Location3& from, const Location3& to) override { lines.emplace_back(from, to); }
    void drawPointList3D(const std::vector<Location3>& points) override { pointLists.push_back(points); }
    drawingContext* get2DContext() const override { return nullptr; }

    std::vector<std::pair<Location3, Location3>> lines;
    std::vector<std::vector<Location3>> pointLists;
};

// A vertical wall face in the plane y = y0 seen from -y, x from x0 to x1.
std::unique_ptr<TestFace> southWall(double x0, double x1, double z0, double z1, int16_t material = 5)
{
    return std::make_unique<TestFace>(std::vector<Location3>{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}},
                                      material);
}

// A vertical wall face in the plane x = x0 seen from +x, y from 0 to y1.
std::unique_ptr<TestFace> eastWall(double x0, double y1, double z1, int16_t material = 5)
{
    return std::make_unique<TestFace>(std::vector<Location3>{{x0, 0, 0}, {x0, y1, 0}, {x0, y1, z1}, {x0, 0, z1}},
                                      material);
}

struct Mapping
{
    int16_t u = -1;
    int16_t v = -1;
    transform3 transform;
    int16_t usesTransform = -1;
    uint8_t mirror = 9;
};

Mapping mapFace(viewScene* scene, Face* face, Face* calling = nullptr)
{
    Mapping m;
    surfaceMappingDepth() = 0;
    computeSurfacePatternMapping(scene, face, m.u, m.v, m.transform, m.usesTransform, m.mirror, calling);
    return m;
}

pattern oneFamily(double angle, double dash, double gap, double spacing, uint16_t style)
{
    pattern p;
    double ox = 0.0, oy = 0.0, stagger = 0.0;
    p.loadFamilies(1, &angle, &dash, &gap, &spacing, &style, &ox, &oy, &stagger);
    return p;
}
} // namespace

TEST(SurfacePatternMapping, AxisAlignedFacesTakeTheirPlaneAndMirrorFromTheNormal)
{
    struct Case
    {
        std::vector<Location3> points;
        int16_t u, v;
        uint8_t mirror;
    };
    const Case cases[] = {
        // Normal (-1, 0, 0): (y, z), mirrored; (1, 0, 0): not mirrored.
        {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, 1, 2, 1},
        {{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, 1, 2, 0},
        // Floor (0, 0, 1): (x, y) not mirrored; ceiling (0, 0, -1) mirrored.
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, 1, 0},
        {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        TestFace face(c.points, 3);
        face.patternMirrored = 7; // overwritten either way
        const Mapping m = mapFace(nullptr, &face);
        EXPECT_EQ(m.u, c.u);
        EXPECT_EQ(m.v, c.v);
        EXPECT_EQ(m.usesTransform, 0);
        EXPECT_EQ(m.mirror, c.mirror);
        EXPECT_EQ(face.patternMirrored, c.mirror);
        EXPECT_TRUE(face.getPatternCalculated());
        ASSERT_NE(face.getAdjacencyMaterialInformation(), nullptr);
        EXPECT_EQ(face.getAdjacencyMaterialInformation()->planeCoords.size(), 4u);
    }
}

TEST(SurfacePatternMapping, NoFaceUsesYAndZAndDisabledFacesAreLeftAlone)
{
    const Mapping none = mapFace(nullptr, nullptr);
    EXPECT_EQ(none.u, 1);
    EXPECT_EQ(none.v, 2);
    EXPECT_EQ(none.mirror, 0);

    auto face = southWall(0, 2, 0, 1);
    face->patternEnabled = 0;
    mapFace(nullptr, face.get());
    EXPECT_FALSE(face->getPatternCalculated());
    EXPECT_EQ(face->getAdjacencyMaterialInformation(), nullptr);
}

TEST(SurfacePatternMapping, NeighboursOfTheSameMaterialContinueThePatternAroundACorner)
{
    auto south = southWall(0, 4, 0, 3);
    auto east = eastWall(4, 3, 3);
    TestScene scene;
    scene.faces = {south.get(), east.get()};
    south->neighbours[1] = 1; // the edge at x = 4
    mapFace(&scene, south.get());

    ASSERT_TRUE(east->getPatternCalculated());
    const AdjacencyMaterialInformation* info = east->getAdjacencyMaterialInformation();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->axisU, 1);
    EXPECT_EQ(info->axisV, 2);
    // The corner (4, 0, z) has the same plane coordinates on both faces.
    const auto& southCoords = south->getAdjacencyMaterialInformation()->planeCoords;
    EXPECT_DOUBLE_EQ(southCoords[1].first, 4.0);
    EXPECT_DOUBLE_EQ(info->offsetU, 4.0);
    EXPECT_DOUBLE_EQ(info->offsetV, 0.0);
    EXPECT_DOUBLE_EQ(info->planeCoords[0].first, southCoords[1].first);
    EXPECT_DOUBLE_EQ(info->planeCoords[3].second, southCoords[2].second);
    // The far corner of the east face runs on: y = 3 plus the offset.
    EXPECT_DOUBLE_EQ(info->planeCoords[1].first, 7.0);
}

TEST(SurfacePatternMapping, MirroredNeighboursMatchUpToTheSignOfU)
{
    // The second face is the north side of a wall seen from +y (mirrored).
    auto south = southWall(0, 4, 0, 3);
    TestFace north({{4, 0, 0}, {4, 0, 3}, {8, 0, 3}, {8, 0, 0}}, 5);
    mapFace(nullptr, south.get());
    ASSERT_EQ(north.normal.y, 1.0);
    mapFace(nullptr, &north, south.get());
    ASSERT_TRUE(north.getPatternCalculated());
    EXPECT_EQ(north.patternMirrored, 1);
    EXPECT_EQ(south->patternMirrored, 0);
    const auto& a = south->getAdjacencyMaterialInformation()->planeCoords;
    const auto& b = north.getAdjacencyMaterialInformation()->planeCoords;
    // Shared vertex (4, 0, 0): vertex 1 of the south face, vertex 0 here.
    EXPECT_DOUBLE_EQ(b[0].first, -a[1].first);
    EXPECT_DOUBLE_EQ(b[0].second, a[1].second);
}

TEST(SurfacePatternMapping, AnotherMaterialStopsThePropagation)
{
    auto south = southWall(0, 4, 0, 3, 5);
    auto east = eastWall(4, 3, 3, 6);
    TestScene scene;
    scene.faces = {south.get(), east.get()};
    south->neighbours[1] = 1;
    mapFace(&scene, south.get());
    EXPECT_TRUE(south->getPatternCalculated());
    EXPECT_FALSE(east->getPatternCalculated());
    ASSERT_NE(east->getAdjacencyMaterialInformation(), nullptr);
    EXPECT_DOUBLE_EQ(east->getAdjacencyMaterialInformation()->offsetU, 0.0);
}

TEST(SurfacePatternMapping, NeighbourIndicesOutsideTheListAreIgnored)
{
    auto south = southWall(0, 4, 0, 3);
    TestScene scene;
    scene.faces = {south.get()};
    south->neighbours = {-1, 7, 1, 0};
    mapFace(&scene, south.get());
    EXPECT_TRUE(south->getPatternCalculated());
    EXPECT_EQ(surfaceMappingDepth(), 0);
}

TEST(SurfacePatternMapping, LongChainsAreMappedOnlyToTheDepthLimit)
{
    std::vector<std::unique_ptr<TestFace>> chain;
    TestScene scene;
    const int count = maxSurfaceMappingDepth + 20;
    for (int i = 0; i < count; ++i) {
        chain.push_back(southWall(i, i + 1, 0, 1));
        scene.faces.push_back(chain.back().get());
    }
    for (int i = 0; i + 1 < count; ++i)
        chain[static_cast<size_t>(i)]->neighbours[1] = i + 1;
    mapFace(&scene, chain[0].get());
    const int lastMapped = maxSurfaceMappingDepth - 1;
    EXPECT_TRUE(chain[static_cast<size_t>(lastMapped)]->getPatternCalculated());
    // Every mapped face continues the first one's u without a seam.
    EXPECT_DOUBLE_EQ(chain[static_cast<size_t>(lastMapped)]->getAdjacencyMaterialInformation()->planeCoords[0].first,
                     static_cast<double>(lastMapped));
    EXPECT_FALSE(chain[static_cast<size_t>(lastMapped + 1)]->getPatternCalculated());
    EXPECT_NE(chain[static_cast<size_t>(lastMapped + 1)]->getAdjacencyMaterialInformation(), nullptr);
    EXPECT_EQ(chain[static_cast<size_t>(lastMapped + 2)]->getAdjacencyMaterialInformation(), nullptr);
    EXPECT_EQ(surfaceMappingDepth(), 0);
}

TEST(SurfacePatternMapping, CoordinateHelpers)
{
    auto face = southWall(1, 3, -2, 5);
    transform3 identity;
    EXPECT_DOUBLE_EQ(faceMaxZ(face.get()), 5.0);
    EXPECT_DOUBLE_EQ(faceMinZ(face.get()), -2.0);
    EXPECT_DOUBLE_EQ(faceMaxZ(nullptr), 0.0);
    EXPECT_DOUBLE_EQ(faceVertexCoord(face.get(), identity, false, 1, 0), 3.0);
    EXPECT_DOUBLE_EQ(faceVertexCoord(nullptr, identity, false, 1, 0), 0.0);
    // The rotation applies to points without the translation.
    transform3 moved = transform3::makeTranslation({10, 0, 0});
    EXPECT_DOUBLE_EQ(pointCoord(1, 2, 3, moved, true, 0), 1.0);
    EXPECT_DOUBLE_EQ(faceVertexCoord(face.get(), moved, true, 1, 0), 13.0);
    TestFace empty({}, 0);
    EXPECT_EQ(faceMaxZ(&empty), -DBL_MAX);
    EXPECT_EQ(faceMinZ(&empty), DBL_MAX);
}

TEST(SurfacePatternFill, AFaceIsHatchedInItsPatternPlaneIn3D)
{
    // Wall y = 0 from x 0 to 1, z 0 to 1, horizontal solid lines every 0.25.
    auto face = southWall(0, 1, 0, 1);
    pattern p = oneFamily(0.0, 0.25, 0.0, 0.25, 0);
    p.snapAxisSpacing = false;
    p.setFace(face.get());
    Recording3DContext context;
    p.fillArea(&context, 0, 0, false, nullptr);

    std::vector<double> levels;
    for (const auto& [from, to] : context.lines) {
        EXPECT_NEAR(from.y, 0.0, 1e-12);
        EXPECT_NEAR(to.y, 0.0, 1e-12);
        EXPECT_NEAR(from.z, to.z, 1e-12);
        if (from.z > 1e-9 && from.z < 1 - 1e-9) {
            EXPECT_NEAR(std::fabs(to.x - from.x), 1.0, 1e-12);
            levels.push_back(from.z);
        }
    }
    std::sort(levels.begin(), levels.end());
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_NEAR(levels[0], 0.25, 1e-12);
    EXPECT_NEAR(levels[1], 0.5, 1e-12);
    EXPECT_NEAR(levels[2], 0.75, 1e-12);
    EXPECT_TRUE(face->getPatternCalculated());
}

TEST(SurfacePatternFill, DottedFamiliesDrawPointListsIn3D)
{
    auto face = southWall(0, 1, 0, 1);
    pattern p = oneFamily(0.0, 0.5, 0.5, 0.5, 2);
    const double dots[2] = {0.0, 1.0};
    p.setDots(0, 2, dots);
    p.snapAxisSpacing = false;
    p.setFace(face.get());
    Recording3DContext context;
    p.fillArea(&context, 0, 0, false, nullptr);
    EXPECT_TRUE(context.lines.empty());
    ASSERT_FALSE(context.pointLists.empty());
    for (const auto& points : context.pointLists) {
        ASSERT_EQ(points.size(), 2u);
        for (const Location3& point : points) {
            EXPECT_NEAR(point.y, 0.0, 1e-12);
            EXPECT_GE(point.x, -1e-12);
            EXPECT_LE(point.x, 1 + 1e-12);
        }
    }
}

TEST(SurfacePatternFill, CustomFillKindsComeFromThePlansFilePatterns)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(new genPlanInfo(nullptr, false));
    filePattern slot;
    slot.setPattern(new pattern(oneFamily(0.0, 0.25, 0.0, 0.25, 0)));
    ASSERT_EQ(document->getGenInfo()->addFilePattern(slot), 0);
    filePattern empty;
    ASSERT_EQ(document->getGenInfo()->addFilePattern(empty), 1);

    const std::vector<Location3> box = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
    std::optional<pattern> work;
    EXPECT_EQ(pattern::setupForArea(work, document.get(), 4, box, 20, 1, 1, 0, {}), 1);
    ASSERT_TRUE(work.has_value());
    EXPECT_FALSE(work->snapAxisSpacing);
    EXPECT_EQ(work->familyCount, 1);
    work->fillArea(nullptr, 0, 0, true, nullptr);
    int inside = 0;
    for (const PlotLine& line : work->getPlotLines())
        inside += line.start.y > 1e-9 && line.start.y < 1 - 1e-9 ? 1 : 0;
    EXPECT_EQ(inside, 3);
    // The plan's slot is untouched by the fill of the copy.
    EXPECT_TRUE(document->getGenInfo()->getFilePattern(0)->getPattern()->getPlotLines().empty());

    std::optional<pattern> none;
    EXPECT_EQ(pattern::setupForArea(none, document.get(), 4, box, 21, 1, 1, 0, {}), 0);
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(pattern::setupForArea(none, document.get(), 4, box, 22, 1, 1, 0, {}), 2);
    EXPECT_FALSE(none.has_value());
}
