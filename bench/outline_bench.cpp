// Reading and writing the outline of a million-node tree.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "common/AtomicFile.h"
#include "storage/Outline.h"

namespace tavlo {
namespace {

constexpr int kNodes = 1000000;

// A pre-order of random depths as the package generator makes them: each node is a
// child of the one before, its sibling, or a sibling of an ancestor, at most six deep.
QByteArray MakeOutline(int nodes) {
    const char* words[] = {"alpha",  "beta", "gamma",    "delta",   "notes",   "music",
                           "photos", "work", "projects", "archive", "reports", "travel"};
    QRandomGenerator random(1);
    QByteArray outline;
    int depth = 0;
    for (int i = 0; i < nodes; ++i) {
        if (i > 0) {
            const double r = random.generateDouble();
            if (r < 0.35 && depth < 6)
                ++depth;
            else if (r < 0.55)
                depth = random.bounded(depth + 1);
        }
        outline += QByteArray(depth, '\t') + words[random.bounded(12)] + ' ' +
                   words[random.bounded(12)] + ' ' + QByteArray::number(i) + "\r\n";
    }
    return outline;
}

// The outline of the package named by TAVLO_BENCH_PACKAGE (made by make_package.py with
// a million nodes), or a generated one of the same shape.
struct OutlineFixture {
    OutlineFixture() : path(dir.filePath(QStringLiteral("TData.fam"))) {
        const QString package = qEnvironmentVariable("TAVLO_BENCH_PACKAGE");
        if (package.isEmpty())
            (void)WriteFileAtomically(path, MakeOutline(kNodes));
        else
            path = package + QStringLiteral("/Tavlo/TData.fam");
        (void)ReadOutlineFile(path, tree);
    }
    QTemporaryDir dir;
    QString path;
    TNodeTree tree;
};

OutlineFixture& Fixture() {
    static OutlineFixture fixture;
    return fixture;
}

void BM_ReadOutlineFile(benchmark::State& state) {
    const QString& path = Fixture().path;
    for (auto _ : state) {
        auto tree = std::make_unique<TNodeTree>();
        const Done result = ReadOutlineFile(path, *tree);
        if (!result || tree->Count() != kNodes) state.SkipWithError("outline not read");
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadOutlineFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_OutlineBytes(benchmark::State& state) {
    const TNodeTree& tree = Fixture().tree;
    for (auto _ : state) benchmark::DoNotOptimize(OutlineBytes(tree));
}
BENCHMARK(BM_OutlineBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_WriteOutlineFile(benchmark::State& state) {
    OutlineFixture& fixture = Fixture();
    const QString target = fixture.dir.filePath(QStringLiteral("Written.fam"));
    for (auto _ : state)
        if (!WriteOutlineFile(fixture.tree, target)) state.SkipWithError("outline not written");
}
BENCHMARK(BM_WriteOutlineFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace tavlo
