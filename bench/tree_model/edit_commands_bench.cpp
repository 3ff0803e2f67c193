// The editing commands on a large package shown in a tree view, as in the window: each
// benchmark times one command with its journal entry, re-sort and view update, or its
// undo or redo; also laying nodes, drops of files, opening the property editor, and the
// clipboard and a rename on the whole package gathered under one root. The package is
// named by TAVLO_BENCH_PACKAGE (made by make_package.py).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "../BenchPackage.h"
#include "../TreeFixtures.h"
#include "common/PersonInterface.h"
#include "editing/DropFile.h"
#include "editing/EditHost.h"
#include "editing/Laynode.h"
#include "editing/NodeClipboard.h"
#include "editing/NodeEditor.h"
#include "editing/ui/Setlinkerfileform.h"
#include "model/UndoJournal.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/OpenPackage.h"

namespace tavlo::bench {
namespace {

// Says Yes to whatever a command asks, so a confirmation neither blocks nor cancels a run.
class Confirming : public SilentPerson {
  public:
    Button Ask(const QString&, Icon, Buttons, Button) override { return Yes; }
};

// Selects through the view, as the window does.
class ViewHost : public EditHost {
  public:
    ViewHost(OpenPackage& package, NodeTreeModel& model, QTreeView& view)
        : package_(package), model_(model), view_(view) {}
    void SelectNode(TNode* node) override {
        package_.Select(node);
        const QModelIndex index = model_.IndexOf(node);
        view_.setCurrentIndex(index);
        view_.scrollTo(index);
    }
    void ShowNode(TNode*) override {}
    void EditName(TNode*) override {}
    void ShowEmptyTree() override {}
    void ShowSelectedNode() override {}

  private:
    OpenPackage& package_;
    NodeTreeModel& model_;
    QTreeView& view_;
};

struct Scene {
    OpenPackage package;
    TUndoJournal& journal = package.Journal();  // as the window edits with
    TNodeClipboard clipboard;
    NodeTreeModel* model = nullptr;
    QTreeView* view = nullptr;
    ViewHost* host = nullptr;
    PersonInterface* person = nullptr;
    TNodeEditor* editor = nullptr;
    TNodeLaying* laying = nullptr;
    TTreeviewDropFile* treeDrop = nullptr;
};
// The benchmark functions take only a State, so they reach the scene through this pointer; main
// sets it before running them.
Scene* scene = nullptr;

// The node the commands act on, as the window passes its selection.
TNode* Selected() {
    return scene->package.Selected();
}

// Returns seconds, the unit SetIterationTime expects. Events still queued from an untimed step
// just before, such as a selection, are handled inside this span too.
template <typename F>
double Timed(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    QCoreApplication::processEvents();  // the view catches up, as it would on screen
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TNode* SelectRandom(std::mt19937& random) {
    TNode* node = RandomNode(scene->package.Tree(), random);
    scene->host->SelectNode(node);
    return node;
}

// The mean, the 95th percentile and the worst of a latency's runs, in milliseconds: the
// goals are latencies, which a mean alone hides the slow runs of.
void CountLatency(benchmark::State& state, const std::string& name, std::vector<double> seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    double sum = 0;
    for (double s : seconds) sum += s;
    const size_t p95 = std::min(seconds.size() - 1, (seconds.size() * 95 + 99) / 100 - 1);
    state.counters[name + "_ms"] = sum / double(seconds.size()) * 1000;
    state.counters[name + "_p95_ms"] = seconds[p95] * 1000;
    state.counters[name + "_max_ms"] = seconds.back() * 1000;
}

// Runs the command on the node select picks, then times its undo and redo; the last undo
// leaves the tree as it was.
template <typename Select, typename Command>
void CommandUndoRedoOn(benchmark::State& state, Select select, Command command) {
    std::vector<double> commandTimes, undoTimes, redoTimes;
    for (auto _ : state) {
        select();
        commandTimes.push_back(Timed([&] { command(); }));
        state.SetIterationTime(commandTimes.back());
        undoTimes.push_back(Timed([] { scene->editor->Undo(); }));
        redoTimes.push_back(Timed([] { scene->editor->Redo(); }));
        scene->editor->Undo();
    }
    CountLatency(state, "command", std::move(commandTimes));
    CountLatency(state, "undo", std::move(undoTimes));
    CountLatency(state, "redo", std::move(redoTimes));
}

// The same on a random node.
template <typename Command>
void CommandUndoRedo(benchmark::State& state, Command command) {
    std::mt19937 random(7);
    CommandUndoRedoOn(
        state, [&] { SelectRandom(random); }, command);
}

void BM_AddChildNode(benchmark::State& state) {
    CommandUndoRedo(state, [] { scene->editor->AddChildNode(Selected()); });
}
void BM_AddRootNode(benchmark::State& state) {
    CommandUndoRedo(state, [] { scene->editor->AddRootNode(); });
}
void BM_Rename(benchmark::State& state) {
    CommandUndoRedo(state, [] {
        TNode* node = scene->package.Selected();
        (void)scene->editor->Rename(node, node->Text() + QStringLiteral(" renamed"));
    });
}
void BM_MoveToRecycleBin(benchmark::State& state) {
    CommandUndoRedo(state, [] { scene->editor->Delete(Selected(), false); });
}
void BM_DeleteForGood(benchmark::State& state) {
    CommandUndoRedo(state, [] { scene->editor->Delete(Selected(), true); });
}
void BM_CopyAndPaste(benchmark::State& state) {
    CommandUndoRedo(state, [] {
        scene->editor->Copy(Selected());
        scene->editor->Paste(Selected());
    });
}

// Lay Up and Lay Down move a node only past a sibling that sorts alike: anywhere else the
// order would put it straight back, and nothing would be timed. Each run gives a random
// node a twin of the same name beside it (untimed, and gone again before the next run):
// before it for Lay Up, after it for Lay Down.
template <typename Command>
void LayPastTwin(benchmark::State& state, int twinOffset, Command command) {
    std::mt19937 random(7);
    TNode* twin = nullptr;
    TNodeTree& tree = scene->package.Tree();
    const auto dropTwin = [&] {
        if (twin) tree.Remove(twin);
        twin = nullptr;
    };
    CommandUndoRedoOn(
        state,
        [&] {
            dropTwin();
            TNode* node = SelectRandom(random);
            twin = tree.Insert(node->Parent(), node->Row() + twinOffset, node->Text());
            scene->host->SelectNode(node);
        },
        command);
    dropTwin();
}

void BM_LayUp(benchmark::State& state) {
    LayPastTwin(state, 0, [] { scene->laying->LayUp(scene->package.Selected()); });
}
void BM_LayDown(benchmark::State& state) {
    LayPastTwin(state, 1, [] { scene->laying->LayDown(scene->package.Selected()); });
}
void BM_LayLeft(benchmark::State& state) {
    CommandUndoRedo(state, [] { scene->laying->LayLeft(scene->package.Selected()); });
}
void BM_LayRight(benchmark::State& state) {
    CommandUndoRedo(state, [] { scene->laying->LayRight(scene->package.Selected()); });
}

std::vector<DroppedItem> DroppedFiles(int count) {
    std::vector<DroppedItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({QStringLiteral("/srv/share/dropped %1.txt").arg(i), {}});
    return items;
}

// Drops the files on the selected node's label (or below the nodes, as roots), then
// times the undo and the redo of the whole drop.
void DropFiles(benchmark::State& state, int count, DropArea area) {
    const std::vector<DroppedItem> items = DroppedFiles(count);
    std::mt19937 random(9);
    TNode* node = nullptr;
    CommandUndoRedoOn(
        state, [&] { node = SelectRandom(random); },
        [&] {
            scene->treeDrop->HandleDrop(items, {area, area == DropArea::Label ? node : nullptr});
        });
}
void BM_DropOneFileOnANode(benchmark::State& state) {
    DropFiles(state, 1, DropArea::Label);
}
void BM_DropOneFileBelowTheNodes(benchmark::State& state) {
    DropFiles(state, 1, DropArea::BelowNodes);
}
void BM_Drop1000FilesOnANode(benchmark::State& state) {
    DropFiles(state, 1000, DropArea::Label);
}
void BM_Drop1000FilesBelowTheNodes(benchmark::State& state) {
    DropFiles(state, 1000, DropArea::BelowNodes);
}

// The property editor's dialog opened and shown on a node with 1,000 links.
void BM_OpenPropertyEditorOn1000Links(benchmark::State& state) {
    TNodeTree& tree = scene->package.Tree();
    TNode* node = tree.Insert(nullptr, 0, QStringLiteral("many links"));
    LinkList links;
    for (int i = 0; i < 1000; ++i)
        links.Add({LinkKind::LocalOrLan, QStringLiteral("/srv/share/file %1.txt").arg(i), {}, {}});
    tree.SetLinks(node, std::move(links));
    tree.PlaceInOrder(node);
    scene->host->SelectNode(node);
    for (auto _ : state) {
        TfrmSetLinkerFile* dialog = nullptr;
        state.SetIterationTime(Timed([&] {
            dialog = new TfrmSetLinkerFile(scene->package, scene->journal, *scene->host,
                                           *scene->person, node, 0, scene->view);
            dialog->show();
        }));
        delete dialog;
    }
    tree.Remove(node);
}

// A root with 100,000 nodes below it.
TNode* BigSubtree() {
    // 100 children with 999 leaves each: 100 + 100 * 999 = 100,000.
    TNodeTree& tree = scene->package.Tree();
    TNode* big = tree.Insert(nullptr, 0, QStringLiteral("big"));
    for (int i = 0; i < 100; ++i) {
        // Padding to three digits keeps the names in creation order when sorted as text: child 002
        // comes before child 010, while child 10 would come before child 2.
        TNode* child = tree.Insert(big, -1, QStringLiteral("child %1").arg(i, 3, 10, QChar('0')));
        for (int j = 0; j < 999; ++j)
            tree.Insert(child, -1, QStringLiteral("leaf %1").arg(j, 3, 10, QChar('0')));
    }
    tree.PlaceInOrder(big);
    return big;
}

void BM_CutAndPasteLargeSubtree(benchmark::State& state) {
    std::mt19937 random(8);
    for (auto _ : state) {
        TNode* big = BigSubtree();
        scene->host->SelectNode(big);
        const double cut = Timed([] { scene->editor->Cut(Selected()); });
        SelectRandom(random);
        const double paste = Timed([] { scene->editor->Paste(Selected()); });
        state.counters["cut_ms"] = cut * 1000;
        state.counters["paste_ms"] = paste * 1000;
        state.SetIterationTime(cut + paste);
        scene->editor->Undo();
        scene->journal.Clear();
    }
}

void BM_EmptyLargeRecycleBin(benchmark::State& state) {
    for (auto _ : state) {
        scene->host->SelectNode(BigSubtree());
        scene->editor->Delete(Selected(), false);
        const double empty = Timed([] { scene->editor->EmptyRecycleBin(); });
        const double undo = Timed([] { scene->editor->Undo(); });
        const double redo = Timed([] { scene->editor->Redo(); });
        state.counters["undo_ms"] = undo * 1000;
        state.counters["redo_ms"] = redo * 1000;
        state.SetIterationTime(empty);
        scene->journal.Clear();
    }
}

// The package's nodes as one subtree under a root: renaming that root, copying it (the first
// copy, which finds the links as loaded, apart as "first_ms"), pasting it under a random node
// and cutting it, each with its undo and redo.
TNode* SelectWholePackage() {
    TNode* root = GatheredRoot(scene->package.Tree());
    scene->host->SelectNode(root);
    return root;
}

void BM_RenameWholePackageRoot(benchmark::State& state) {
    CommandUndoRedoOn(state, SelectWholePackage, [] {
        TNode* node = scene->package.Selected();
        (void)scene->editor->Rename(node, node->Text() + QStringLiteral(" renamed"));
    });
}

void BM_CopyWholePackage(benchmark::State& state) {
    double first = -1;
    for (auto _ : state) {
        SelectWholePackage();
        const double copy = Timed([] { scene->editor->Copy(Selected()); });
        if (first < 0) first = copy;
        state.SetIterationTime(copy);
    }
    state.counters["first_ms"] = first * 1000;
}

void BM_PasteWholePackage(benchmark::State& state) {
    SelectWholePackage();
    scene->editor->Copy(Selected());
    CommandUndoRedo(state, [] { scene->editor->Paste(Selected()); });
    scene->journal.Clear();
}

void BM_CutWholePackage(benchmark::State& state) {
    CommandUndoRedoOn(state, SelectWholePackage, [] { scene->editor->Cut(Selected()); });
    scene->journal.Clear();
}

#define EDIT_BENCHMARK(name, runs) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(runs)
EDIT_BENCHMARK(BM_AddChildNode, 50);
EDIT_BENCHMARK(BM_AddRootNode, 50);
EDIT_BENCHMARK(BM_Rename, 50);
EDIT_BENCHMARK(BM_MoveToRecycleBin, 50);
EDIT_BENCHMARK(BM_DeleteForGood, 50);
EDIT_BENCHMARK(BM_CopyAndPaste, 50);
EDIT_BENCHMARK(BM_LayUp, 50);
EDIT_BENCHMARK(BM_LayDown, 50);
EDIT_BENCHMARK(BM_LayLeft, 50);
EDIT_BENCHMARK(BM_LayRight, 50);
EDIT_BENCHMARK(BM_DropOneFileOnANode, 50);
EDIT_BENCHMARK(BM_DropOneFileBelowTheNodes, 50);
EDIT_BENCHMARK(BM_Drop1000FilesOnANode, 5);
EDIT_BENCHMARK(BM_Drop1000FilesBelowTheNodes, 5);
EDIT_BENCHMARK(BM_OpenPropertyEditorOn1000Links, 20);
EDIT_BENCHMARK(BM_CutAndPasteLargeSubtree, 3);
EDIT_BENCHMARK(BM_EmptyLargeRecycleBin, 3);
// Last: they leave the package's nodes under one root.
EDIT_BENCHMARK(BM_RenameWholePackageRoot, 20);
EDIT_BENCHMARK(BM_CopyWholePackage, 3);
EDIT_BENCHMARK(BM_PasteWholePackage, 3);
EDIT_BENCHMARK(BM_CutWholePackage, 3);

}  // namespace
}  // namespace tavlo::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString package = tavlo::bench::BenchPackage();
    if (package.isEmpty()) return 2;
    tavlo::bench::Confirming person;
    tavlo::bench::Scene scene;
    if (scene.package.Load(package, QString()).Failed()) return 1;
    tavlo::NodeTreeModel model(scene.package.Tree());
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(400, 600);
    view.show();
    tavlo::bench::ViewHost host(scene.package, model, view);
    tavlo::TNodeEditor editor(scene.package, scene.journal, scene.clipboard, host, person);
    tavlo::TNodeLaying laying(scene.package, scene.journal, host, person);
    tavlo::TTreeviewDropFile treeDrop(scene.package, scene.journal, host, person);
    scene.model = &model;
    scene.view = &view;
    scene.host = &host;
    scene.person = &person;
    scene.editor = &editor;
    scene.laying = &laying;
    scene.treeDrop = &treeDrop;
    tavlo::bench::scene = &scene;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
