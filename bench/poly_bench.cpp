// The polygon engine beside a peer library on the same inputs: the union of
// two 10 000-vertex outlines and the union of 1 000 small overlapping
// squares. The peer (Clipper) runs when the build found it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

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

void BM_EngineUnionOfTwoLargeOutlines(benchmark::State& state)
{
    const std::vector<PolyRegion> regions = asRegions(twoLargeOutlines());
    for (auto _ : state) {
        PolyOpResult r = unionPolyLines(regions);
        benchmark::DoNotOptimize(r.regions.data());
        if (!r.ok)
            state.SkipWithError("the engine failed");
    }
}
BENCHMARK(BM_EngineUnionOfTwoLargeOutlines)->Unit(benchmark::kMillisecond);

void BM_EngineUnionOfSmallSquares(benchmark::State& state)
{
    const std::vector<PolyRegion> regions = asRegions(squares(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        PolyOpResult r = unionPolyLines(regions);
        benchmark::DoNotOptimize(r.regions.data());
        if (!r.ok)
            state.SkipWithError("the engine failed");
    }
}
BENCHMARK(BM_EngineUnionOfSmallSquares)->Arg(1000)->Unit(benchmark::kMillisecond);

#if defined(QV_HAVE_CLIPPER)
// Clipper works on integers: coordinates scaled by 2^20.
ClipperLib::Paths asPaths(const std::vector<std::vector<Location>>& loops)
{
    ClipperLib::Paths paths;
    for (const auto& loop : loops) {
        ClipperLib::Path path;
        for (const Location& p : loop)
            path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.x * 1048576.0)),
                              static_cast<ClipperLib::cInt>(std::llround(p.y * 1048576.0)));
        paths.push_back(std::move(path));
    }
    return paths;
}

void clipperUnion(benchmark::State& state, const ClipperLib::Paths& paths)
{
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(tree.Total());
    }
}

void BM_ClipperUnionOfTwoLargeOutlines(benchmark::State& state)
{
    clipperUnion(state, asPaths(twoLargeOutlines()));
}
BENCHMARK(BM_ClipperUnionOfTwoLargeOutlines)->Unit(benchmark::kMillisecond);

void BM_ClipperUnionOfSmallSquares(benchmark::State& state)
{
    clipperUnion(state, asPaths(squares(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_ClipperUnionOfSmallSquares)->Arg(1000)->Unit(benchmark::kMillisecond);
#endif

} // namespace
