#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The first link path of the node at the path, as show --json prints it.
QString FirstLinkPath(const QJsonObject& shown, const QString& nodePath) {
    for (const QJsonValue& node : shown["nodes"].toArray())
        if (node["path"].toString() == nodePath)
            return node["links"].toArray().first()["path"].toString();
    return QStringLiteral("(no node %1)").arg(nodePath);
}

QString CopyUnder(const QString& folder, const QString& path) {
    return QDir::cleanPath(folder + "/Files/" + path);
}

const QString kNotes = QStringLiteral("Work\\Notes \"ä\"");

// Export writes the chosen subtree with copies; import brings it into another package
// with copies in that package's folder; both packages load with the links on the copies.
TEST(CliExchange, ExportThenImportCarriesNodesAndExactCopies) {
    SamplePackage package;
    QTemporaryDir target, other;

    const CliRun exported = RunCli({"export", package.Folder(), kNotes, "--to", target.path()});

    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const QJsonObject shownExport = ShowJson(target.path());
    EXPECT_EQ(NodeNames(shownExport),
              QStringList({"Work", "Notes \"ä\"", "Deep", "Bookmark", "Recycle Bin"}));
    const QString copy = CopyUnder(target.path(), package.LinkedFile());
    EXPECT_EQ(FirstLinkPath(shownExport, kNotes), copy);
    EXPECT_EQ(ReadAll(copy), ReadAll(package.LinkedFile()));

    ASSERT_EQ(RunCli({"new", other.path()}).exitCode, 0);
    ASSERT_EQ(RunCli({"add", other.path(), "", "Mine"}).exitCode, 0);
    const CliRun imported =
        RunCli({"import", other.path(), "--from", target.path(), "--into", "Mine"});

    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const QJsonObject shownImport = ShowJson(other.path());
    EXPECT_EQ(NodeNames(shownImport),
              QStringList({"Mine", "Work", "Notes \"ä\"", "Deep", "Bookmark", "Recycle Bin"}));
    EXPECT_EQ(FirstLinkPath(shownImport, "Mine\\" + kNotes), other.path() + "/file.txt");
    EXPECT_EQ(ReadAll(other.path() + "/file.txt"), ReadAll(package.LinkedFile()));
}

TEST(CliExchange, NoFilesExportsLinksAsTheyAre) {
    SamplePackage package;
    QTemporaryDir target;
    const CliRun run =
        RunCli({"export", package.Folder(), "Work", "--to", target.path(), "--no-files"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target.path() + "/Files"));
    EXPECT_EQ(FirstLinkPath(ShowJson(target.path()), kNotes), package.LinkedFile());
}

// A file that cannot be copied is reported and skipped, the rest is written, and the
// exit status says not everything was done.
TEST(CliExchange, ACopyThatFailsIsReportedAndSkipped) {
    SamplePackage package;
    QTemporaryDir target;
    ASSERT_TRUE(QDir().mkpath(CopyUnder(target.path(), package.LinkedFile())));

    const CliRun run = RunCli({"export", package.Folder(), "Work", "--to", target.path()});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Copying files:" + package.LinkedFile() + " error!"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Left out:")) << run.err.toStdString();
    EXPECT_EQ(FirstLinkPath(ShowJson(target.path()), kNotes), package.LinkedFile());
}

TEST(CliExchange, BadUsageExitsWithTwo) {
    SamplePackage package;
    const QList<QStringList> lines{
        {"export", package.Folder(), "Work"},
        {"export", package.Folder(), "--to", package.Folder()},
        {"import", package.Folder()},
        {"import", package.Folder(), "--from", package.Folder(), "--mode", "3"},
    };
    const QString before = FolderState(package.Folder());
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(' ').toStdString());
        EXPECT_EQ(RunCli(line).exitCode, 2);
    }
    EXPECT_EQ(FolderState(package.Folder()), before);
}

// Each run derives keys with the production limits, so one test takes the whole way:
// the export keeps the password, and the import reads the other package's password from
// standard input.
TEST(CliExchange, PasswordsAreKeptOnExportAndAskedOnImport) {
    SamplePackage package;
    ASSERT_EQ(RunCli({"passwd", package.Folder()}, "\nsecret42\nsecret42\n").exitCode, 0);
    QTemporaryDir target, other;
    const CliRun exported =
        RunCli({"export", package.Folder(), "Work", "--to", target.path(), "--password-stdin"},
               "secret42\n");
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(RunCli({"stat", target.path()}).exitCode, 1);
    EXPECT_EQ(NodeNames(ShowJson(target.path(), {"--password-stdin"}, "secret42\n")).first(),
              "Work");

    ASSERT_EQ(RunCli({"new", other.path()}).exitCode, 0);
    const QString before = FolderState(other.path());
    EXPECT_EQ(RunCli({"import", other.path(), "--from", target.path()}, "wrong\n").exitCode, 1);
    EXPECT_EQ(FolderState(other.path()), before);
    const CliRun imported = RunCli({"import", other.path(), "--from", target.path()}, "secret42\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(NodeNames(ShowJson(other.path())).first(), "Work");
}

}  // namespace
}  // namespace tavlo
