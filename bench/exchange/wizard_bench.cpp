// The export wizard on a large package (TAVLO_BENCH_PACKAGE, made by make_package.py):
// opening its selection tree (the copy of the open tree with every node checked, shown
// and painted in the view) next to the engine's copy alone, a click on the box of the largest
// top-level node, and Select ALL, each with the view painted after it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <chrono>
#include <cstdlib>

#include "../BenchPackage.h"
#include "exchange/Export.h"
#include "exchange/ui/Exportform.h"
#include "packages/OpenPackage.h"

namespace tavlo::bench {
namespace {

OpenPackage* package = nullptr;

template <typename F>
double Timed(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The wizard at step 2 of an export, shown.
struct OpenWizard {
    OpenWizard() : wizard(engine, person, {}) {
        wizard.show();
        wizard.txtSaveFolderPath->setText(target.path());
        wizard.Next();
        Paint();
    }
    void Paint() {
        QApplication::processEvents();
        wizard.treeMain->viewport()->grab();
    }
    QTemporaryDir target;
    SilentPerson silent;
    WizardPerson person{silent};
    TQvExport engine{*package, person};
    TfrmExport wizard;
};

void BM_OpenSelectionTree(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<OpenWizard> open;
        state.SetIterationTime(Timed([&] { open = std::make_unique<OpenWizard>(); }));
        state.counters["nodes"] = open->engine.SelectionTree().Count();
    }
}
BENCHMARK(BM_OpenSelectionTree)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The engine's share of the above: the copy of the open tree, without a window.
void BM_CopyOpenTreeForSelection(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir target;
        SilentPerson person;
        TQvExport engine(*package, person);
        engine.SetTargetFolder(target.path());
        Notices told;
        state.SetIterationTime(Timed([&] {
            if (!engine.Next(told)) std::abort();
        }));
    }
}
BENCHMARK(BM_CopyOpenTreeForSelection)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

TNode* LargestRoot(const TNodeTree& tree) {
    TNode* largest = tree.FirstRoot();
    for (int row = 0; row < tree.RootCount(); ++row)
        if (tree.SubtreeSize(tree.Root(row)) > tree.SubtreeSize(largest)) largest = tree.Root(row);
    return largest;
}

void BM_ClickLargestTopLevelBox(benchmark::State& state) {
    OpenWizard open;
    auto* model = static_cast<NodeTreeModel*>(open.wizard.treeMain->model());
    const QModelIndex index = model->IndexOf(LargestRoot(open.engine.SelectionTree()));
    for (auto _ : state)
        state.SetIterationTime(Timed([&] {
            model->setData(index, Qt::Unchecked, Qt::CheckStateRole);
            open.Paint();
        }));
    state.counters["subtree"] =
        open.engine.SelectionTree().SubtreeSize(NodeTreeModel::NodeOf(index));
}
BENCHMARK(BM_ClickLargestTopLevelBox)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_SelectAll(benchmark::State& state) {
    OpenWizard open;
    int mark = kUnchecked;
    for (auto _ : state) {
        const MarkCommand command =
            mark == kChecked ? MarkCommand::SelectAll : MarkCommand::UnselectAll;
        state.SetIterationTime(Timed([&] {
            open.wizard.MarkMenu()->Item(command)->trigger();
            open.Paint();
        }));
        mark = mark == kChecked ? kUnchecked : kChecked;
    }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

}  // namespace
}  // namespace tavlo::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = tavlo::bench::BenchPackage();
    if (folder.isEmpty()) return 2;
    tavlo::OpenPackage package;
    if (package.Load(folder, QString()).Failed()) return 1;
    tavlo::bench::package = &package;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
