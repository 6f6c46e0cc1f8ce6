// Union of many overlapping squares through the polygon engine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "polygons/PolyBooleanOps.h"

namespace
{
std::vector<PolyRegion> squareGrid(int side)
{
    std::vector<PolyRegion> squares;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
        {
            // Turned a little so that edges cross instead of lying on each other.
            const double cx = i * 0.8, cy = j * 0.8, a = 0.05 * ((i * 7 + j * 3) % 5);
            const double c = std::cos(a), s = std::sin(a);
            std::vector<Location> pts;
            for (auto [dx, dy] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}})
                pts.push_back({cx + dx * c - dy * s, cy + dx * s + dy * c});
            squares.emplace_back(PolyOutline::fromPoints(pts));
        }
    return squares;
}
}

static void BM_UnionOfSquares(benchmark::State& state)
{
    const std::vector<PolyRegion> squares = squareGrid(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        PolyOpResult r = unionPolyLines(squares);
        benchmark::DoNotOptimize(r.regions.data());
    }
    state.counters["squares"] = static_cast<double>(squares.size());
}
BENCHMARK(BM_UnionOfSquares)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
