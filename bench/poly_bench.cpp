// The polygon engine beside a peer library on the same inputs: the union of
// two 10 000-vertex outlines and the union of 1 000 small overlapping
// squares, each warm and cold. The peer (Clipper) runs when the build found
// it. The "area" counter of each run lets the two results be compared.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <random>
#include <vector>

#include "polygons/DCEL.h"
#include "polygons/PolyBooleanOps.h"

#if defined(QV_HAVE_CLIPPER)
#include <polyclipping/clipper.hpp>
#endif

namespace
{

constexpr double kPi = 3.141592653589793;

// A simple star-shaped outline of n vertices about the centre.
std::vector<Location> wavyOutline(int n, double cx, double cy, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(0.9, 1.1);
    std::vector<Location> pts;
    pts.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double t = -2.0 * kPi * k / n;
        const double r = 1000.0 * jitter(rng);
        pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return pts;
}

std::vector<std::vector<Location>> squares(int count)
{
    std::vector<std::vector<Location>> out;
    std::mt19937 rng(1000);
    std::uniform_real_distribution<double> at(0.0, 300.0);
    std::uniform_real_distribution<double> turn(0.0, 1.5);
    for (int i = 0; i < count; ++i) {
        const double cx = at(rng), cy = at(rng), a = turn(rng);
        const double c = std::cos(a) * 10.0, s = std::sin(a) * 10.0;
        out.push_back({{cx - c + s, cy - s - c}, {cx - c - s, cy - s + c}, {cx + c - s, cy + s + c}, {cx + c + s, cy + s - c}});
    }
    return out;
}

std::vector<PolyRegion> asRegions(const std::vector<std::vector<Location>>& loops)
{
    std::vector<PolyRegion> regions;
    for (const auto& loop : loops)
        regions.emplace_back(PolyOutline::fromPoints(loop));
    return regions;
}

std::vector<std::vector<Location>> twoLargeOutlines()
{
    return {wavyOutline(10000, 0.0, 0.0, 1), wavyOutline(10000, 500.0, 200.0, 2)};
}

// Both libraries run the same inputs the same number of times.
//   Warm: ten unions in a row, three repetitions; whatever memory a library
//   keeps from its last run helps its next one.
//   Cold: before each union (outside the timing) the engine lets its kept
//   working memory go and the heap hands its free pages back to the system,
//   so every run pays for fresh memory, as a first operation in a program
//   does.
constexpr int kWarmIterations = 10;
constexpr int kWarmRepetitions = 3;
constexpr int kColdIterations = 5;

void startCold(benchmark::State& state)
{
    state.PauseTiming();
    DCEL::releaseWorkingMemory();
    malloc_trim(0);
    state.ResumeTiming();
}

const std::vector<std::vector<Location>>& largeInputs()
{
    static const std::vector<std::vector<Location>> loops = twoLargeOutlines();
    return loops;
}

const std::vector<std::vector<Location>>& squareInputs()
{
    static const std::vector<std::vector<Location>> loops = squares(1000);
    return loops;
}

void engineUnion(benchmark::State& state, const std::vector<std::vector<Location>>& loops, bool cold)
{
    const std::vector<PolyRegion> regions = asRegions(loops);
    double area = 0.0;
    for (auto _ : state) {
        if (cold)
            startCold(state);
        PolyOpResult r = unionPolyLines(regions);
        benchmark::DoNotOptimize(r.regions.data());
        if (!r.ok) {
            state.SkipWithError("the engine failed");
            break;
        }
        area = totalArea(r.regions);
    }
    state.counters["area"] = area;
}

void BM_EngineUnionOfTwoLargeOutlines(benchmark::State& state) { engineUnion(state, largeInputs(), false); }
void BM_EngineUnionOfSmallSquares(benchmark::State& state) { engineUnion(state, squareInputs(), false); }
void BM_EngineUnionOfTwoLargeOutlinesCold(benchmark::State& state) { engineUnion(state, largeInputs(), true); }
void BM_EngineUnionOfSmallSquaresCold(benchmark::State& state) { engineUnion(state, squareInputs(), true); }

#if defined(QV_HAVE_CLIPPER)
// Clipper works on integers: coordinates scaled by 2^20.
constexpr double kClipperScale = 1048576.0;

ClipperLib::Paths asPaths(const std::vector<std::vector<Location>>& loops)
{
    ClipperLib::Paths paths;
    for (const auto& loop : loops) {
        ClipperLib::Path path;
        for (const Location& p : loop)
            path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.x * kClipperScale)),
                              static_cast<ClipperLib::cInt>(std::llround(p.y * kClipperScale)));
        paths.push_back(std::move(path));
    }
    return paths;
}

void clipperUnion(benchmark::State& state, const std::vector<std::vector<Location>>& loops, bool cold)
{
    const ClipperLib::Paths paths = asPaths(loops);
    double area = 0.0;
    for (auto _ : state) {
        if (cold)
            startCold(state);
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(tree.Total());
        // Outer loops count positive and holes negative, whatever way round
        // the library runs them.
        area = 0.0;
        for (const ClipperLib::PolyNode* node = tree.GetFirst(); node != nullptr; node = node->GetNext()) {
            const double a = std::fabs(ClipperLib::Area(node->Contour)) / (kClipperScale * kClipperScale);
            area += node->IsHole() ? -a : a;
        }
    }
    state.counters["area"] = area;
}

void BM_ClipperUnionOfTwoLargeOutlines(benchmark::State& state) { clipperUnion(state, largeInputs(), false); }
void BM_ClipperUnionOfSmallSquares(benchmark::State& state) { clipperUnion(state, squareInputs(), false); }
void BM_ClipperUnionOfTwoLargeOutlinesCold(benchmark::State& state) { clipperUnion(state, largeInputs(), true); }
void BM_ClipperUnionOfSmallSquaresCold(benchmark::State& state) { clipperUnion(state, squareInputs(), true); }
#endif

// Cold runs first (each benchmark trims the heap before every run anyway),
// then the warm ones; each figure is ours beside Clipper's.
#define QV_POLY_COLD(name) BENCHMARK(name)->Iterations(kColdIterations)->Unit(benchmark::kMillisecond)
#define QV_POLY_WARM(name)                                                                                   \
    BENCHMARK(name)                                                                                          \
        ->Iterations(kWarmIterations)                                                                        \
        ->Repetitions(kWarmRepetitions)                                                                      \
        ->ReportAggregatesOnly(true)                                                                         \
        ->Unit(benchmark::kMillisecond)

QV_POLY_COLD(BM_EngineUnionOfTwoLargeOutlinesCold);
#if defined(QV_HAVE_CLIPPER)
QV_POLY_COLD(BM_ClipperUnionOfTwoLargeOutlinesCold);
#endif
QV_POLY_COLD(BM_EngineUnionOfSmallSquaresCold);
#if defined(QV_HAVE_CLIPPER)
QV_POLY_COLD(BM_ClipperUnionOfSmallSquaresCold);
#endif
QV_POLY_WARM(BM_EngineUnionOfTwoLargeOutlines);
#if defined(QV_HAVE_CLIPPER)
QV_POLY_WARM(BM_ClipperUnionOfTwoLargeOutlines);
#endif
QV_POLY_WARM(BM_EngineUnionOfSmallSquares);
#if defined(QV_HAVE_CLIPPER)
QV_POLY_WARM(BM_ClipperUnionOfSmallSquares);
#endif

} // namespace
