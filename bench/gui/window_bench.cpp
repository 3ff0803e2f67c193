// The main window on a large package, driven offscreen: each benchmark times one action
// of the person until its repaint has run. The package is named by TAVLO_BENCH_PACKAGE
// (made by make_package.py).

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

#include "../BenchPackage.h"
#include "../TreeFixtures.h"
#include "common/ProgramFolder.h"
#include "model/NodePaths.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/OpenPackage.h"
#include "shell/GuiPerson.h"
#include "shell/Main.h"
#include "shell/MainController.h"
#include "shell/ui/PathBox.h"

namespace tavlo::bench {
namespace {

TfrmMain* window = nullptr;

// Runs the action and the events it queued (layout, repaint); the seconds it took.
template <typename Action>
double Timed(Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    QApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A part of the window, found as the person sees it: by its name.
template <typename Part>
Part* PartNamed(const char* name) {
    return window->findChild<Part*>(QString::fromLatin1(name));
}
QAction* ToolButton(const char* name) {
    return PartNamed<QAction>(name);
}
QTreeView* TreeView() {
    return PartNamed<QTreeView>("treeMain");
}

void BM_SelectNode(benchmark::State& state) {
    std::mt19937 random(1);
    for (auto _ : state) {
        TNode* node = RandomNode(window->Tree(), random);
        state.SetIterationTime(Timed([&] { window->SelectNode(node); }));
    }
}
BENCHMARK(BM_SelectNode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void BM_ExpandNode(benchmark::State& state) {
    std::mt19937 random(2);
    QTreeView* view = TreeView();
    for (auto _ : state) {
        TNode* node = RandomNode(window->Tree(), random);
        while (!node->HasChildren()) node = RandomNode(window->Tree(), random);
        const QModelIndex index = static_cast<NodeTreeModel*>(view->model())->IndexOf(node);
        view->collapse(index);
        view->scrollTo(index);
        QApplication::processEvents();
        state.SetIterationTime(Timed([&] { view->expand(index); }));
    }
}
BENCHMARK(BM_ExpandNode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void BM_ScrollPage(benchmark::State& state) {
    QScrollBar* bar = TreeView()->verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) bar->setValue(0);
        state.SetIterationTime(
            Timed([&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }));
    }
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void BM_PathBoxJump(benchmark::State& state) {
    std::mt19937 random(3);
    TPathBox* box = PartNamed<TPathBox>("cboPath");
    for (auto _ : state) {
        // A typed path, in other letter case than the node's.
        const QString path = NodePath(RandomNode(window->Tree(), random)).toUpper();
        state.SetIterationTime(Timed([&] { emit box->PathEntered(path); }));
    }
}
BENCHMARK(BM_PathBoxJump)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// Last, as it leaves the nodes under one root: the tool button Expand on a root holding
// every node of the package, until the view has laid out and painted; Collapse closes the
// subtree again between runs.
void BM_ExpandWholePackage(benchmark::State& state) {
    TNode* root = GatheredRoot(window->Tree());
    QAction* expand = ToolButton("ToolBtnExpand");
    QAction* collapse = ToolButton("ToolBtnCollapse");
    for (auto _ : state) {
        window->SelectNode(root);
        QApplication::processEvents();
        state.SetIterationTime(Timed([&] { expand->trigger(); }));
        collapse->trigger();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ExpandWholePackage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// After that, with every node of the package expanded: a random node renamed as the name
// editor in place gives it, until the view has repainted; then back to its name.
void BM_RenameInExpandedWholePackage(benchmark::State& state) {
    TNode* root = GatheredRoot(window->Tree());
    window->SelectNode(root);
    ToolButton("ToolBtnExpand")->trigger();
    QApplication::processEvents();
    auto* model = static_cast<NodeTreeModel*>(TreeView()->model());
    std::mt19937 random(4);
    for (auto _ : state) {
        TNode* node = RandomNode(window->Tree(), random);
        const QString name = node->Text();
        window->SelectNode(node);
        QApplication::processEvents();
        state.SetIterationTime(Timed([&] {
            model->setData(model->IndexOf(node), name + QStringLiteral(" renamed"), Qt::EditRole);
        }));
        model->setData(model->IndexOf(node), name, Qt::EditRole);
        QApplication::processEvents();
    }
    window->SelectNode(root);
    ToolButton("ToolBtnCollapse")->trigger();
    QApplication::processEvents();
}
BENCHMARK(BM_RenameInExpandedWholePackage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace
}  // namespace tavlo::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString package = tavlo::bench::BenchPackage();
    if (package.isEmpty()) return 2;
    tavlo::SetProgramFolder(QStringLiteral(TAVLO_PROGRAM_DIR));
    tavlo::OpenPackage open;
    tavlo::GuiPerson person;
    auto main = std::make_unique<tavlo::TfrmMain>(open, person);
    tavlo::bench::window = main.get();
    tavlo::TMainController controller(*main, person, QString());
    if (!controller.Packages().Load(package, QString())) return 1;
    main->show();
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The million nodes are left to the system.
    std::_Exit(0);
}
