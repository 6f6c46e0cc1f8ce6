#include <gtest/gtest.h>

#include "error/MessagingSystem.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "cad/Line.h"
#include "cad/LineProperties.h"
#include "cad/cirArc.h"
#include "geometry/BoundingBox3D.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/PolyLineAdapter.h"
#include "polygons/PolyOpDiagnostics.h"
#include "support/TestFolders.h"
#include "polygons/polyLineS2.h"

namespace
{

constexpr double kPi = 3.141592653589793;

template <class T = polyLineS>
std::unique_ptr<T> poly(const std::vector<Location>& pts)
{
    auto p = std::make_unique<T>();
    for (size_t i = 0; i < pts.size(); ++i)
        p->appendSegment(new Line(Segment2D(pts[i], pts[(i + 1) % pts.size()])));
    p->setClosed(true);
    return p;
}

template <class T = polyLineS>
std::unique_ptr<T> square(double x0, double y0, double x1, double y1)
{
    return poly<T>({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

std::unique_ptr<polyLineS> circle(Location c, double r)
{
    auto p = std::make_unique<polyLineS>();
    p->appendSegment(new cirArc(c, r, 0.0, kPi, false));
    p->appendSegment(new cirArc(c, r, kPi, 2 * kPi, false));
    p->setClosed(true);
    return p;
}

// The area of the region: outer outline less its holes.
double regionArea(polyLineS& p)
{
    double a = std::fabs(p.getSignedArea());
    for (polyLineS* h = p.getContained(); h != nullptr; h = h->getContained())
        a -= std::fabs(h->getSignedArea());
    return a;
}

double totalArea(const PolyLineOpResult& r)
{
    double a = 0.0;
    for (const auto& p : r.outlines)
        a += regionArea(*p);
    return a;
}

} // namespace

TEST(OutlineOps, RegionOfAnOutlineKeepsHolesArcsAndTags)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto outer = square(0, 0, 10, 10);
    outer->addContained(square(2, 2, 4, 4).release(), true);
    std::vector<const Line*> byTag;
    const PolyRegion region = regionFromPolyLine(*outer, 5, &byTag);
    ASSERT_EQ(region.holes.size(), 1u);
    EXPECT_NEAR(region.area(), 96.0, 1e-9);
    ASSERT_EQ(byTag.size(), 8u);
    EXPECT_EQ(region.outer.segments[0].tag, 5);
    EXPECT_EQ(region.holes[0].segments[3].tag, 12);
    EXPECT_EQ(byTag[4], outer->getContained()->segmentAt(0));

    auto round = circle(Location(0, 0), 2.0);
    const PolyRegion disc = regionFromPolyLine(*round);
    EXPECT_TRUE(disc.hasArcs());
    EXPECT_NEAR(disc.area(), 4.0 * kPi, 1e-9);

    // Back to an outline: same area, same hole chain.
    std::shared_ptr<polyLineS> back = polyLineFromRegion(region, *outer);
    EXPECT_EQ(back->countHoles(), 1);
    EXPECT_NEAR(regionArea(*back), 96.0, 1e-9);
}

TEST(OutlineOps, TableOfOperationsOnOutlines)
{
    ScopedMessageMode quiet(modeLogOnly);
    struct OpCase
    {
        const char* name;
        std::vector<Location> a;
        std::vector<Location> b;
        double unionArea, intersectionArea, differenceArea;
    };
    const OpCase cases[] = {
        {"overlapping squares", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}, 7, 1, 3},
        {"touching squares", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{1, 0}, {1, 1}, {2, 1}, {2, 0}}, 2, 0, 1},
        {"apart", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{5, 5}, {5, 6}, {6, 6}, {6, 5}}, 2, 0, 1},
        {"coincident", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4, 4, 0},
        {"inside", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, 16, 1, 15},
        {"collinear edge", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {{1, 0}, {1, 2}, {3, 2}, {3, 0}}, 6, 2, 2},
    };
    for (const OpCase& c : cases) {
        auto a = poly(c.a);
        auto b = poly(c.b);
        const auto u = unionOutlines({a.get(), b.get()});
        const auto i = intersectOutlines({a.get(), b.get()});
        const auto d = subtractOutlines(*a, {b.get()});
        ASSERT_TRUE(u.ok && i.ok && d.ok) << c.name;
        EXPECT_NEAR(totalArea(u), c.unionArea, 1e-7) << c.name;
        EXPECT_NEAR(totalArea(i), c.intersectionArea, 1e-7) << c.name;
        EXPECT_NEAR(totalArea(d), c.differenceArea, 1e-7) << c.name;
        // The operands are untouched.
        EXPECT_EQ(a->getSegmentCount(), 4) << c.name;
        EXPECT_EQ(b->getSegmentCount(), 4) << c.name;
    }
}

TEST(OutlineOps, DifferenceMakesAHoleOfTheSubjectsClassWithItsEdgeData)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto slab = square<polyLineS2>(0, 0, 10, 10);
    slab->setKind(3);
    slab->setElevation(12.0);
    // The left edge (x = 0) carries per-edge data.
    slab->segmentAt(0)->setLineFlags(0x20);
    auto cut = square(3, 3, 6, 6);
    const auto d = subtractOutlines(*slab, {cut.get()});
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.outlines.size(), 1u);
    auto* result = dynamic_cast<polyLineS2*>(d.outlines[0].get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getKind(), 3);
    EXPECT_EQ(result->getElevation(), 12.0);
    ASSERT_EQ(result->countHoles(), 1);
    EXPECT_NE(dynamic_cast<polyLineS2*>(result->getContained()), nullptr);
    EXPECT_NEAR(regionArea(*result), 91.0, 1e-9);
    int flagged = 0;
    for (int32_t k = 0; k < result->getSegmentCount(); ++k) {
        const Line* s = result->segmentAt(k);
        const bool onLeft = std::fabs(s->getStart().x) < 1e-9 && std::fabs(s->getEnd().x) < 1e-9;
        EXPECT_EQ(s->getLineFlags() == 0x20, onLeft);
        flagged += onLeft ? 1 : 0;
    }
    EXPECT_EQ(flagged, 1);
    EXPECT_FALSE(result->isPointInArea(Location(4, 4)));
    EXPECT_TRUE(result->isPointInArea(Location(1, 4)));
}

TEST(OutlineOps, ArcsStayArcs)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto disc = circle(Location(0, 0), 5.0);
    auto box = square(0, 0, 10, 10);
    const auto i = intersectOutlines({disc.get(), box.get()});
    ASSERT_TRUE(i.ok);
    ASSERT_EQ(i.outlines.size(), 1u);
    EXPECT_NEAR(totalArea(i), 25.0 * kPi / 4.0, 1e-6);
    int arcs = 0;
    for (int32_t k = 0; k < i.outlines[0]->getSegmentCount(); ++k)
        arcs += i.outlines[0]->segmentAt(k)->which() == cirArc::typeId ? 1 : 0;
    EXPECT_GE(arcs, 1);
    const auto u = unionOutlines({disc.get(), box.get()});
    ASSERT_TRUE(u.ok);
    EXPECT_NEAR(totalArea(u), 100.0 + 25.0 * kPi * 0.75, 1e-6);
}

TEST(OutlineOps, MergeReplacesTheListAndKeepsItOnFailure)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::vector<std::unique_ptr<polyLineS>> list;
    list.push_back(square(0, 0, 2, 2));
    list.push_back(square(1, 0, 3, 2));
    list.push_back(square(10, 10, 11, 11));
    ASSERT_TRUE(mergeAllOutlines(list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(regionArea(*list[0]) + regionArea(*list[1]), 7.0, 1e-9);

    std::vector<std::unique_ptr<polyLineS>> broken;
    broken.push_back(square(0, 0, 2, 2));
    broken.push_back(poly({{1, 1}, {NAN, 3}, {3, 1}}));
    const polyLineS* first = broken[0].get();
    const polyLineS* second = broken[1].get();
    std::string why;
    EXPECT_FALSE(mergeAllOutlines(broken, &why));
    EXPECT_FALSE(why.empty());
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0].get(), first);
    EXPECT_EQ(broken[1].get(), second);
    EXPECT_EQ(broken[0]->getSegmentCount(), 4);
}

TEST(OutlineOps, RandomOutlinesKeepTheAreaIdentities)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::mt19937 rng(1313);
    std::uniform_real_distribution<double> jitter(0.4, 1.0);
    std::uniform_real_distribution<double> shift(-1.0, 1.0);
    for (int round = 0; round < 40; ++round) {
        // Star-shaped, so simple: radii jittered around a centre.
        auto star = [&](double cx, double cy, int n) {
            std::vector<Location> pts;
            for (int k = 0; k < n; ++k) {
                const double t = -2.0 * kPi * k / n;
                const double r = 2.0 * jitter(rng);
                pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
            }
            return poly(pts);
        };
        auto a = star(0, 0, 5 + round % 7);
        auto b = star(shift(rng), shift(rng), 4 + round % 5);
        const auto u = unionOutlines({a.get(), b.get()});
        const auto i = intersectOutlines({a.get(), b.get()});
        const auto d = subtractOutlines(*a, {b.get()});
        ASSERT_TRUE(u.ok && i.ok && d.ok) << round;
        const double areaA = std::fabs(a->getSignedArea());
        const double areaB = std::fabs(b->getSignedArea());
        EXPECT_NEAR(totalArea(u), areaA + areaB - totalArea(i), 1e-6) << round;
        EXPECT_NEAR(totalArea(d), areaA - totalArea(i), 1e-6) << round;
    }
}

TEST(OutlineOps, FailureRecordHoldsTheOperandsAsOutlineRecords)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::vector<PolyRegion> first{regionFromPolyLine(*square(0, 0, 2, 3))};
    auto holed = square(0, 0, 10, 10);
    holed->addContained(square(2, 2, 4, 4).release(), true);
    std::vector<PolyRegion> second{regionFromPolyLine(*holed), regionFromPolyLine(*square(5, 5, 6, 6))};
    const PolyOpDebugInfo info(first, second, PolyOpType_DIFFERENCE, "why");

    std::vector<unsigned char> bytes;
    {
        Dyn_BuffIOStream out(bytes, 1537, baseIOStream::streamWrite);
        info.write(out);
    }
    Dyn_BuffIOStream in(bytes, 1537, baseIOStream::streamRead);
    int32_t marker = 0, version = 0, kind = 0, length = 0, count = 0;
    in.read4(marker);
    in.read4(version);
    in.read4(kind);
    in.read4(length);
    EXPECT_EQ(marker, 100);
    EXPECT_EQ(version, 1537);
    EXPECT_EQ(kind, static_cast<int32_t>(PolyOpType_DIFFERENCE));
    ASSERT_EQ(length, 3);
    char text[4] = {};
    in.read(text, 4);
    EXPECT_STREQ(text, "why");
    std::vector<double> areas;
    for (int list = 0; list < 2; ++list) {
        in.read4(count);
        for (int32_t k = 0; k < count; ++k) {
            polyLineS back;
            back.read(in);
            areas.push_back(regionArea(back));
        }
    }
    EXPECT_EQ(in.bytesLeft(), 0);
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas[0], 6.0, 1e-9);
    EXPECT_NEAR(areas[1], 96.0, 1e-9);
    EXPECT_NEAR(areas[2], 1.0, 1e-9);

    const std::string folder = qvtest::freshFolder("plydbg");
    info.writeFile(folder + "/case.plydbg");
    std::vector<unsigned char> fileBytes;
    {
        fileIOStream file(folder + "/case.plydbg", 1537, baseIOStream::streamRead);
        fileBytes.resize(static_cast<size_t>(file.size()));
        file.read(fileBytes.data(), static_cast<uint32_t>(fileBytes.size()));
    }
    EXPECT_EQ(fileBytes, bytes);
    // A folder that does not exist: nothing is written, nothing thrown.
    EXPECT_NO_THROW(info.writeFile(folder + "/missing/case.plydbg"));
}

TEST(OutlineOps, SplineOutlinesTakePartAsTheirCurve)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto curved = square<polyLineS2>(0, 0, 10, 10);
    curved->makeSpline();
    const double curveArea = std::fabs(curved->getSignedAreaRaw());
    ASSERT_GT(curveArea, 100.0) << "the curve bulges out of its control square";

    std::vector<const Line*> byTag;
    const PolyRegion region = regionFromPolyLine(*curved, 0, &byTag);
    EXPECT_GT(region.outer.size(), 4u);
    EXPECT_EQ(byTag.size(), region.outer.size());
    EXPECT_NEAR(std::fabs(region.area()), curveArea, 1e-6);

    // A union with a square inside the curve's bulge answers the curve, made
    // of straight segments and without spline form.
    auto inside = square<polyLineS2>(-0.5, 4, 0.5, 6);
    PolyLineOpResult united = unionOutlines({curved.get(), inside.get()});
    ASSERT_TRUE(united.ok) << united.message;
    ASSERT_EQ(united.outlines.size(), 1u);
    auto* result = dynamic_cast<polyLineS2*>(united.outlines.front().get());
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->isSpline());
    EXPECT_NEAR(std::fabs(result->getSignedAreaRaw()), curveArea, 1e-6);
}

namespace
{

double resultArea(const SharedPolyLines& list)
{
    double a = 0.0;
    for (const auto& p : list)
        a += regionArea(*p);
    return a;
}

int resultHoles(const SharedPolyLines& list)
{
    int n = 0;
    for (const auto& p : list)
        n += p->countHoles();
    return n;
}

std::unique_ptr<polyLineS> holed(double x0, double y0, double x1, double y1, double h0, double h1)
{
    auto outer = square(x0, y0, x1, y1);
    auto hole = square(h0, h0, h1, h1);
    hole->reverse(false);
    outer->addContained(hole.release(), true);
    return outer;
}

} // namespace

// The public operations on outline objects, with the shortcut for operands
// whose boxes are apart and the engine for the rest.
TEST(OutlineOps, OperationsOnOutlineObjects)
{
    ScopedMessageMode quiet(modeLogOnly);
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<polyLineS>()> a, b;
        double unionArea, intersectionArea, differenceArea;
        size_t unionCount;
        int unionHoles, differenceHoles;
    };
    const Case cases[] = {
        {"overlapping squares", [] { return square(0, 0, 2, 2); }, [] { return square(1, 1, 3, 3); }, 7, 1, 3, 1, 0, 0},
        {"apart (shortcut)", [] { return square(0, 0, 1, 1); }, [] { return square(5, 5, 6, 6); }, 2, 0, 1, 2, 0, 0},
        {"sharing an edge", [] { return square(0, 0, 1, 1); }, [] { return square(1, 0, 2, 1); }, 2, 0, 1, 1, 0, 0},
        {"cut inside", [] { return square(0, 0, 10, 10); }, [] { return square(3, 3, 6, 6); }, 100, 9, 91, 1, 0, 1},
        {"square over a hole", [] { return holed(0, 0, 10, 10, 2, 8); }, [] { return square(4, 4, 6, 6); },
         68, 0, 64, 2, 1, 1},
        {"square across a hole", [] { return holed(0, 0, 10, 10, 2, 8); }, [] { return square(1, 4, 5, 6); },
         70, 2, 62, 1, 1, 1},
        {"disc and square", [] { return circle(Location(0, 0), 5.0); }, [] { return square(0, 0, 10, 10); },
         100 + 18.75 * kPi, 6.25 * kPi, 18.75 * kPi, 1, 0, 0},
    };
    for (const Case& c : cases) {
        auto a = c.a();
        auto b = c.b();
        SharedPolyLines u, i, d;
        ASSERT_TRUE(unionPolyLines({a.get(), b.get()}, u)) << c.name;
        ASSERT_TRUE(intersectPolyLines({a.get(), b.get()}, i)) << c.name;
        ASSERT_TRUE(subtractPolyLines(a.get(), {b.get()}, d)) << c.name;
        EXPECT_NEAR(resultArea(u), c.unionArea, 1e-6) << c.name;
        EXPECT_NEAR(resultArea(i), c.intersectionArea, 1e-6) << c.name;
        EXPECT_NEAR(resultArea(d), c.differenceArea, 1e-6) << c.name;
        EXPECT_EQ(u.size(), c.unionCount) << c.name;
        EXPECT_EQ(resultHoles(u), c.unionHoles) << c.name;
        EXPECT_EQ(resultHoles(d), c.differenceHoles) << c.name;
        EXPECT_EQ(polyLinesIntersect(*a, *b), c.intersectionArea > 0.0) << c.name;
        // Outer outlines come out positive, holes negative.
        for (const SharedPolyLines* list : {&u, &i, &d})
            for (const auto& p : *list) {
                EXPECT_GT(p->getSignedArea(), 0.0) << c.name;
                for (polyLineS* h = p->getContained(); h != nullptr; h = h->getContained())
                    EXPECT_LT(h->getSignedArea(), 0.0) << c.name;
            }
    }
}

TEST(OutlineOps, ShortcutsAnswerCopiesOfTheOperands)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto slab = square<polyLineS2>(0, 0, 4, 4);
    slab->setKind(3);
    auto plain = holed(10, 10, 20, 20, 12, 14);

    // Apart: the union is a copy of each operand in order, of its own class
    // and with its holes; the intersection is empty. The shortcut appends.
    SharedPolyLines u{std::make_shared<polyLineS>()};
    ASSERT_TRUE(unionPolyLines({slab.get(), nullptr, plain.get()}, u));
    ASSERT_EQ(u.size(), 3u);
    auto* first = dynamic_cast<polyLineS2*>(u[1].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getKind(), 3);
    EXPECT_NE(u[1].get(), slab.get());
    EXPECT_EQ(dynamic_cast<polyLineS2*>(u[2].get()), nullptr);
    EXPECT_EQ(u[2]->countHoles(), 1);
    SharedPolyLines i;
    ASSERT_TRUE(intersectPolyLines({slab.get(), plain.get()}, i));
    EXPECT_TRUE(i.empty());
    EXPECT_FALSE(polyLineBoxesDisjoint({slab.get()}));
    EXPECT_TRUE(polyLineBoxesDisjoint({}));

    // Boxes closer than the engine's tolerance count as overlapping.
    auto near = square(4.0 + 1e-5, 0, 6, 4);
    EXPECT_FALSE(polyLineBoxesDisjoint({slab.get(), near.get()}));
    auto far = square(4.001, 0, 6, 4);
    EXPECT_TRUE(polyLineBoxesDisjoint({slab.get(), far.get()}));

    // One operand, or nothing to remove: a copy of it.
    SharedPolyLines one;
    ASSERT_TRUE(intersectPolyLines({plain.get()}, one));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(regionArea(*one[0]), 96.0, 1e-9);
    SharedPolyLines d{std::make_shared<polyLineS>()};
    ASSERT_TRUE(subtractPolyLines(plain.get(), {}, d));
    ASSERT_EQ(d.size(), 1u) << "a difference empties the list first";
    EXPECT_EQ(d[0]->countHoles(), 1);
    ASSERT_TRUE(subtractPolyLines(nullptr, {slab.get()}, d));
    EXPECT_TRUE(d.empty());

    // The list forms hand out owned copies.
    OwnedPolyLines owned;
    ASSERT_TRUE(unionPolyLinesToList({slab.get(), near.get()}, owned));
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_NEAR(regionArea(*owned[0]), 24.0, 1e-4);
    ASSERT_TRUE(intersectPolyLinesToList({slab.get(), near.get()}, owned));
    EXPECT_EQ(owned.size(), 1u) << "nothing added: the two only touch";
    ASSERT_TRUE(intersectPolyLinesToList({slab.get(), plain.get(), near.get()}, owned));
    EXPECT_EQ(owned.size(), 1u);
    ASSERT_TRUE(intersectPolyLinesToList({slab.get()}, owned));
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_NE(dynamic_cast<polyLineS2*>(owned[1].get()), nullptr);
}

TEST(OutlineOps, ResultsTakeTheClassAndDataOfTheOperandTheyCameFrom)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto slab = square<polyLineS2>(0, 0, 4, 4);
    slab->setKind(3);
    slab->setElevation(1.0);
    slab->setFillStyle(5);
    auto landing = square<polyLineS2>(10, 0, 14, 4);
    landing->setKind(5);
    landing->setElevation(2.0);
    auto bridge = square(3, 1, 11, 2);

    // The union joins all three into one outline of mixed origin: the first
    // operand's class and data.
    SharedPolyLines u;
    ASSERT_TRUE(unionPolyLinesInto(*slab, *landing, u));
    ASSERT_EQ(u.size(), 2u);
    SharedPolyLines joined;
    ASSERT_TRUE(unionPolyLines({slab.get(), landing.get(), bridge.get()}, joined));
    ASSERT_EQ(joined.size(), 1u);
    auto* mixed = dynamic_cast<polyLineS2*>(joined[0].get());
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->getKind(), 3);

    // A piece made only of the landing's segments takes the landing's data.
    auto cut = square(-1, 1, 15, 2);
    SharedPolyLines pieces;
    ASSERT_TRUE(subtractPolyLines(slab.get(), {cut.get()}, pieces));
    ASSERT_EQ(pieces.size(), 2u);
    SharedPolyLines parts;
    ASSERT_TRUE(intersectPolyLines({slab.get(), landing.get()}, parts));
    EXPECT_TRUE(parts.empty());
    auto tall = square<polyLineS2>(9, -1, 15, 5);
    tall->setKind(7);
    SharedPolyLines inside;
    ASSERT_TRUE(intersectPolyLines({slab.get(), landing.get(), tall.get()}, inside));
    EXPECT_TRUE(inside.empty());
    SharedPolyLines fromLanding;
    auto wide = square<polyLineS2>(-1, -1, 20, 20);
    wide->setKind(9);
    ASSERT_TRUE(intersectPolyLines({wide.get(), landing.get()}, fromLanding));
    ASSERT_EQ(fromLanding.size(), 1u);
    auto* piece = dynamic_cast<polyLineS2*>(fromLanding[0].get());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getKind(), 5) << "every segment lies on the landing";
    EXPECT_EQ(piece->getElevation(), 2.0);

    // A plain first operand gives plain outlines even from special segments.
    SharedPolyLines plainFirst;
    ASSERT_TRUE(intersectPolyLines({cut.get(), slab.get()}, plainFirst));
    ASSERT_EQ(plainFirst.size(), 1u);
    EXPECT_EQ(dynamic_cast<polyLineS2*>(plainFirst[0].get()), nullptr);

    // Holes of results are not filled; the outer outline keeps its fill.
    auto inner = square(1, 1, 3, 3);
    SharedPolyLines ring;
    ASSERT_TRUE(subtractPolyLines(slab.get(), {inner.get()}, ring));
    ASSERT_EQ(ring.size(), 1u);
    ASSERT_EQ(ring[0]->countHoles(), 1);
    EXPECT_EQ(ring[0]->getFillStyle(), 5);
    EXPECT_EQ(ring[0]->getContained()->getFillStyle(), LineProperties().fillStyle);
}

TEST(OutlineOps, MergeAllPolyLinesReplacesOwnedOutlinesOrKeepsThem)
{
    ScopedMessageMode quiet(modeLogOnly);
    struct Case
    {
        const char* name;
        std::vector<std::vector<Location>> outlines;
        bool ok;
        size_t count; // after the call
        double area;
    };
    const Case cases[] = {
        {"two overlapping and one apart",
         {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {{1, 0}, {1, 2}, {3, 2}, {3, 0}}, {{9, 9}, {9, 10}, {10, 10}, {10, 9}}},
         true, 2, 7},
        {"all apart", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{5, 5}, {5, 6}, {6, 6}, {6, 5}}}, true, 2, 2},
        {"one only", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, true, 1, 1},
        {"damaged coordinates", {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {{1, 1}, {NAN, 3}, {3, 1}}}, false, 2, 4},
    };
    for (const Case& c : cases) {
        std::vector<polyLine*> list;
        for (const auto& pts : c.outlines)
            list.push_back(poly(pts).release());
        const std::vector<polyLine*> before = list;
        std::string why;
        EXPECT_EQ(mergeAllPolyLines(list, &why), c.ok) << c.name;
        ASSERT_EQ(list.size(), c.count) << c.name;
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.name;
            EXPECT_EQ(list, before) << c.name << ": the inputs are kept";
            EXPECT_NEAR(std::fabs(list[0]->getSignedAreaRaw()), c.area, 1e-9) << c.name;
        } else {
            double area = 0.0;
            for (polyLine* p : list)
                area += regionArea(*dynamic_cast<polyLineS*>(p));
            EXPECT_NEAR(area, c.area, 1e-7) << c.name;
        }
        for (polyLine* p : list)
            delete p;
    }
}

TEST(OutlineOps, SplineOutlinesAreTestedByTheirCurvesBox)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto curved = square<polyLineS2>(0, 0, 10, 10);
    curved->makeSpline();
    BoundingBox3D box;
    box.setEmpty();
    curved->getExtent(nullptr, box);
    ASSERT_LT(box.minX, 0.0) << "the curve bulges out of its control square";
    // Right of the control square but inside the bulge: not apart.
    auto beside = square(0.7 * box.minX, 4.95, -0.001, 5.05);
    EXPECT_FALSE(polyLineBoxesDisjoint({curved.get(), beside.get()}));
    SharedPolyLines u;
    ASSERT_TRUE(unionPolyLines({curved.get(), beside.get()}, u));
    ASSERT_EQ(u.size(), 1u);
    EXPECT_NEAR(regionArea(*u[0]), std::fabs(curved->getSignedAreaRaw()), 1e-6);
    // A single spline operand comes back as its curve's straight lines.
    SharedPolyLines one;
    ASSERT_TRUE(unionPolyLines({curved.get()}, one));
    auto* flat = dynamic_cast<polyLineS2*>(one.at(0).get());
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->isSpline());
    EXPECT_GT(flat->getSegmentCount(), 4);
}
