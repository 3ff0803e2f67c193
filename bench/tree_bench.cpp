#include <benchmark/benchmark.h>

#include <QCollator>
#include <QFile>
#include <chrono>
#include <random>

#include "TreeFixtures.h"

namespace tavlo::bench {
namespace {

constexpr int kNodes = 1000000;

// Sorting a tree that was loaded from a saved package (already in order): start-up.
void BM_SortWholeTreeAlreadySorted(benchmark::State& state) {
    TNodeTree tree;
    BuildRandomTree(tree, kNodes);
    tree.SortAll();
    for (auto _ : state) tree.SortAll();
}
BENCHMARK(BM_SortWholeTreeAlreadySorted)->Unit(benchmark::kMillisecond)->Iterations(5);

// Timed by hand around the sort alone: building and freeing a million nodes between the
// iterations would otherwise leak into the figure despite PauseTiming.
void BM_SortWholeTreeFromGeneratedOrder(benchmark::State& state) {
    for (auto _ : state) {
        TNodeTree tree;
        BuildRandomTree(tree, kNodes);
        const auto start = std::chrono::steady_clock::now();
        tree.SortAll();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_SortWholeTreeFromGeneratedOrder)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// One locale-aware, case-blind comparison of two typical names.
void BM_NameComparison(benchmark::State& state) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QString a = QStringLiteral("music photos 123456"),
                  b = QStringLiteral("Music photos 123457");
    for (auto _ : state) benchmark::DoNotOptimize(collator.compare(a, b));
}
BENCHMARK(BM_NameComparison);

void BM_AbsoluteIndexLookups(benchmark::State& state) {
    TNodeTree tree;
    BuildRandomTree(tree, kNodes);
    std::mt19937 rnd(3);
    long long sum = 0;
    for (auto _ : state) {
        TNode* node = tree.NodeAt(static_cast<int>(rnd() % kNodes));
        sum += tree.AbsoluteIndex(node);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_AbsoluteIndexLookups);

// A lookup right after a structural change, which the subtree sizes answer.
void BM_AbsoluteIndexAfterEdit(benchmark::State& state) {
    TNodeTree tree;
    BuildRandomTree(tree, kNodes);
    std::mt19937 rnd(4);
    for (auto _ : state) {
        tree.Remove(tree.Insert(nullptr, 0, QStringLiteral("x")));
        benchmark::DoNotOptimize(tree.NodeAt(static_cast<int>(rnd() % kNodes)));
    }
}
BENCHMARK(BM_AbsoluteIndexAfterEdit)->Unit(benchmark::kMicrosecond);

// Every position in turn right after an edit, as a save after an edit asks for them.
void BM_PreOrderWalkAfterEdit(benchmark::State& state) {
    TNodeTree tree;
    BuildRandomTree(tree, kNodes);
    for (auto _ : state) {
        tree.Remove(tree.Insert(nullptr, 0, QStringLiteral("x")));
        for (int i = 0; i < tree.Count(); ++i) benchmark::DoNotOptimize(tree.NodeAt(i));
    }
}
BENCHMARK(BM_PreOrderWalkAfterEdit)->Unit(benchmark::kMillisecond);

// Anonymous memory resident in the process: the allocator's heap and the slabs the tree
// maps for itself, which no allocator statistics see.
long long AnonymousMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Memory per node, links excluded, names included: a short name lives inside its
// node, so its characters are no heap of their own to take away. The names' UTF-8 length
// is shown beside it.
void BM_TreeMemoryPerNode(benchmark::State& state) {
    for (auto _ : state) {
        const long long before = AnonymousMemory();
        TNodeTree tree;
        tree.BeginReset();
        long long nameBytes = 0;
        for (int i = 0; i < kNodes; ++i) {
            const QString name = QStringLiteral("node name %1").arg(i);
            nameBytes += name.toUtf8().size();
            tree.Insert(i % 10 ? tree.LastRoot() : nullptr, -1, name);
        }
        tree.EndReset();
        tree.NodeAt(0);  // the index cache is part of the tree's cost
        const long long after = AnonymousMemory();
        state.counters["bytes_per_node"] = double(after - before) / kNodes;
        state.counters["name_bytes_per_node"] = double(nameBytes) / kNodes;
    }
}
BENCHMARK(BM_TreeMemoryPerNode)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tavlo::bench
