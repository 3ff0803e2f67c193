#include "storage/Databasecompact.h"

#include <QFile>
#include <QFileInfo>

#include "common/AtomicFile.h"
#include "common/ProgramFolder.h"
#include "storage/Connection.h"
#include "storage/PackageLock.h"
#include "storage/PackagePath.h"
#include "storage/PasswordText.h"
#include "storage/ProgramDatabases.h"
#include "storage/Query.h"

namespace tavlo {

namespace {

// VACUUM INTO writes a compacted copy; the path is bound, never put into the text.
bool VacuumInto(const std::shared_ptr<TQvConnection>& connection, const QString& copy) {
    TQvQuery query;
    query.SetConnection(connection);
    if (!query.Prepare(QStringLiteral("VACUUM INTO ?1"))) return false;
    query.BindText(1, copy);
    return query.Execute();
}

// A database without free pages is as small as a compaction would make it: a save writes
// each one whole into a new file, so compacting it again only rewrites the same pages.
bool HasFreePages(const std::shared_ptr<TQvConnection>& connection) {
    TQvQuery query;
    query.SetConnection(connection);
    return !query.Prepare(QStringLiteral("PRAGMA freelist_count")) || !query.Step() ||
           query.Integer(0) > 0;
}

}  // namespace

TCompactDatabase::TCompactDatabase(StorageOptions options)
    : options_(std::move(options)), tempPrefix_(QStringLiteral("~TEMPCOMPACT")) {}

bool TCompactDatabase::CompactFile(const QString& file, const QString& password) const {
    const QFileInfo info(file);
    const QString copy = info.absolutePath() + u'/' + tempPrefix_ + info.fileName();
    if (QFileInfo::exists(copy) && !QFile::remove(copy)) return false;
    auto connection = std::make_shared<TQvConnection>(options_);
    if (!connection->Open(file, password, true)) return false;
    if (!HasFreePages(connection)) return true;
    if (connection->IsEncrypted()) {
        // The image never leaves memory unencrypted: compact it there and write it back.
        TQvQuery vacuum;
        vacuum.SetConnection(connection);
        return vacuum.Prepare(QStringLiteral("VACUUM")) && vacuum.Execute();
    }
    const bool compacted = VacuumInto(connection, copy);
    connection->Close();
    if (compacted && ReplaceFileAtomically(copy, file, options_.faults)) return true;
    QFile::remove(copy);
    return false;
}

TTavloCompactDatabase::TTavloCompactDatabase(const QString& packageFolder, const QString& password,
                                             WrittenDatabases written, StorageOptions options)
    : TCompactDatabase(std::move(options)),
      packageFolder_(packageFolder),
      password_(PrivateCopy(password)),
      written_(written) {}

TTavloCompactDatabase::~TTavloCompactDatabase() {
    WipePassword(password_);
}

void TTavloCompactDatabase::Run() const {
    if (written_.scratch) {
        const QString scratch =
            PackageFile(WritableProgramFolder(), QLatin1String(kScratchDatabaseName));
        if (QFileInfo::exists(scratch)) CompactFile(scratch, QString());
    }
    if (!written_.package) return;
    // Another program writing the package now would lose its save to the compacted copy;
    // compaction can wait for another run.
    const PackageLock lock(PackageDataFolder(packageFolder_));
    if (!lock.IsLocked()) return;
    for (const QString& name : {QStringLiteral("Data.mdb"), QStringLiteral("~Data.mdb")}) {
        const QString database = PackageFile(packageFolder_, name);
        if (QFileInfo::exists(database)) CompactFile(database, password_);
    }
}

}  // namespace tavlo
