#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "exchange/Export.h"
#include "exchange/Import.h"
#include "model/LinkRecord.h"
#include "model/TreeUtilities.h"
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

void ExportTop(const QString& target) {
    TQvExport engine(Scene().package);
    engine.SetTargetFolder(target);
    if (!engine.Next()) std::abort();
    MarkAll(engine.SelectionTree(), kUnchecked);
    ToggleMark(FindNodeByPath(QStringLiteral("Top"), engine.SelectionTree()));
    for (int step = 0; step < 3; ++step)
        if (!engine.Next()) std::abort();
}

void Shell(const QString& command) {
    if (std::system(command.toLocal8Bit().constData()) != 0) std::abort();
}

// The export of the subtree with its files, next to cp -r of the same files.
void BM_ExportSubtreeWithFiles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = Scene().FreshFolder(QStringLiteral("export"));
        state.ResumeTiming();
        ExportTop(target);
    }
}
BENCHMARK(BM_ExportSubtreeWithFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CpOfTheSameFiles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = Scene().FreshFolder(QStringLiteral("cp"));
        state.ResumeTiming();
        Shell(QStringLiteral("cp -r '%1' '%2/'").arg(Scene().Source(), target));
    }
}
BENCHMARK(BM_CpOfTheSameFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import of the exported package with its files into a package of its own.
void BM_ImportPackageWithFiles(benchmark::State& state) {
    const QString exported = Scene().FreshFolder(QStringLiteral("exported"));
    ExportTop(exported);
    for (auto _ : state) {
        state.PauseTiming();
        OpenPackage open;
        open.StartNew();
        open.SetFolder(Scene().FreshFolder(QStringLiteral("import")));
        TQvImport engine(open, kImportToRoot,
                         [](const QString&) { return LogOnAnswer{kOpenedWithoutAsking}; });
        engine.SetSourceFolder(exported);
        state.ResumeTiming();
        if (!engine.Next()) std::abort();
        MarkAll(engine.SelectionTree(), kChecked);
        for (int step = 0; step < 3; ++step)
            if (!engine.Next()) std::abort();
    }
}
BENCHMARK(BM_ImportPackageWithFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CpOfTheExportedFiles(benchmark::State& state) {
    const QString exported = Scene().FreshFolder(QStringLiteral("exported-cp"));
    ExportTop(exported);
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = Scene().FreshFolder(QStringLiteral("cp-import"));
        state.ResumeTiming();
        Shell(QStringLiteral("cp -r '%1/Files' '%2/'").arg(exported, target));
    }
}
BENCHMARK(BM_CpOfTheExportedFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tavlo::bench
