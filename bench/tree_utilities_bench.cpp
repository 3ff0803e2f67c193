#include <benchmark/benchmark.h>

#include <random>

#include "TreeFixtures.h"
#include "common/TQvProgressBar.h"
#include "model/NodeNaming.h"
#include "model/NodePaths.h"
#include "model/SubtreeCopies.h"

namespace tavlo::bench {
namespace {

constexpr int kNodes = 1000000;

// Building a node's path and finding the node again, as every node link does when it
// is resolved at load or run.
void BM_NodePathAndFindNodeByPath(benchmark::State& state) {
    TNodeTree tree;
    BuildRandomTree(tree, kNodes);
    std::mt19937 rnd(5);
    for (auto _ : state) {
        TNode* node = tree.NodeAt(static_cast<int>(rnd() % kNodes));
        benchmark::DoNotOptimize(FindNodeByPath(NodePath(node), tree));
    }
}
BENCHMARK(BM_NodePathAndFindNodeByPath)->Unit(benchmark::kMicrosecond);

// Resolving many node links in one go, as loading a package does.
void BM_NodePathFinder(benchmark::State& state) {
    TNodeTree tree;
    BuildRandomTree(tree, kNodes);
    std::mt19937 rnd(5);
    NodePathFinder finder(tree);
    for (auto _ : state) {
        TNode* node = tree.NodeAt(static_cast<int>(rnd() % kNodes));
        benchmark::DoNotOptimize(finder.Find(NodePath(node)));
    }
}
BENCHMARK(BM_NodePathFinder)->Unit(benchmark::kMicrosecond);

// Filling the export wizard's selection tree from the whole main tree.
void BM_CopyTreeWithMarks(benchmark::State& state) {
    TNodeTree source;
    BuildRandomTree(source, kNodes);
    TNodeTree target;
    SilentPerson nobody;
    TQvProgressBar progress(nobody);
    for (auto _ : state) CopyTreeWithMarks(source, target, kChecked, progress);
}
BENCHMARK(BM_CopyTreeWithMarks)->Unit(benchmark::kMillisecond)->Iterations(3);

// Naming one more new node among many that already carry the base name.
void BM_FreeNameAmongNumberedSiblings(benchmark::State& state) {
    TNodeTree tree;
    tree.BeginReset();
    const QString base = QStringLiteral("New Node");
    tree.Insert(nullptr, -1, base);
    for (int i = 1; i < state.range(0); ++i) tree.Insert(nullptr, -1, base + QString::number(i));
    tree.EndReset();
    for (auto _ : state) benchmark::DoNotOptimize(FreeName(tree.FirstRoot(), base));
}
BENCHMARK(BM_FreeNameAmongNumberedSiblings)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlo::bench
