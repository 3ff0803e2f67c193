// Reading and writing table Data at package scale: 1.5 million rows.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "storage/DataTableReader.h"
#include "storage/DatabaseBuilder.h"

namespace tavlo {
namespace {

// Generates one fixed set of rows, writes it once to a database in a temporary folder, and times
// reading it back and building it anew. The first benchmark to ask for the fixture pays for its
// creation before its timed loop starts, and the later ones share it. Both read benchmarks run the
// same loop and differ only in how the reader is started.
constexpr int kRows = 1500000;

// Rows as a save writes them: in key order, a few kinds, mostly file paths, rare
// descriptions.
struct BenchRow {
    qint64 NodeAbsoluteIndex = 0;
    qint64 FileIndex = 0;
    QString FileDepositary;
    QString FPlaceName;
    QString FileDescription;
};

std::vector<BenchRow> MakeRows() {
    const QString kinds[] = {QStringLiteral("Local OR LAN"), QStringLiteral("Hyperlink")};
    // The fixed seed gives every run the same rows, so timings can be compared.
    QRandomGenerator random(1);
    std::vector<BenchRow> rows(kRows);
    qint64 node = 0;
    for (int i = 0; i < kRows; ++i) {
        BenchRow& row = rows[size_t(i)];
        // The test of i comes first because a repeated node reads the row before it.
        const bool sameNode = i > 0 && random.bounded(3) == 0;
        // A new node steps the key by 1 or 2, leaving gaps; a repeated one counts FileIndex up.
        // After (5, 0) comes (5, 1), or else (6, 0) or (7, 0), so key pairs rise strictly without
        // duplicates.
        node += sameNode ? 0 : 1 + random.bounded(2);
        row.NodeAbsoluteIndex = node;
        row.FileIndex = sameNode ? rows[size_t(i) - 1].FileIndex + 1 : 0;
        row.FileDepositary = kinds[random.bounded(8) == 0 ? 1 : 0];
        row.FPlaceName = QStringLiteral("/home/user/projects/archive/notes %1/file %2.txt")
                             .arg(random.bounded(1000))
                             .arg(i);
        if (random.bounded(20) == 0) row.FileDescription = QStringLiteral("a description");
    }
    return rows;
}

// Stops at the first step that fails; Finish runs only once every row was added.
bool Build(const QString& path, const std::vector<BenchRow>& rows) {
    TQvDatabaseBuilder builder;
    if (!builder.Begin(path, QString())) return false;
    for (const BenchRow& row : rows)
        if (!builder.Add(row.NodeAbsoluteIndex, row.FileIndex, row.FileDepositary, row.FPlaceName,
                         row.FileDescription))
            return false;
    return builder.Finish();
}

struct DatabaseFixture {
    DatabaseFixture() : rows(MakeRows()), path(dir.filePath(QStringLiteral("Data.mdb"))) {
        Build(path, rows);
    }
    // Declared before path, whose initializer uses it; the folder is deleted with the fixture.
    QTemporaryDir dir;
    std::vector<BenchRow> rows;
    QString path;
};

DatabaseFixture& Fixture() {
    static DatabaseFixture fixture;
    return fixture;
}

void ReadRows(benchmark::State& state, bool sorted) {
    const QString& path = Fixture().path;
    for (auto _ : state) {
        // A new connection each time makes opening part of the measured time.
        auto connection = std::make_shared<TQvConnection>();
        if (!connection->Open(path, QString())) state.SkipWithError("cannot open");
        TQvDataTableReader reader(connection);
        if (!(sorted ? reader.RestartSorted() : reader.Open())) state.SkipWithError("cannot read");
        DataRow row;
        int count = 0;
        while (reader.Next(row)) ++count;
        if (count != kRows || reader.NeedsSorting()) state.SkipWithError("rows missing");
    }
}

void BM_ReadDataInStoredOrder(benchmark::State& state) {
    ReadRows(state, false);
}
BENCHMARK(BM_ReadDataInStoredOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadDataWithOrderBy(benchmark::State& state) {
    ReadRows(state, true);
}
BENCHMARK(BM_ReadDataWithOrderBy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildData(benchmark::State& state) {
    const DatabaseFixture& fixture = Fixture();
    // A name of its own keeps the file the read benchmarks use untouched.
    const QString target = fixture.dir.filePath(QStringLiteral("Built.mdb"));
    for (auto _ : state)
        if (!Build(target, fixture.rows)) state.SkipWithError("build failed");
}
BENCHMARK(BM_BuildData)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tavlo
