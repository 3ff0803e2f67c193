#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "support/PackageFixture.h"
#include "support/QtPrinters.h"

namespace tavlo::test {

// The outcome of one run of tavlo-cli.
struct CliRun {
    int exitCode = -1;  // -1 when it crashed or did not finish
    QString out;
    QString err;
};

// Runs the real tavlo-cli with the arguments, feeding input to its standard input (a
// pipe, never a terminal, so its questions take the scripted answers).
CliRun RunCli(const QStringList& arguments, const QByteArray& input = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
// The same for another program (one that runs tavlo-cli in turn).
CliRun RunProgram(
    const QString& program, const QStringList& arguments, const QByteArray& input = {},
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Runs "show FOLDER --json" with the extra arguments and parses the one JSON object it
// prints; a failed run or unparsable output fails the test and gives an empty object.
QJsonObject ShowJson(const QString& folder, const QStringList& extra = {},
                     const QByteArray& input = {});
// The names of the shown nodes in the order printed.
QStringList NodeNames(const QJsonObject& shown);

// Every file under a folder, hidden ones too, with a hash of its content, one per line:
// two equal states mean nothing was written.
QString FolderState(const QString& folder);

// A small healthy package: the outline
//   Work / Notes "ä" (two links) / Deep / Site (an address) / Bookmark / Recycle Bin
// with its rows, backups of both files, operateinfo naming the folder itself, and the
// local file Notes links to in the package's Files folder.
class SamplePackage : public PackageFixture {
  public:
    SamplePackage();
    QString LinkedFile() const { return Folder() + "/Files/file.txt"; }
    // The description of Notes' first link: characters JSON must escape.
    static QString TrickyDescription();
    // Copies Data.mdb and TData.fam to their "~" backups.
    void WriteBackups();
    // The rows of Data.mdb as "node|index|kind|path|description" in key order.
    QStringList Rows(const QString& name = "Data.mdb") const;
    // Leaves a save that reached its commit marker but renamed nothing yet: the staged
    // outline "Staged", Bookmark, Recycle Bin with their rows.
    void StageCommittedSave();
};

}  // namespace tavlo::test
