#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>

#include "exchange/Export.h"
#include "exchange/Import.h"
#include "model/CheckMarks.h"
#include "model/LinkRecord.h"
#include "model/NodePaths.h"
#include "packages/OpenPackage.h"

namespace tavlo::bench {
namespace {

constexpr int kNodes = 10000;
constexpr int kFiles = 2000;
constexpr int kFolders = 20;
constexpr qsizetype kFileSize = 100 * 1000;  // 200 MB in all

// 2,000 files of 100 kB in 20 folders, and an open package whose subtree "Top" of 10,000
// nodes links to them, five links to each file.
class ExchangeScene {
  public:
    ExchangeScene() {
        const QByteArray bytes(kFileSize, 'x');
        for (int f = 0; f < kFiles; ++f) {
            const QString folder = Source() + QStringLiteral("/d%1").arg(f % kFolders);
            QDir().mkpath(folder);
            QFile file(folder + QStringLiteral("/f%1.bin").arg(f));
            if (file.open(QIODevice::WriteOnly)) file.write(bytes);
            files_ << file.fileName();
        }
        package.StartNew();
        TNodeTree& tree = package.Tree();
        tree.BeginReset();
        TNode* top = tree.Insert(nullptr, -1, QStringLiteral("Top"));
        TNode* group = nullptr;
        for (int i = 1; i < kNodes; ++i) {
            if (i % 100 == 1) group = tree.Insert(top, -1, QStringLiteral("G%1").arg(i));
            TNode* node = tree.Insert(group, -1, QStringLiteral("N%1").arg(i));
            LinkList links;
            links.Add({LinkKind::LocalOrLan, files_[i % kFiles], {}, {}});
            tree.SetLinks(node, std::move(links));
        }
        tree.EndReset();
        tree.SortAll();
    }

    QString Source() const { return dir_.path() + QStringLiteral("/src"); }
    // An empty folder for one run, the last run's removed.
    QString FreshFolder(const QString& name) const {
        const QString folder = dir_.path() + u'/' + name;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }

    OpenPackage package;

  private:
    QTemporaryDir dir_;
    QStringList files_;
};

ExchangeScene& Scene() {
    static ExchangeScene scene;
    return scene;
}

// One step of the engine, which must go through.
void Step(TQvComInterface& engine) {
    Notices told;
    if (!engine.Next(told)) std::abort();
}

void ExportTop(const QString& target) {
    SilentPerson person;
    TQvExport engine(Scene().package, person);
    engine.SetTargetFolder(target);
    Step(engine);
    MarkAll(engine.SelectionTree(), kUnchecked);
    ToggleMark(FindNodeByPath(QStringLiteral("Top"), engine.SelectionTree()));
    for (int step = 0; step < 3; ++step) Step(engine);
}

void Shell(const QString& command) {
    if (std::system(command.toLocal8Bit().constData()) != 0) std::abort();
}

template <typename F>
double Seconds(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each timed copy starts with nothing of an earlier one waiting to be written out.
void Settle() {
    ::sync();
}

// Times one run of ours and one cp -r of the same files per iteration, each into an
// empty folder of its own and after the disk settled: the time shown is ours, cp_ms the
// copy's, x_cp ours over the copy's.
template <typename Ours, typename Cp>
void BesideCp(benchmark::State& state, Ours&& ours, Cp&& cp) {
    double oursTotal = 0, cpTotal = 0;
    for (auto _ : state) {
        const QString cpFolder = Scene().FreshFolder(QStringLiteral("cp"));
        const QString ourFolder = Scene().FreshFolder(QStringLiteral("ours"));
        Settle();
        const double copy = Seconds([&] { cp(cpFolder); });
        Settle();
        const double run = Seconds([&] { ours(ourFolder); });
        state.SetIterationTime(run);
        oursTotal += run;
        cpTotal += copy;
    }
    state.counters["cp_ms"] = cpTotal * 1000 / static_cast<double>(state.iterations());
    state.counters["x_cp"] = oursTotal / cpTotal;
}

// The export of the subtree with its files, beside cp -r of the same files.
void BM_ExportSubtreeWithFiles(benchmark::State& state) {
    BesideCp(
        state, [](const QString& folder) { ExportTop(folder); },
        [](const QString& folder) {
            Shell(QStringLiteral("cp -r '%1' '%2/'").arg(Scene().Source(), folder));
        });
}
BENCHMARK(BM_ExportSubtreeWithFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The import of the exported package with its files into a package of its own, beside
// cp -r of the exported files.
void BM_ImportPackageWithFiles(benchmark::State& state) {
    const QString exported = Scene().FreshFolder(QStringLiteral("exported"));
    ExportTop(exported);
    BesideCp(
        state,
        [&](const QString& folder) {
            OpenPackage open;
            open.StartNew();
            open.SetFolder(folder);
            SilentPerson person;
            TQvImport engine(
                open, kImportToRoot,
                [](const QString&) { return LogOnAnswer{kOpenedWithoutAsking}; }, person);
            engine.SetSourceFolder(exported);
            Step(engine);
            MarkAll(engine.SelectionTree(), kChecked);
            for (int step = 0; step < 3; ++step) Step(engine);
        },
        [&](const QString& folder) {
            Shell(QStringLiteral("cp -r '%1/Files' '%2/'").arg(exported, folder));
        });
}
BENCHMARK(BM_ImportPackageWithFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tavlo::bench
