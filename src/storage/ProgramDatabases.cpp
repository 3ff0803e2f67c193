/*
 * Finds the template and scratch databases, creating one from its schema when its file does not
 * exist. An installed template in the program folder wins over one in the writable folder, while
 * the scratch database comes from the writable folder alone. A new database is built in memory and
 * written out as one image, and empty text reports that creation failed.
 */
#include "storage/ProgramDatabases.h"

#include <QDir>
#include <QFileInfo>

#include "common/AtomicFile.h"
#include "common/ProgramFolder.h"
#include "storage/PackagePath.h"
#include "storage/SqliteSupport.h"
#include "storage/Statements.h"

namespace tavlo {

namespace {

bool WriteNewDatabase(const QString& path, const char* schema) {
    sqlite3* db = nullptr;
    if (OpenMemoryDatabase(nullptr, 0, &db) != SQLITE_OK) return false;
    bool written = false;
    sqlite3_int64 size = 0;
    if (ExecuteSimple(db, schema)) {
        // With NOCOPY the image stays SQLite's own memory, valid only while the connection is
        // open: write it before closing, and never free it here.
        const auto* image = sqlite3_serialize(db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
        written =
            image && WriteFileAtomically(
                         path, QByteArray(reinterpret_cast<const char*>(image), qsizetype(size)));
    }
    sqlite3_close(db);
    return written;
}

QString EnsureDatabase(const QString& programFolder, const QString& name, const char* schema) {
    const QString path = PackageFile(programFolder, name);
    // An existing file is returned as it is, without checking its content or schema.
    if (QFileInfo::exists(path)) return path;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return {};
    return WriteNewDatabase(path, schema) ? path : QString();
}

}  // namespace

QString EnsureTemplateDatabase(const QString& programFolder) {
    return EnsureDatabase(programFolder, QLatin1String(kTemplateDatabaseName), kCreatePackageTable);
}

QString EnsureScratchDatabase(const QString& programFolder) {
    return EnsureDatabase(programFolder, QLatin1String(kScratchDatabaseName), kCreateScratchTables);
}

QString TemplateDatabase() {
    const QString installed = PackageFile(ProgramFolder(), QLatin1String(kTemplateDatabaseName));
    return QFileInfo::exists(installed) ? installed
                                        : EnsureTemplateDatabase(WritableProgramFolder());
}

QString ScratchDatabase() {
    return EnsureScratchDatabase(WritableProgramFolder());
}

}  // namespace tavlo
