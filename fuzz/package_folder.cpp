// A package folder whose files are chosen by the input: each may be missing, arbitrary
// bytes, a healthy file, a FIFO, a link to a device, a folder or a dangling link. The
// folder check and both loaders (the reader's and the writer's, which finishes an
// interrupted save first) must neither crash nor hang nor read a device without end. No
// person is installed, so every question is answered No.
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "model/NodeTree.h"
#include "storage/DatabaseBuilder.h"
#include "storage/LoadData.h"
#include "storage/PackagePath.h"

namespace {

const char* const kNames[] = {
    "Data.mdb",   "TData.fam",         "operateinfo",      "~Data.mdb",
    "~TData.fam", "save-commit.tavlo", "Data.mdb-journal", "TData.fam.tavlo-new-x"};

// What a healthy package holds under each name, built once.
QByteArray HealthyContent(const QString& folder, int file) {
    static QByteArray database = [&] {
        const QString path = folder + QStringLiteral("/healthy.mdb");
        tavlo::TQvDatabaseBuilder builder;
        if (builder.Begin(path, QString())) {
            builder.Add(0, 0, u"Local OR LAN", u"/docs/memo.txt", u"");
            builder.Add(1, 0, u"MAIL", u"mailto:me@example.org", u"");
            builder.Finish();
        }
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    switch (file) {
        case 0:
        case 3:
            return database;
        case 1:
        case 4:
        case 7:
            return "Work\r\n\tMemo\r\n";
        case 2:
            return "DataFolderPath\r\nY/nowhere\r\n";
        case 5:
            return "Data.mdb/Data.mdb.tavlo-new-x/~Data.mdb\nTData.fam/TData.fam.tavlo-new-x/\n";
        default:
            return {};
    }
}

void Make(const QString& path, int kind, const QByteArray& bytes, const QByteArray& healthy) {
    const QByteArray native = QFile::encodeName(path);
    switch (kind % 8) {
        case 1:
        case 2: {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.write(kind % 8 == 1 ? bytes : healthy);
            break;
        }
        case 3:
            ::mkfifo(native.constData(), 0600);
            break;
        case 4:
            ::symlink("/dev/zero", native.constData());
            break;
        case 5:
            ::symlink("/dev/null", native.constData());
            break;
        case 6:
            QDir().mkdir(path);
            break;
        case 7:
            ::symlink("/nonexistent/tavlo-fuzz", native.constData());
            break;
        default:
            break;  // missing
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir scratch;
    QTemporaryDir dir(scratch.path() + QStringLiteral("/package-XXXXXX"));
    const QString dataFolder = dir.path() + QStringLiteral("/Tavlo");
    QDir().mkpath(dataFolder);
    std::size_t at = 0;
    for (int file = 0; file < int(std::size(kNames)) && at + 2 <= size; ++file) {
        const int kind = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const QByteArray bytes(reinterpret_cast<const char*>(data + at + 2), qsizetype(length));
        at += 2 + length;
        Make(dataFolder + u'/' + QLatin1String(kNames[file]), kind, bytes,
             HealthyContent(scratch.path(), file));
    }
    if (!tavlo::CheckPackagePath(dir.path(), QString())) return 0;
    for (const bool writer : {false, true}) {
        tavlo::TNodeTree tree;
        tavlo::TQvLoadData::Options options;
        options.recoverInterruptedSave = writer;
        options.resumeBackup = [](const QString&) { return true; };
        tavlo::TQvLoadData(tree, dir.path(), QString(), options).LoadPackage();
    }
    return 0;
}
