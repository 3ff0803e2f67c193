/*
 * Runs command-line programs as child processes for the tests and builds the sample package they
 * work on. RunCli and ShowJson both end up in RunProgram, which turns a run into an exit code and
 * two decoded texts. FolderState reduces a folder to one comparable string, so a test takes it
 * before and after a run. SamplePackage writes its files on construction, and StageCommittedSave
 * then adds a pending save beside them.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "storage/StorageTestSupport.h"

namespace tavlo::test {

CliRun RunCli(const QStringList& arguments, const QByteArray& input,
              const QProcessEnvironment& environment) {
    return RunProgram(QStringLiteral(TAVLO_CLI_PATH), arguments, input, environment);
}

CliRun RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                  const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A default CliRun carries exitCode -1, so a program that never started looks the same to a
    // test as one that crashed or timed out.
    if (!process.waitForStarted()) return {};
    process.write(input);
    // Closing the channel gives the child end of file once the input is written; a command reading
    // to the end would otherwise wait until the timeout.
    process.closeWriteChannel();
    // Encrypted packages take a deliberately slow key derivation per open.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    CliRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QJsonObject ShowJson(const QString& folder, const QStringList& extra, const QByteArray& input) {
    const CliRun run = RunCli(QStringList{"show", folder, "--json"} + extra, input);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    // Text before or after the JSON value is a parse error too, so a stray message on standard
    // output fails the test.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

QStringList NodeNames(const QJsonObject& shown) {
    QStringList names;
    for (const QJsonValue& node : shown["nodes"].toArray()) names << node["name"].toString();
    return names;
}

QString FolderState(const QString& folder) {
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            // A folder counts by name alone, with a slash, so even an empty one that appears or
            // vanishes changes the state.
            lines << name + "/";
            continue;
        }
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
        lines << name + " " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    }
    // QDirIterator promises no order, so equal folders compare equal only after sorting.
    lines.sort();
    return lines.join(u'\n');
}

QString SamplePackage::TrickyDescription() {
    return QString::fromUtf8("tab\there \"quoted\" back\\slash\nnew line \x01 Grüße");
}

SamplePackage::SamplePackage() {
    WriteOutline({"Work", "\tNotes \"ä\"", "\t\tDeep", "\tSite", "Bookmark", "Recycle Bin"});
    // The first number of a row is the outline position counted from 0: 1 is Notes, 3 is Site, 5
    // is Recycle Bin. The second numbers the links within one node.
    WriteRows({{1, 0, "Local OR LAN", LinkedFile(), TrickyDescription()},
               {1, 1, "Hyperlink", "{Hyperlink} Work\\Site", ""},
               {3, 0, "Local OR LAN", "https://example.org/", "web"},
               {4, 0, "Book Mark", "", ""},
               {5, 0, "Recycle Station", "", ""}});
    WriteOperateInfo(Folder());
    WriteBackups();
    QDir().mkpath(Folder() + "/Files");
    QFile file(LinkedFile());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
}

void SamplePackage::WriteBackups() {
    for (const char* name : {"Data.mdb", "TData.fam"}) {
        // QFile::copy refuses to overwrite, so an older backup has to go first.
        QFile::remove(File(QStringLiteral("~") + name));
        EXPECT_TRUE(QFile::copy(File(name), File(QStringLiteral("~") + name)));
    }
}

QStringList SamplePackage::Rows(const QString& name) const {
    return ReadDataRows(File(name));
}

void SamplePackage::StageCommittedSave() {
    WriteOutline({"Staged", "Bookmark", "Recycle Bin"}, "TData.fam.tavlo-new");
    WriteRows({{0, 0, "MAIL", "mailto:staged@example.org", ""},
               {1, 0, "Book Mark", "", ""},
               {2, 0, "Recycle Station", "", ""}},
              "Data.mdb.tavlo-new");
    // Both names marked + have a .tavlo-new file staged above; operateinfo, marked -, has none.
    WriteBytes("save-commit.tavlo", "+Data.mdb\n+TData.fam\n-operateinfo\n");
}

}  // namespace tavlo::test
