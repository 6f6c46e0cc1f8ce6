#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "render3d/Face.h"
#include "utility/PointAdjacentEngine.h"

namespace
{
struct Call
{
    int32_t i;
    int32_t j;
    std::vector<int32_t> cluster; // without the closing -1
};

// Records every adjacent pair; a hook may react to it.
class RecordingEngine : public PointAdjacentEngine
{
public:
    explicit RecordingEngine(bool lineModeValue = false) : PointAdjacentEngine(lineModeValue) {}

    void onAdjacent(int32_t i, int32_t j, const int32_t* cluster) override
    {
        Call call{i, j, {}};
        for (int k = 0; cluster[k] >= 0; ++k) {
            EXPECT_LT(k, maxRunLength);
            call.cluster.push_back(cluster[k]);
        }
        calls.push_back(call);
        // Owners at the time of the call: indexes change with sorting.
        ownerPairs.emplace_back(records[static_cast<size_t>(i)].owner, records[static_cast<size_t>(j)].owner);
        if (hook)
            hook(i, j);
    }

    void add(const Location3& point, const Location3* edge = nullptr)
    {
        AdjacentVertex record;
        record.set(point, static_cast<int32_t>(records.size()), 0, edge, -1);
        records.push_back(record);
    }

    std::vector<Call> calls;
    std::vector<std::pair<int32_t, int32_t>> ownerPairs;
    std::function<void(int32_t, int32_t)> hook;
};

// ---- References -------------------------------------------------------------------

double dist(const Location3& a, const Location3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// |v - (v.d) d|
double offLine(const Location3& v, const Location3& d)
{
    const double t = v.x * d.x + v.y * d.y + v.z * d.z;
    const Location3 w(v.x - t * d.x, v.y - t * d.y, v.z - t * d.z);
    return std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
}

struct Input
{
    Location3 point;
    Location3 direction;
};

// Every pair closer than the tolerance, by comparing all pairs.
std::set<std::pair<int32_t, int32_t>> bruteForcePairs(const std::vector<Input>& input, double tolerance)
{
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (size_t a = 0; a < input.size(); ++a) {
        for (size_t b = a + 1; b < input.size(); ++b) {
            if (dist(input[a].point, input[b].point) < tolerance)
                pairs.emplace(static_cast<int32_t>(a), static_cast<int32_t>(b));
        }
    }
    return pairs;
}

// The search written out step by step on the owners' inputs: keys, a sort by
// the first key (ties by the second key, then the owner), then runs from
// their first member, at most 64 long.
std::vector<std::pair<int32_t, int32_t>> referenceSearch(const std::vector<Input>& input, double tolerance,
                                                         bool lineMode)
{
    Location3 high = input.front().point;
    Location3 low = input.front().point;
    for (const Input& in : input) {
        high = Location3(std::max(high.x, in.point.x), std::max(high.y, in.point.y), std::max(high.z, in.point.z));
        low = Location3(std::min(low.x, in.point.x), std::min(low.y, in.point.y), std::min(low.z, in.point.z));
    }
    struct Keyed
    {
        int32_t owner;
        double key1, key2;
    };
    std::vector<Keyed> keyed;
    for (size_t k = 0; k < input.size(); ++k) {
        const Input& in = input[k];
        if (lineMode)
            keyed.push_back({static_cast<int32_t>(k), offLine(high - in.point, in.direction),
                             offLine(low - in.point, in.direction)});
        else
            keyed.push_back({static_cast<int32_t>(k), dist(in.point, high), dist(in.point, low)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.key1 != b.key1)
            return a.key1 < b.key1;
        if (a.key2 != b.key2)
            return a.key2 < b.key2;
        return a.owner < b.owner;
    });

    std::vector<std::pair<int32_t, int32_t>> result;
    const size_t n = keyed.size();
    size_t a = 0;
    while (a + 1 < n) {
        if (std::fabs(keyed[a].key1 - keyed[a + 1].key1) > tolerance) {
            ++a;
            continue;
        }
        std::vector<size_t> run = {a, a + 1};
        for (size_t k = a + 2; k < n && run.size() < 64 && std::fabs(keyed[a].key1 - keyed[k].key1) <= tolerance; ++k)
            run.push_back(k);
        for (size_t r = 0; r < run.size(); ++r) {
            for (size_t s = r + 1; s < run.size(); ++s) {
                const Keyed& x = keyed[run[r]];
                const Keyed& y = keyed[run[s]];
                if (std::fabs(x.key2 - y.key2) > tolerance)
                    continue;
                const Input& px = input[static_cast<size_t>(x.owner)];
                const Input& py = input[static_cast<size_t>(y.owner)];
                const double gap =
                    lineMode ? offLine(px.point - py.point, px.direction) : dist(px.point, py.point);
                if (gap < tolerance)
                    result.emplace_back(x.owner, y.owner);
            }
        }
        a = run.back() + 1;
    }
    return result;
}

std::vector<Input> randomInput(std::mt19937& random, size_t count, double size, double nearFraction,
                               double nearDistance, bool withDirections)
{
    std::uniform_real_distribution<double> coordinate(0.0, size);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::vector<Input> input;
    for (size_t k = 0; k < count; ++k) {
        Input in;
        if (!input.empty() && chance(random) < nearFraction) {
            // A near copy of an earlier point, so that there are pairs to find.
            const Input& other = input[random() % input.size()];
            in.point = other.point + Location3(unit(random), unit(random), unit(random)) * nearDistance;
        } else {
            in.point = Location3(coordinate(random), coordinate(random), coordinate(random));
        }
        if (withDirections)
            in.direction = Location3(unit(random), unit(random), unit(random)).unitVector();
        input.push_back(in);
    }
    return input;
}

// Gives the engine one record per input, and the input the direction that
// the record made of its edge.
void fill(RecordingEngine& engine, std::vector<Input>& input)
{
    for (Input& in : input) {
        const Location3 edge = in.direction * 3.0;
        engine.add(in.point, engine.lineMode ? &edge : nullptr);
        in.direction = engine.records.back().direction;
    }
}

std::vector<Location3> identicalPoints(size_t count)
{
    return std::vector<Location3>(count, Location3(1.5, -2.0, 7.25));
}
} // namespace

// ---- Records ---------------------------------------------------------------------------

TEST(AdjacentVertexTest, SetStoresPointEdgeAndClearsKeysAndFlags)
{
    AdjacentVertex record;
    record.flags = 0xffff;
    record.key1 = 5;
    record.key2 = 6;
    const Location3 edge(0.0, 3.0, -4.0);
    record.set(Location3(1.0, -9.0, 2.0), 17, 4, &edge, 3);
    EXPECT_EQ(record.point, Location3(1.0, -9.0, 2.0));
    EXPECT_EQ(record.largestCoordinate, 9.0);
    EXPECT_EQ(record.owner, 17);
    EXPECT_EQ(record.vertexIndex, 4);
    EXPECT_EQ(record.tag, 3);
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(record.key1, 0.0);
    EXPECT_EQ(record.key2, 0.0);
    EXPECT_EQ(record.edgeLength, 5.0);
    EXPECT_EQ(record.direction, Location3(0.0, 0.6, -0.8));

    const Location3 zero;
    record.set(Location3(), 0, 0, &zero, -1);
    EXPECT_EQ(record.direction, Location3());
    EXPECT_EQ(record.edgeLength, 0.0);
    record.set(Location3(), 0, 0, &edge, -1);
    record.set(Location3(), 0, 0, nullptr, -1);
    EXPECT_EQ(record.direction, Location3());
    EXPECT_EQ(record.edgeLength, 0.0);

    record.setMarked(true);
    EXPECT_TRUE(record.isMarked());
    EXPECT_EQ(record.flags, 1);
    record.setMarked(false);
    EXPECT_FALSE(record.isMarked());
}

TEST(AdjacentVertexTest, UnitEdgeStartsAtThePoint)
{
    AdjacentVertex record;
    const Location3 edge(2.0, 0.0, 0.0);
    record.set(Location3(1.0, 2.0, 3.0), 0, 0, &edge, -1);
    const Edge3D unitEdge = record.asUnitEdge3D();
    EXPECT_EQ(unitEdge.start, Location3(1.0, 2.0, 3.0));
    EXPECT_EQ(unitEdge.delta, Location3(1.0, 0.0, 0.0));
}

namespace
{
class TestFace : public Face
{
public:
    explicit TestFace(size_t count) : Face(count) {}
    void computeBoundsAndPlane() override {}
    void reverse() override {}
};
}

TEST(AdjacentVertexTest, FaceVertexWithEdgeToTheNextVertex)
{
    TestFace face(3);
    face.setVertex(0, Location3(0, 0, 0));
    face.setVertex(1, Location3(4, 0, 0));
    face.setVertex(2, Location3(4, 3, 0));
    face.faceId = 12;
    face.floorNumber = 2;

    AdjacentVertex record;
    record.setFromFace(face, 1);
    EXPECT_EQ(record.owner, 12);
    EXPECT_EQ(record.tag, 2);
    EXPECT_EQ(record.vertexIndex, 1);
    EXPECT_EQ(record.point, Location3(4, 0, 0));
    EXPECT_EQ(record.direction, Location3(0, 1, 0));
    EXPECT_EQ(record.edgeLength, 3.0);

    // The last vertex's edge runs back to the first.
    record.setFromFace(face, 2);
    EXPECT_EQ(record.direction, Location3(-0.8, -0.6, 0));
    EXPECT_EQ(record.edgeLength, 5.0);

    // Refresh after the face changed: point and edge again, the rest stays.
    record.setMarked(true);
    record.key1 = 8.0;
    face.setVertex(2, Location3(4, 8, 0));
    face.setVertex(0, Location3(4, 8, 2));
    record.refreshFromFace(face);
    EXPECT_EQ(record.point, Location3(4, 8, 0));
    EXPECT_EQ(record.largestCoordinate, 8.0);
    EXPECT_EQ(record.direction, Location3(0, 0, 1));
    EXPECT_EQ(record.edgeLength, 2.0);
    EXPECT_TRUE(record.isMarked());
    EXPECT_EQ(record.key1, 8.0);
    EXPECT_EQ(record.owner, 12);

    EXPECT_THROW(record.setFromFace(face, 3), std::out_of_range);
    EXPECT_THROW(record.setFromFace(face, -1), std::out_of_range);
    TestFace empty(0);
    EXPECT_THROW(record.setFromFace(empty, 0), std::out_of_range);
}

// ---- The search -------------------------------------------------------------------------

TEST(PointAdjacentEngineTest, NewEngineIsEmpty)
{
    RecordingEngine engine(true);
    EXPECT_TRUE(engine.records.empty());
    EXPECT_EQ(engine.tolerance, 0.0);
    EXPECT_TRUE(engine.lineMode);
    EXPECT_FALSE(engine.prepared);
    EXPECT_EQ(engine.restartIndex, -1);
    EXPECT_EQ(engine.maxCorner, Location3());
    EXPECT_EQ(engine.minCorner, Location3());
    EXPECT_EQ(engine.centre, Location3());
}

TEST(PointAdjacentEngineTest, NoRecordsNoSearch)
{
    RecordingEngine engine;
    engine.tolerance = 1.0;
    EXPECT_FALSE(engine.process());
    EXPECT_TRUE(engine.calls.empty());
}

TEST(PointAdjacentEngineTest, KeysCornersAndSortOrder)
{
    RecordingEngine engine;
    engine.add(Location3(0, 0, 0));
    engine.add(Location3(10, 0, 0));
    engine.add(Location3(4, -6, 2));
    engine.tolerance = 1e-6;
    EXPECT_TRUE(engine.process());
    EXPECT_EQ(engine.maxCorner, Location3(10, 0, 2));
    EXPECT_EQ(engine.minCorner, Location3(0, -6, 0));
    EXPECT_EQ(engine.centre, Location3(5, -3, 1));
    // Sorted by the distance to the maximum corner.
    ASSERT_EQ(engine.records.size(), 3u);
    EXPECT_EQ(engine.records[0].owner, 1);
    EXPECT_DOUBLE_EQ(engine.records[0].key1, 2.0);
    EXPECT_DOUBLE_EQ(engine.records[0].key2, std::sqrt(100.0 + 36.0));
    EXPECT_EQ(engine.records[1].owner, 2);
    EXPECT_EQ(engine.records[2].owner, 0);
    EXPECT_DOUBLE_EQ(engine.records[2].key1, std::sqrt(104.0));
    EXPECT_DOUBLE_EQ(engine.records[2].key2, 6.0);
    EXPECT_TRUE(engine.calls.empty());
}

TEST(PointAdjacentEngineTest, TwoIdenticalPointsMakeOnePair)
{
    RecordingEngine engine;
    engine.add(Location3(3, 4, 5));
    engine.add(Location3(3, 4, 5));
    engine.tolerance = 1e-6;
    EXPECT_TRUE(engine.process());
    ASSERT_EQ(engine.calls.size(), 1u);
    EXPECT_EQ(engine.calls[0].i, 0);
    EXPECT_EQ(engine.calls[0].j, 1);
    EXPECT_EQ(engine.calls[0].cluster, (std::vector<int32_t>{0, 1}));
}

TEST(PointAdjacentEngineTest, DistanceEqualToTheToleranceIsApart)
{
    for (const auto& [tolerance, expected] : {std::pair{1.0, 0u}, std::pair{1.0000001, 1u}, std::pair{0.9, 0u}}) {
        RecordingEngine engine;
        engine.add(Location3(0, 0, 0));
        engine.add(Location3(0, 1, 0));
        engine.tolerance = tolerance;
        engine.process();
        EXPECT_EQ(engine.calls.size(), expected) << tolerance;
    }
}

TEST(PointAdjacentEngineTest, RunsAreCutAtSixtyFourMembers)
{
    RecordingEngine engine;
    for (const Location3& point : identicalPoints(70))
        engine.add(point);
    engine.tolerance = 1e-6;
    EXPECT_TRUE(engine.process());
    EXPECT_EQ(engine.calls.size(), 64u * 63u / 2u + 15u);
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const Call& call : engine.calls) {
        EXPECT_LT(call.i, call.j);
        // No pair across the two runs.
        EXPECT_EQ(call.i < 64, call.j < 64) << call.i << " " << call.j;
        EXPECT_EQ(call.cluster.size(), call.i < 64 ? 64u : 6u);
        EXPECT_TRUE(seen.emplace(call.i, call.j).second);
    }
    // Records with equal keys are in the order of their owners.
    for (size_t k = 0; k < engine.records.size(); ++k)
        EXPECT_EQ(engine.records[k].owner, static_cast<int32_t>(k));
}

TEST(PointAdjacentEngineTest, RunIsMeasuredFromItsFirstMember)
{
    // Keys 0, 0.6 and 1.2 with tolerance 1: the first run holds only the
    // first two records, so the last two (0.6 apart) are never compared.
    RecordingEngine engine;
    engine.add(Location3(0, 0, 0));
    engine.add(Location3(0.6, 0, 0));
    engine.add(Location3(1.2, 0, 0));
    engine.tolerance = 1.0;
    engine.process();
    ASSERT_EQ(engine.ownerPairs.size(), 1u);
    EXPECT_EQ(engine.ownerPairs[0], (std::pair<int32_t, int32_t>{2, 1}));
}

TEST(PointAdjacentEngineTest, LineModeMeasuresTheDistanceToTheLine)
{
    RecordingEngine engine(true);
    const Location3 alongX(5, 0, 0);
    engine.add(Location3(0, 0, 0), &alongX);
    engine.add(Location3(100, 0, 0), &alongX);
    engine.tolerance = 0.5;
    EXPECT_TRUE(engine.process());
    ASSERT_EQ(engine.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(engine.records[0].key1, engine.records[1].key1);

    // A parallel line 1 unit away is apart with tolerance 0.5.
    RecordingEngine beside(true);
    beside.add(Location3(0, 0, 0), &alongX);
    beside.add(Location3(30, 1, 0), &alongX);
    beside.tolerance = 0.5;
    beside.process();
    EXPECT_TRUE(beside.calls.empty());
    EXPECT_TRUE(beside.areApart(0, 1));
    beside.tolerance = 1.5;
    EXPECT_FALSE(beside.areApart(0, 1));
}

TEST(PointAdjacentEngineTest, LineModeTestUsesTheFirstRecordsDirection)
{
    RecordingEngine engine(true);
    const Location3 alongX(1, 0, 0);
    engine.add(Location3(0, 0, 0), &alongX);
    engine.add(Location3(10, 0, 0), nullptr); // no direction: the plain distance
    engine.tolerance = 0.5;
    EXPECT_FALSE(engine.areApart(0, 1));
    EXPECT_TRUE(engine.areApart(1, 0));
}

TEST(PointAdjacentEngineTest, RestartEndsTheSweepAndResumesThere)
{
    RecordingEngine engine;
    for (const Location3& point : identicalPoints(10))
        engine.add(point);
    engine.tolerance = 1e-6;
    bool restarted = false;
    engine.hook = [&](int32_t, int32_t) {
        if (!restarted) {
            restarted = true;
            engine.setRestart(5);
        }
    };
    EXPECT_TRUE(engine.process());
    EXPECT_EQ(engine.restartIndex, -1);
    // (0, 1), then the run 5..9 from the second sweep.
    ASSERT_EQ(engine.calls.size(), 1u + 10u);
    EXPECT_EQ(engine.calls[0].i, 0);
    EXPECT_EQ(engine.calls[0].j, 1);
    EXPECT_EQ(engine.calls[1].cluster, (std::vector<int32_t>{5, 6, 7, 8, 9}));
    for (size_t k = 1; k < engine.calls.size(); ++k)
        EXPECT_GE(engine.calls[k].i, 5);
}

TEST(PointAdjacentEngineTest, RecordsDroppedWithoutRestartAreLeftAlone)
{
    RecordingEngine engine;
    for (const Location3& point : identicalPoints(20))
        engine.add(point);
    engine.tolerance = 1e-6;
    engine.hook = [&](int32_t, int32_t) {
        if (engine.records.size() > 3)
            engine.records.resize(3);
    };
    EXPECT_TRUE(engine.process());
    for (const Call& call : engine.calls)
        EXPECT_LT(call.j, 3);
    EXPECT_EQ(engine.calls.size(), 3u);
}

TEST(PointAdjacentEngineTest, CompactMarkedKeepsMarkedRecordsAfterFourOthers)
{
    struct Case
    {
        std::vector<int> marked;
        std::vector<int32_t> kept;
        int32_t restart;
    };
    const std::vector<Case> cases = {
        {{6, 8}, {0, 1, 2, 3, 6, 8}, 4},
        {{2}, {0, 1, 2}, 2},
        {{0, 9}, {0, 9}, 0},
        {{4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4},
    };
    for (const Case& c : cases) {
        RecordingEngine engine;
        for (int k = 0; k < 10; ++k)
            engine.add(Location3(k, 0, 0));
        for (int k : c.marked)
            engine.records[static_cast<size_t>(k)].setMarked(true);
        EXPECT_TRUE(engine.compactMarked());
        std::vector<int32_t> owners;
        for (const AdjacentVertex& record : engine.records)
            owners.push_back(record.owner);
        EXPECT_EQ(owners, c.kept);
        EXPECT_EQ(engine.restartIndex, c.restart);
        EXPECT_TRUE(engine.prepared);
    }

    RecordingEngine none;
    for (int k = 0; k < 10; ++k)
        none.add(Location3(k, 0, 0));
    EXPECT_FALSE(none.compactMarked());
    EXPECT_TRUE(none.records.empty());
    EXPECT_TRUE(none.prepared);
    EXPECT_FALSE(none.process());
}

TEST(PointAdjacentEngineTest, SecondPassResumesAfterTheKeptRecordsWithTheOldKeys)
{
    RecordingEngine engine;
    for (const Location3& point : identicalPoints(10))
        engine.add(point);
    engine.tolerance = 1e-6;
    ASSERT_TRUE(engine.process());
    EXPECT_EQ(engine.calls.size(), 45u);

    engine.records[6].setMarked(true);
    engine.records[8].setMarked(true);
    ASSERT_TRUE(engine.compactMarked());
    ASSERT_EQ(engine.records.size(), 6u);
    // Keys are not computed again: a changed key stays as it is.
    engine.records[5].key2 = engine.records[4].key2 + 0.5e-6;
    const double changedKey = engine.records[5].key2;
    engine.calls.clear();
    ASSERT_TRUE(engine.process());
    ASSERT_EQ(engine.calls.size(), 1u);
    EXPECT_EQ(engine.calls[0].i, 4);
    EXPECT_EQ(engine.calls[0].j, 5);
    EXPECT_EQ(engine.records[5].key2, changedKey);
}

TEST(PointAdjacentEngineTest, PointsThatAreNotNumbersAreNeverAdjacent)
{
    RecordingEngine engine;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    engine.add(Location3(nan, 0, 0)); // first: must not spoil the box
    engine.add(Location3(1, 1, 1));
    engine.add(Location3(1, 1, 1));
    engine.add(Location3(0, nan, 0));
    engine.add(Location3(inf, 0, 0));
    engine.add(Location3(5, 5, 5));
    engine.add(Location3(5, 5, 5));
    engine.tolerance = 0.1;
    EXPECT_TRUE(engine.process());
    // The box of the finite coordinates.
    EXPECT_EQ(engine.maxCorner, Location3(5, 5, 5));
    EXPECT_EQ(engine.minCorner, Location3(0, 0, 0));
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (const auto& [a, b] : engine.ownerPairs)
        pairs.emplace(std::min(a, b), std::max(a, b));
    EXPECT_EQ(pairs, (std::set<std::pair<int32_t, int32_t>>{{1, 2}, {5, 6}}));
}

// ---- Against references on random and crafted sets -----------------------------------------

TEST(PointAdjacentEngineTest, RandomSetsMatchTheReferenceSearchAndBruteForce)
{
    std::mt19937 random(1123);
    struct Case
    {
        size_t count;
        double tolerance;
        bool lineMode;
    };
    // 12000 points take the threaded key loop.
    const std::vector<Case> cases = {
        {500, 1e-6, false}, {2000, 0.5, false}, {2000, 4.0, false}, {3000, 25.0, false},
        {12000, 1.0, false}, {1500, 0.5, true}, {1500, 5.0, true}, {12000, 0.2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " points, tolerance " << c.tolerance
                                        << (c.lineMode ? ", line mode" : ""));
        std::vector<Input> input = randomInput(random, c.count, 100.0, 0.3, c.tolerance * 0.8, c.lineMode);
        RecordingEngine engine(c.lineMode);
        fill(engine, input);
        engine.tolerance = c.tolerance;
        ASSERT_TRUE(engine.process());

        EXPECT_EQ(engine.ownerPairs, referenceSearch(input, c.tolerance, c.lineMode));
        EXPECT_FALSE(engine.ownerPairs.empty());
        if (!c.lineMode) {
            // Every pair found is a real pair, found once.
            const auto truth = bruteForcePairs(input, c.tolerance);
            std::set<std::pair<int32_t, int32_t>> found;
            for (const auto& [a, b] : engine.ownerPairs) {
                EXPECT_TRUE(found.emplace(std::min(a, b), std::max(a, b)).second);
                EXPECT_TRUE(truth.count({std::min(a, b), std::max(a, b)})) << a << " " << b;
            }
        }
        for (size_t k = 1; k < engine.records.size(); ++k)
            ASSERT_LE(engine.records[k - 1].key1, engine.records[k].key1);
    }
}

TEST(PointAdjacentEngineTest, SeparateSmallClustersAreFoundCompletely)
{
    // Clusters far apart along the diagonal, each smaller than the tolerance
    // and of at most 64 points: every close pair is found, and no other.
    std::mt19937 random(4711);
    std::uniform_real_distribution<double> jitter(-0.1, 0.1);
    const double tolerance = 0.5;
    std::vector<Input> input;
    std::vector<size_t> sizes = {1, 2, 64, 5, 1, 33, 17, 63, 2, 9};
    for (size_t cluster = 0; cluster < sizes.size(); ++cluster) {
        const double at = 10.0 * static_cast<double>(cluster);
        for (size_t k = 0; k < sizes[cluster]; ++k)
            input.push_back({Location3(at + jitter(random), at + jitter(random), at + jitter(random)), {}});
    }
    std::shuffle(input.begin(), input.end(), random);
    RecordingEngine engine;
    fill(engine, input);
    engine.tolerance = tolerance;
    ASSERT_TRUE(engine.process());

    std::set<std::pair<int32_t, int32_t>> found;
    for (const auto& [a, b] : engine.ownerPairs)
        EXPECT_TRUE(found.emplace(std::min(a, b), std::max(a, b)).second);
    const auto truth = bruteForcePairs(input, tolerance);
    size_t expected = 0;
    for (size_t size : sizes)
        expected += size * (size - 1) / 2;
    EXPECT_EQ(truth.size(), expected);
    EXPECT_EQ(found, truth);
}
