#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <vector>

namespace tavlo::test {

// One row of table Data as a test writes it; a null QVariant stores Null.
struct Row {
    QVariant node, index, kind, path, description;
};

// A data package in a temporary folder, written byte for byte as a test wants it.
class PackageFixture {
  public:
    PackageFixture();
    const QString& Folder() const { return folder_; }
    QString DataFolder() const { return folder_ + "/Tavlo"; }
    QString File(const QString& name) const { return DataFolder() + "/" + name; }

    // Outline lines joined with CR LF (each line ends with one).
    void WriteOutline(const QStringList& lines, const QString& name = "TData.fam");
    void WriteRows(const std::vector<Row>& rows, const QString& name = "Data.mdb");
    // A table Data with any schema; rows are inserted as given.
    void WriteTable(const QString& createStatement, const std::vector<QVariantList>& rows,
                    const QString& name = "Data.mdb");
    void WriteOperateInfo(const QString& savedFolder);
    void WriteBytes(const QString& name, const QByteArray& bytes);
    QByteArray ReadBytes(const QString& name) const;
    // Every file of the data folder with its content, to compare states.
    QString Snapshot() const;

  private:
    QTemporaryDir dir_;
    QString folder_;
};

}  // namespace tavlo::test
