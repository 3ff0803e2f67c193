// Finding and replacing on a large package: the search next to a plain case-blind scan
// of the same UTF-8 texts, the result list filled and sorted from a search with hits on
// most links (alone and through the find window's slices), sorting those rows by each
// column (alone and by a click on the window's header), Replace All of 100,000 rows with its
// journal entry and the tree view's update, and "tavlo-cli find" next to "tavlo-cli stat". The
// package is named by TAVLO_BENCH_PACKAGE (made by make_package.py).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <string_view>

#include "../BenchPackage.h"
#include "common/PersonInterface.h"
#include "find/FindReplace.h"
#include "find/FindRowOrder.h"
#include "find/FindSearch.h"
#include "find/ui/FindResultModel.h"
#include "find/ui/Findform.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/OpenPackage.h"
#include "undo/UndoJournal.h"
#include "undo/UndoReplay.h"

namespace tavlo::bench {
namespace {

struct Scene {
    OpenPackage package;
    TUndoJournal journal;
    QString folder;
};
Scene* scene = nullptr;

// Some names and node links hold this, in other letter case.
const QString kSomeHits = QStringLiteral("Reports Code");
const QString kNoHits = QStringLiteral("nowhere at all");
// Nearly every local link holds this: a result list of about a million rows.
const QString kMostLinks = QStringLiteral("/HOME/user/");

template <typename F>
double Timed(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a C++ programmer would write first: every name (when names count) and link path
// lower-cased into a buffer and searched for the lower-cased text, in the same tree order.
size_t PlainScan(const TNodeTree& tree, const std::string& lowerNeedle, bool names) {
    std::string lower;
    const auto contains = [&](QByteArrayView text) {
        lower.assign(text.data(), size_t(text.size()));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.find(lowerNeedle) != std::string::npos;
    };
    size_t hits = 0;
    std::vector<TNode*> pending;
    for (int row = tree.RootCount(); row-- > 0;) pending.push_back(tree.Root(row));
    while (!pending.empty()) {
        TNode* node = pending.back();
        pending.pop_back();
        const QUtf8StringView name = node->Utf8Text();
        const bool nameHit = names && contains(QByteArrayView(name.data(), name.size()));
        if (nameHit && node->LinkCount() == 0) ++hits;
        for (int i = 0; i < node->LinkCount(); ++i) {
            const LinkFields link = node->LinkAt(i);
            std::string converted;
            const QByteArrayView path = link.path.visit([&converted](auto view) -> QByteArrayView {
                if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
                    return {view.data(), view.size()};
                converted = view.toString().toStdString();
                return {converted.data(), qsizetype(converted.size())};
            });
            if (nameHit || contains(path)) ++hits;
        }
        for (int row = node->ChildCount(); row-- > 0;) pending.push_back(node->Child(row));
    }
    return hits;
}

// Argument 1: 0 for the threads the search chooses, 1 for the calling thread alone (as the
// find window's slices run it).
void BM_Search(benchmark::State& state) {
    const QString text = state.range(0) ? kSomeHits : kNoHits;
    const TNodeTree& tree = scene->package.Tree();
    size_t rows = 0;
    for (auto _ : state)
        rows = (state.range(1)
                    ? SearchOnThreads(tree, text, MatchMode::AnyPart, FindScope::NameOrLinkPath, 1)
                    : Search(tree, text, MatchMode::AnyPart, FindScope::NameOrLinkPath))
                   .size();
    state.counters["rows"] = double(rows);
}

void BM_PlainScan(benchmark::State& state) {
    const std::string needle = (state.range(0) ? kSomeHits : kNoHits).toLower().toStdString();
    size_t rows = 0;
    for (auto _ : state) rows = PlainScan(scene->package.Tree(), needle, true);
    state.counters["rows"] = double(rows);
}

// The plain scan of the link paths for the text of the large result list below.
void BM_PlainScanOfMostLinks(benchmark::State& state) {
    const std::string needle = kMostLinks.toLower().toStdString();
    size_t rows = 0;
    for (auto _ : state) rows = PlainScan(scene->package.Tree(), needle, false);
    state.counters["rows"] = double(rows);
}

// The search with hits on most links, its rows sorted by the default column (names from
// Z to A) into the result list and shown.
void BM_SearchIntoResultList(benchmark::State& state) {
    FindResultModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(500, 400);
    view.show();
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] {
            FindRows rows =
                Search(scene->package.Tree(), kMostLinks, MatchMode::AnyPart, FindScope::LinkPath);
            SortRows(rows, FindColumn::Name, true);
            model.SetRows(std::move(rows));
            QCoreApplication::processEvents();
        }));
        state.counters["rows"] = model.rowCount();
        model.SetRows({});
    }
}

// Runs the window's events while the work goes on; gives the longest time the window went
// without them, in milliseconds.
template <typename Working>
double LongestGapWhile(Working working) {
    double longestGap = 0;
    auto last = std::chrono::steady_clock::now();
    while (working()) {
        QCoreApplication::processEvents();
        const auto now = std::chrono::steady_clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
    }
    QCoreApplication::processEvents();
    return longestGap * 1000;
}

// The same through the find window, from the click to the rows shown: the search in
// slices between the window's events, then the sort and the one reset. "slice_max_ms" is
// the longest the window went without its events.
void BM_FindWindowSearch(benchmark::State& state) {
    TfrmFind window(
        scene->package, scene->journal, [](TNode*, int) {}, [] {});
    window.show();
    window.cboFindText->setEditText(kMostLinks);
    double longestGap = 0;
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] {
            window.Search();
            longestGap = std::max(longestGap, LongestGapWhile([&] { return window.Searching(); }));
        }));
        state.counters["rows"] = window.Results().rowCount();
    }
    state.counters["slice_max_ms"] = longestGap;
}

// A click on a column's header of the window's large result list, until the rows are
// shown in their new order.
void BM_FindWindowSortByColumn(benchmark::State& state) {
    TfrmFind window(
        scene->package, scene->journal, [](TNode*, int) {}, [] {});
    window.show();
    window.cboFindText->setEditText(kMostLinks);
    window.Search();
    LongestGapWhile([&] { return window.Searching(); });
    QHeaderView* header = window.lstFind->horizontalHeader();
    double longestGap = 0;
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] {
            emit header->sectionClicked(int(state.range(0)));
            longestGap = std::max(longestGap, LongestGapWhile([&] { return window.Sorting(); }));
        }));
    }
    state.counters["rows"] = window.Results().rowCount();
    state.counters["slice_max_ms"] = longestGap;
}

// Sorting the large result list by a column, ascending and descending.
void BM_SortResultList(benchmark::State& state) {
    const FindRows found =
        Search(scene->package.Tree(), kMostLinks, MatchMode::AnyPart, FindScope::LinkPath);
    const auto column = static_cast<FindColumn>(state.range(0));
    const bool descending = state.range(1) != 0;
    for (auto _ : state) {
        FindRows rows = found;
        state.SetIterationTime(Timed([&] { SortRows(rows, column, descending); }));
    }
    state.counters["rows"] = double(found.size());
}

class ViewHost : public ReplayHost {
  public:
    void SelectNode(TNode*) override {}
    void ShowNode(TNode*) override {}
};

// Replace All of 100,000 rows with its journal entry, and with the tree view catching up
// for argument 1; the undo is timed apart and leaves the tree as it was for the next run.
void BM_ReplaceAll100k(benchmark::State& state) {
    TNodeTree& tree = scene->package.Tree();
    NodeTreeModel model(tree);
    QTreeView view;
    if (state.range(0)) {
        view.setUniformRowHeights(true);
        view.setModel(&model);
        view.resize(400, 600);
        view.show();
        QCoreApplication::processEvents();
    }
    const FindRows hits =
        Search(tree, QStringLiteral("/home/user/"), MatchMode::AnyPart, FindScope::LinkPath);
    FindRows found;
    for (size_t i = 0; i < std::min<size_t>(hits.size(), 100000); ++i)
        found.Add(hits[i].node.Get(), hits[i].link, hits[i].LinkPath());
    const ReplaceText replace{MatchMode::AnyPart, QStringLiteral("/home/user/"),
                              QStringLiteral("/srv/shared/")};
    ViewHost host;
    double undoTime = 0;
    for (auto _ : state) {
        FindRows rows = found;
        int replaced = 0;
        state.SetIterationTime(Timed([&] {
            replaced = ReplaceAll(rows, replace, scene->package, &scene->journal).replaced;
            QCoreApplication::processEvents();
        }));
        state.counters["replaced"] = replaced;
        undoTime += Timed([&] {
            Undo(scene->journal, scene->package, host);
            QCoreApplication::processEvents();
        });
        scene->journal.Clear();
    }
    state.counters["undo_ms"] = undoTime / double(state.iterations()) * 1000;
}

double RunCli(const QStringList& arguments) {
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral(TAVLO_CLI_PATH), arguments);
    cli.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_CliStat(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(RunCli({"stat", scene->folder}));
}

void BM_CliFind(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(RunCli({"find", scene->folder, kSomeHits}));
}

BENCHMARK(BM_Search)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainScanOfMostLinks)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SearchIntoResultList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FindWindowSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FindWindowSortByColumn)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK(BM_SortResultList)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_ReplaceAll100k)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK(BM_CliStat)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CliFind)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace tavlo::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString package = tavlo::bench::BenchPackage();
    if (package.isEmpty()) return 2;
    tavlo::bench::Scene scene;
    scene.folder = package;
    if (scene.package.Load(package, QString()).Failed()) return 1;
    tavlo::bench::scene = &scene;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
