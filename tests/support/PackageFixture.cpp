/*
 * Lays out a package's data folder below a temporary directory and reads it back. The constructor
 * creates the folder, so the writers can count on it. WriteRows goes through WriteTable, and the
 * outline and operateinfo writers end in WriteBytes; Snapshot reads the result back as comparable
 * text.
 */
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "storage/StorageTestSupport.h"

namespace tavlo::test {

// dir_ is declared before folder_, so its path exists when folder_ is built from it.
PackageFixture::PackageFixture() : folder_(dir_.path() + "/pkg") {
    QDir().mkpath(DataFolder());
}

void PackageFixture::WriteBytes(const QString& name, const QByteArray& bytes) {
    // The qualifier is needed because the member hides the free function of the same name.
    test::WriteBytes(File(name), bytes);
}

QByteArray PackageFixture::ReadBytes(const QString& name) const {
    QFile file(File(name));
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void PackageFixture::WriteOutline(const QStringList& lines, const QString& name) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    WriteBytes(name, bytes);
}

void PackageFixture::WriteTable(const QString& createStatement,
                                const std::vector<QVariantList>& rows, const QString& name) {
    MakeTable(File(name), createStatement, rows);
}

void PackageFixture::WriteRows(const std::vector<Row>& rows, const QString& name) {
    std::vector<QVariantList> values;
    for (const Row& r : rows) values.push_back({r.node, r.index, r.kind, r.path, r.description});
    WriteTable(kCreateDataTable, values, name);
}

void PackageFixture::WriteOperateInfo(const QString& savedFolder) {
    WriteBytes("operateinfo", "DataFolderPath\r\nY" + savedFolder.toUtf8() + "\r\n");
}

QString PackageFixture::Snapshot() const {
    QStringList parts;
    const QDir dir(DataFolder());
    // Sorting by name makes equal folders give equal text; subfolders are left out.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        parts << name + "=" +
                     QCryptographicHash::hash(ReadBytes(name), QCryptographicHash::Sha1).toHex();
    return parts.join("\n");
}

}  // namespace tavlo::test
