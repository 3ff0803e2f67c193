// Finding and replacing on a large package: the search next to a plain case-blind scan
// of the same UTF-8 texts, the result list filled and sorted from a search with hits on
// most links (alone and through the find window's slices), sorting those rows by each
// column (alone and by a click on the window's header), Replace All of 100,000 rows and of
// every hit with its journal entry and the tree view's update (alone and through the find
// window), and "tavlo-cli find" next to "tavlo-cli stat". The package is named by
// TAVLO_BENCH_PACKAGE (made by make_package.py).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "../BenchPackage.h"
#include "common/PersonInterface.h"
#include "find/FindReplace.h"
#include "find/FindRowOrder.h"
#include "find/FindSearch.h"
#include "find/ui/FindResultModel.h"
#include "find/ui/Findform.h"
#include "model/UndoJournal.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/OpenPackage.h"
#include "undo/UndoReplay.h"

namespace tavlo::bench {
namespace {

struct Scene {
    OpenPackage package;
    TUndoJournal& journal = package.Journal();  // as the window edits with
    QString folder;
};
Scene* scene = nullptr;
// The find window's person: the benchmarks answer nothing and show nothing.
SilentPerson nobody;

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

// Starts the work, then runs the window's events while it goes on; gives the longest time
// the window went without them, in milliseconds, the start and the events after the end
// included.
template <typename Start, typename Working>
double LongestGapWhile(Start start, Working working) {
    double longestGap = 0;
    auto last = std::chrono::steady_clock::now();
    const auto eventsRan = [&] {
        const auto now = std::chrono::steady_clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
    };
    start();
    eventsRan();
    while (working()) {
        QCoreApplication::processEvents();
        eventsRan();
    }
    QCoreApplication::processEvents();
    eventsRan();
    return longestGap * 1000;
}

// The same through the find window, from the click to the rows shown: the search in
// slices between the window's events, then the sort and the one reset. "slice_max_ms" is
// the longest the window went without its events.
void BM_FindWindowSearch(benchmark::State& state) {
    TfrmFind window(
        scene->package, scene->journal, nobody, [](TNode*, int) {}, [] {});
    window.show();
    window.cboFindText->setEditText(kMostLinks);
    double longestGap = 0;
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] {
            longestGap = std::max(longestGap, LongestGapWhile([&] { window.Search(); },
                                                              [&] { return window.Searching(); }));
        }));
        state.counters["rows"] = window.Results().rowCount();
    }
    state.counters["slice_max_ms"] = longestGap;
}

// A click on a column's header of the window's large result list, until the rows are
// shown in their new order.
void BM_FindWindowSortByColumn(benchmark::State& state) {
    TfrmFind window(
        scene->package, scene->journal, nobody, [](TNode*, int) {}, [] {});
    window.show();
    window.cboFindText->setEditText(kMostLinks);
    LongestGapWhile([&] { window.Search(); }, [&] { return window.Searching(); });
    QHeaderView* header = window.lstFind->horizontalHeader();
    double longestGap = 0;
    for (auto _ : state) {
        state.SetIterationTime(Timed([&] {
            longestGap =
                std::max(longestGap,
                         LongestGapWhile([&] { emit header->sectionClicked(int(state.range(0))); },
                                         [&] { return window.Sorting(); }));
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

// The main tree shown in a view, as behind the find window.
struct ShownTree {
    NodeTreeModel model{scene->package.Tree()};
    QTreeView view;
    ShownTree() {
        view.setUniformRowHeights(true);
        view.setModel(&model);
        view.resize(400, 600);
        view.show();
        QCoreApplication::processEvents();
    }
};

const QString kReplaced = QStringLiteral("/home/user/");
const QString kReplacement = QStringLiteral("/srv/shared/");

// Replace All of the first rows in tree order (argument 1; 0: every row, about 935,000) of
// a search with hits on most links, with its journal entry, and with the tree view catching
// up for argument 2; the undo is timed apart and leaves the tree as it was for the next run.
void BM_ReplaceAll(benchmark::State& state) {
    TNodeTree& tree = scene->package.Tree();
    std::optional<ShownTree> shown;
    if (state.range(1)) shown.emplace();
    const FindRows hits = Search(tree, kReplaced, MatchMode::AnyPart, FindScope::LinkPath);
    const size_t count =
        state.range(0) ? std::min<size_t>(hits.size(), state.range(0)) : hits.size();
    FindRows found;
    for (size_t i = 0; i < count; ++i)
        found.Add(hits[i].node.Get(), hits[i].link, hits[i].LinkPath());
    const ReplaceText replace{MatchMode::AnyPart, kReplaced, kReplacement};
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
            Undo(scene->journal, scene->package, host, nobody);
            QCoreApplication::processEvents();
        });
        scene->journal.Clear();
    }
    state.counters["undo_ms"] = undoTime / double(state.iterations()) * 1000;
}

// Replace All through the find window on the rows of a search with hits on most links,
// listed by name from Z to A as a search leaves them, from the click until the rows show
// their new paths, with the tree view behind; "gap_max_ms" is the longest the window went
// without its events. The undo is timed apart and leaves the tree as it was.
void BM_FindWindowReplaceAll(benchmark::State& state) {
    ShownTree shown;
    TfrmFind window(
        scene->package, scene->journal, nobody, [](TNode*, int) {}, [] {});
    window.show();
    ViewHost host;
    double longestGap = 0, undoTime = 0;
    for (auto _ : state) {
        window.radgrpFind->setChecked(true);
        window.cboFindArea->setCurrentIndex(static_cast<int>(FindScope::LinkPath));
        window.cboFindText->setEditText(kReplaced);
        LongestGapWhile([&] { window.Search(); }, [&] { return window.Searching(); });
        window.radgrpReplace->setChecked(true);
        window.cboReplaceVal->setEditText(kReplacement);
        state.SetIterationTime(Timed([&] {
            longestGap = std::max(longestGap, LongestGapWhile([&] { window.ReplaceEveryRow(); },
                                                              [&] { return window.Replacing(); }));
        }));
        state.counters["rows"] = window.Results().rowCount();
        undoTime += Timed([&] {
            Undo(scene->journal, scene->package, host, nobody);
            QCoreApplication::processEvents();
        });
        scene->journal.Clear();
    }
    state.counters["gap_max_ms"] = longestGap;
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
BENCHMARK(BM_ReplaceAll)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK(BM_FindWindowReplaceAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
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
