// The point adjacency engine on a million points, beside a plain grid-hash
// neighbour search over the same points with the same tolerance.
//
// Two point sets:
//   endpoints  500 000 random points in a 1000-unit cube, each given twice
//              (the second copy moved by at most 1e-8), shuffled; tolerance
//              1e-6 - the end points of lines to be chained into polylines;
//   uniform    1 000 000 random points in the cube; tolerance 2 - sparse
//              near neighbours.
// Counters: pairs found (the engine compares only records of one run of at
// most 64, so it may find fewer pairs than the grid in dense sets).
#include <benchmark/benchmark.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "utility/PointAdjacentEngine.h"

namespace
{
constexpr size_t kPointCount = 1000000;

struct PointSet
{
    std::vector<Location3> points;
    double tolerance;
};

const PointSet& endpointSet()
{
    static const PointSet set = [] {
        std::mt19937_64 random(1);
        std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
        std::uniform_real_distribution<double> nudge(-1e-8, 1e-8);
        PointSet result{{}, 1e-6};
        result.points.reserve(kPointCount);
        for (size_t k = 0; k < kPointCount / 2; ++k) {
            const Location3 p(coordinate(random), coordinate(random), coordinate(random));
            result.points.push_back(p);
            result.points.push_back(p + Location3(nudge(random), nudge(random), nudge(random)));
        }
        std::shuffle(result.points.begin(), result.points.end(), random);
        return result;
    }();
    return set;
}

const PointSet& uniformSet()
{
    static const PointSet set = [] {
        std::mt19937_64 random(2);
        std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
        PointSet result{{}, 2.0};
        result.points.reserve(kPointCount);
        for (size_t k = 0; k < kPointCount; ++k)
            result.points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
        return result;
    }();
    return set;
}

const PointSet& pointSet(int64_t which)
{
    return which == 0 ? endpointSet() : uniformSet();
}

// ---- The engine -----------------------------------------------------------------

class CountingEngine : public PointAdjacentEngine
{
public:
    CountingEngine() : PointAdjacentEngine(false) {}
    void onAdjacent(int32_t, int32_t, const int32_t*) override { ++pairs; }
    size_t pairs = 0;
};

std::vector<AdjacentVertex> recordsOf(const PointSet& set)
{
    std::vector<AdjacentVertex> records(set.points.size());
    for (size_t k = 0; k < set.points.size(); ++k)
        records[k].set(set.points[k], static_cast<int32_t>(k), 0, nullptr, -1);
    return records;
}

size_t engineSearchWithFill(const PointSet& set)
{
    CountingEngine engine;
    engine.records = recordsOf(set);
    engine.tolerance = set.tolerance;
    engine.process();
    return engine.pairs;
}

// ---- A plain grid hash ------------------------------------------------------------
// Cells of the tolerance's size; every point is compared with the points of
// its own and the 26 neighbouring cells, each pair once.

struct Cell
{
    int64_t x, y, z;
    bool operator==(const Cell& other) const { return x == other.x && y == other.y && z == other.z; }
};

struct CellHash
{
    size_t operator()(const Cell& c) const
    {
        uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

size_t gridSearch(const PointSet& set)
{
    const double size = set.tolerance;
    const std::vector<Location3>& points = set.points;
    auto cellOf = [size](const Location3& p) {
        return Cell{static_cast<int64_t>(std::floor(p.x / size)), static_cast<int64_t>(std::floor(p.y / size)),
                    static_cast<int64_t>(std::floor(p.z / size))};
    };
    std::unordered_map<Cell, std::vector<uint32_t>, CellHash> grid;
    grid.reserve(points.size());
    for (size_t k = 0; k < points.size(); ++k)
        grid[cellOf(points[k])].push_back(static_cast<uint32_t>(k));

    const double tolerance = set.tolerance;
    size_t pairs = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        const Location3& p = points[k];
        const Cell c = cellOf(p);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    auto it = grid.find(Cell{c.x + dx, c.y + dy, c.z + dz});
                    if (it == grid.end())
                        continue;
                    for (uint32_t other : it->second) {
                        if (other <= k)
                            continue;
                        const Location3& q = points[other];
                        const double ex = p.x - q.x;
                        const double ey = p.y - q.y;
                        const double ez = p.z - q.z;
                        if (std::sqrt(ex * ex + ey * ey + ez * ez) < tolerance)
                            ++pairs;
                    }
                }
            }
        }
    }
    return pairs;
}

// ---- Benchmarks -------------------------------------------------------------------

void setLabel(benchmark::State& state, int64_t which)
{
    state.SetLabel(which == 0 ? "endpoints, tolerance 1e-6" : "uniform, tolerance 2");
}

// The search alone: the records are filled in before the clock runs (into
// the engine's own vector, whose memory is reused from one round to the
// next).
void runEngine(benchmark::State& state)
{
    const PointSet& set = pointSet(state.range(0));
    const std::vector<AdjacentVertex> source = recordsOf(set);
    CountingEngine engine;
    engine.tolerance = set.tolerance;
    size_t pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.records = source;
        engine.pairs = 0;
        state.ResumeTiming();
        engine.process();
        pairs = engine.pairs;
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    setLabel(state, state.range(0));
}

void BM_AdjacencyEngine(benchmark::State& state)
{
    runEngine(state);
    state.counters["threads"] = omp_get_max_threads();
}

void BM_AdjacencyEngineOneThread(benchmark::State& state)
{
    const int previous = omp_get_max_threads();
    omp_set_num_threads(1);
    runEngine(state);
    omp_set_num_threads(previous);
}

// The whole use: records made from the points, then the search.
void BM_AdjacencyEngineWithFill(benchmark::State& state)
{
    const PointSet& set = pointSet(state.range(0));
    size_t pairs = 0;
    for (auto _ : state) {
        pairs = engineSearchWithFill(set);
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    setLabel(state, state.range(0));
}

void BM_GridHash(benchmark::State& state)
{
    const PointSet& set = pointSet(state.range(0));
    size_t pairs = 0;
    for (auto _ : state) {
        pairs = gridSearch(set);
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    setLabel(state, state.range(0));
}

// The sort step alone, on records already in memory: whole records by
// key1 in place, against (key, index) pairs followed by one pass that moves
// every record to its place.
std::vector<AdjacentVertex> keyedRecords()
{
    std::vector<AdjacentVertex> records = recordsOf(uniformSet());
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> key(0.0, 1700.0);
    for (AdjacentVertex& record : records)
        record.key1 = key(random);
    return records;
}

void BM_SortWholeRecords(benchmark::State& state)
{
    const std::vector<AdjacentVertex> source = keyedRecords();
    std::vector<AdjacentVertex> records = source;
    for (auto _ : state) {
        state.PauseTiming();
        records = source;
        state.ResumeTiming();
        std::sort(records.begin(), records.end(),
                  [](const AdjacentVertex& a, const AdjacentVertex& b) { return a.key1 < b.key1; });
        benchmark::DoNotOptimize(records.data());
    }
}

void BM_SortKeysThenMove(benchmark::State& state)
{
    struct Key
    {
        double key;
        int64_t index;
    };
    const std::vector<AdjacentVertex> source = keyedRecords();
    std::vector<AdjacentVertex> records = source;
    std::vector<AdjacentVertex> sorted = source;
    std::vector<Key> order(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        records = source;
        state.ResumeTiming();
        for (size_t k = 0; k < records.size(); ++k)
            order[k] = Key{records[k].key1, static_cast<int64_t>(k)};
        std::sort(order.begin(), order.end(), [](const Key& a, const Key& b) {
            return a.key != b.key ? a.key < b.key : a.index < b.index;
        });
        for (size_t k = 0; k < order.size(); ++k)
            sorted[k] = records[static_cast<size_t>(order[k].index)];
        records.swap(sorted);
        benchmark::DoNotOptimize(records.data());
    }
}
} // namespace

BENCHMARK(BM_AdjacencyEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjacencyEngineOneThread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjacencyEngineWithFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridHash)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWholeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortKeysThenMove)->Unit(benchmark::kMillisecond);
