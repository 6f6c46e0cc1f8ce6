// Saving and opening a plan whose first floor holds 100 000 drafting lines,
// through the whole-file writer and the file reader. Reported as bytes per
// second of the file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "geometry/Segment2D.h"
#include "objectmodel/baseIOStream.h"
#include "support/GenPlanInfoStandIns.h"

namespace
{
constexpr int32_t lineCount = 100000;


std::filesystem::path benchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qvbenchXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

std::unique_ptr<Document> makeLargePlan()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(new genPlanInfo(document.get(), false));
    document->getGenInfo()->ensureDefaultObjects();
    auto* floor = new plan(document.get());
    floor->setRoomParams(nullptr);
    document->setFloorPlan(1, floor);
    picture* cad = floor->getCadPtr();
    for (int32_t i = 0; i < lineCount; ++i) {
        const double x = (i % 400) * 12.0;
        const double y = (i / 400) * 12.0;
        cad->addCADObject(new Line(Segment2D(Location(x, y), Location(x + 10.0, y + 4.0)), floor), -1, false);
    }
    return document;
}

struct Fixture
{
    Fixture()
    {
        // Nothing of the person's own folders is touched.
        folder = benchFolder();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"})
            setenv(name, folder.c_str(), 1);
        MessagingSystem::instance().pushMode(modeLogOnly);
        bodies = std::make_unique<qvtest::ScopedBodyStandIns>();
        path = (folder / "large.plan").string();
        document = makeLargePlan();
        if (document->saveToFile(path, true) != 0)
            std::abort();
        bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    }
    ~Fixture()
    {
        document.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::string path;
    std::unique_ptr<qvtest::ScopedBodyStandIns> bodies;
    std::unique_ptr<Document> document;
    int64_t bytes = 0;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_SavePlan(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (f.document->saveToFile(f.path, true) != 0)
            state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["file_bytes"] = static_cast<double>(f.bytes);
}
BENCHMARK(BM_SavePlan)->Unit(benchmark::kMillisecond);

void BM_OpenPlan(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        Document opened;
        if (!opened.openFile(f.path, false))
            state.SkipWithError("the open failed");
        benchmark::DoNotOptimize(opened.getFloorPlan(1));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_OpenPlan)->Unit(benchmark::kMillisecond);
} // namespace
