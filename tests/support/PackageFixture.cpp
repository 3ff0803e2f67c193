#include "support/PackageFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace tavlo::test {

PackageFixture::PackageFixture() : folder_(dir_.path() + "/pkg") {
    QDir().mkpath(DataFolder());
}

void PackageFixture::WriteBytes(const QString& name, const QByteArray& bytes) {
    QFile file(File(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray PackageFixture::ReadBytes(const QString& name) const {
    QFile file(File(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void PackageFixture::WriteOutline(const QStringList& lines, const QString& name) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    WriteBytes(name, bytes);
}

void PackageFixture::WriteTable(const QString& createStatement,
                                const std::vector<QVariantList>& rows, const QString& name) {
    QFile::remove(File(name));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(File(name)).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, createStatement.toUtf8().constData(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const QVariantList& row : rows) {
        QString sql = "INSERT INTO Data VALUES (" + QStringList(row.size(), "?").join(",") + ")";
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& v = row[i];
            if (v.isNull())
                sqlite3_bind_null(stmt, i + 1);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            else {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

void PackageFixture::WriteRows(const std::vector<Row>& rows, const QString& name) {
    std::vector<QVariantList> values;
    for (const Row& r : rows) values.push_back({r.node, r.index, r.kind, r.path, r.description});
    WriteTable(
        "CREATE TABLE Data (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, FileDepositary TEXT, "
        "FPlaceName TEXT, FileDescription TEXT)",
        values, name);
}

void PackageFixture::WriteOperateInfo(const QString& savedFolder) {
    WriteBytes("operateinfo", "DataFolderPath\r\nY" + savedFolder.toUtf8() + "\r\n");
}

QString PackageFixture::Snapshot() const {
    QStringList parts;
    const QDir dir(DataFolder());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        parts << name + "=" +
                     QCryptographicHash::hash(ReadBytes(name), QCryptographicHash::Sha1).toHex();
    return parts.join("\n");
}

}  // namespace tavlo::test
