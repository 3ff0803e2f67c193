// Edits of a large package's tree while its item model listens, as in the window: each
// benchmark times one edit with the position lookup that follows it. The package is
// named by TAVLO_BENCH_PACKAGE (made by make_package.py).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPersistentModelIndex>
#include <chrono>
#include <random>

#include "../BenchPackage.h"
#include "../TreeFixtures.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/OpenPackage.h"

namespace tavlo::bench {
namespace {

TNodeTree* tree = nullptr;

template <typename Edit>
double Timed(Edit edit) {
    const auto start = std::chrono::steady_clock::now();
    edit();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool IsInside(const TNode* node, const TNode* ancestor) {
    for (; node; node = node->Parent())
        if (node == ancestor) return true;
    return false;
}

// A new root at a random row of the longest list, and its position.
void BM_InsertRootAndReadItsIndex(benchmark::State& state) {
    std::mt19937 random(1);
    for (auto _ : state) {
        const int row = static_cast<int>(random() % unsigned(tree->RootCount()));
        TNode* node = nullptr;
        state.SetIterationTime(Timed([&] {
            node = tree->Insert(nullptr, row, QStringLiteral("inserted"));
            benchmark::DoNotOptimize(tree->AbsoluteIndex(node));
        }));
        tree->Remove(node);
    }
}
BENCHMARK(BM_InsertRootAndReadItsIndex)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200);

// A root renamed to land elsewhere among the roots, which it moves to by itself.
void BM_RenameRootInOrder(benchmark::State& state) {
    std::mt19937 random(2);
    for (auto _ : state) {
        TNode* root = tree->Root(static_cast<int>(random() % unsigned(tree->RootCount())));
        const QString name = root->Text();
        const QString renamed =
            tree->Root(static_cast<int>(random() % unsigned(tree->RootCount())))->Text() + "~";
        state.SetIterationTime(Timed([&] {
            tree->SetText(root, renamed);
            benchmark::DoNotOptimize(tree->AbsoluteIndex(root));
        }));
        tree->SetText(root, name);
    }
}
BENCHMARK(BM_RenameRootInOrder)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// A node with 10,000 nodes below it moved under random nodes, and its new position.
void BM_MoveLargeSubtreeAndReadItsIndex(benchmark::State& state) {
    TNode* moved = tree->Insert(nullptr, 0, QStringLiteral("moved"));
    for (int i = 0; i < 100; ++i) {
        TNode* child = tree->Insert(moved, -1, QStringLiteral("child %1").arg(i));
        for (int j = 0; j < 99; ++j) tree->Insert(child, -1, QStringLiteral("leaf %1").arg(j));
    }
    std::mt19937 random(3);
    for (auto _ : state) {
        TNode* target = RandomNode(*tree, random);
        while (IsInside(target, moved)) target = RandomNode(*tree, random);
        state.SetIterationTime(Timed([&] {
            tree->Move(moved, target, -1);
            benchmark::DoNotOptimize(tree->AbsoluteIndex(moved));
        }));
    }
    tree->Remove(moved);
}
BENCHMARK(BM_MoveLargeSubtreeAndReadItsIndex)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200);

}  // namespace
}  // namespace tavlo::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString package = tavlo::bench::BenchPackage();
    if (package.isEmpty()) return 2;
    tavlo::OpenPackage open;
    tavlo::TNodeTree& tree = open.Tree();
    tavlo::NodeTreeModel model(tree);
    if (open.Load(package, QString()).Failed()) return 1;
    // A view keeps its current row as a persistent index, which every change updates.
    const QPersistentModelIndex current = model.IndexOf(tree.Root(tree.RootCount() / 2));
    tavlo::bench::tree = &tree;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The million nodes are left to the system.
    std::_Exit(0);
}
