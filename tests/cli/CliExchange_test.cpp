#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "exchange/ExchangeTestSupport.h"
#include "model/LinkRecord.h"
#include "packages/OpenPackage.h"
#include "support/TreeFixture.h"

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

// Runs tavlo-cli under the shell's limits ("-t 20": seconds on the processor; "-f 4":
// blocks a file may grow to, a write past them failing as on a full disk).
CliRun RunCliLimited(const QString& limits, const QStringList& arguments,
                     const QByteArray& input = {}) {
    return RunProgram("/bin/sh",
                      QStringList{"-c", "trap '' XFSZ; ulimit " + limits + " && exec \"$0\" \"$@\"",
                                  TAVLO_CLI_PATH} +
                          arguments,
                      input);
}

// A package made with tavlo-cli: one top-level node per link.
QString MakePackage(const QString& folder, const QList<std::pair<QString, QString>>& links) {
    EXPECT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(RunCli({"new", folder}).exitCode, 0);
    for (const auto& [name, path] : links)
        EXPECT_EQ(RunCli({"add", folder, "", name, "--link", path}).exitCode, 0)
            << name.toStdString();
    return folder;
}

const QByteArray kSecret = "SECRET-BYTES";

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

// Symbolic links at each place of a linked path, linked as a person would with add:
// export and import recreate a linked link as a link, copy nothing that lies behind one,
// and write nothing outside their target.
TEST(CliExchange, LinkedSymbolicLinksAreRecreatedAndNothingBehindThemIsCopied) {
    QTemporaryDir secret, src;
    ASSERT_TRUE(QDir().mkpath(src.path() + "/docs"));
    QFile passwd(secret.path() + "/passwd");
    ASSERT_TRUE(passwd.open(QIODevice::WriteOnly));
    passwd.write(kSecret);
    passwd.close();
    ASSERT_TRUE(QFile::link(secret.path(), src.path() + "/linkdir"));
    ASSERT_TRUE(QFile::link(secret.path() + "/passwd", src.path() + "/passwd"));
    ASSERT_TRUE(QFile::link(secret.path(), src.path() + "/docs/out"));
    const QString before = test::EntriesState(secret.path());
    struct Case {
        const char* name;
        QString linked;
        bool recreated;
    };
    const Case cases[] = {
        {"the linked file", src.path() + "/passwd", true},
        {"the linked folder", src.path() + "/linkdir", true},
        {"a parent folder", src.path() + "/linkdir/passwd", false},
        {"inside a linked folder", src.path() + "/docs/out/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        const QString from = MakePackage(work.path() + "/from",
                                         {{"Linked", c.linked}, {"Docs", src.path() + "/docs"}});
        const QString target = work.path() + "/target";
        ASSERT_TRUE(QDir().mkpath(target));
        const QString into = MakePackage(work.path() + "/into", {});

        const CliRun exported = RunCli({"export", from, "Linked", "Docs", "--to", target});
        const CliRun imported = RunCli({"import", into, "--from", from});

        EXPECT_EQ(exported.exitCode, c.recreated ? 0 : 1) << exported.err.toStdString();
        EXPECT_EQ(imported.exitCode, c.recreated ? 0 : 1) << imported.err.toStdString();
        EXPECT_EQ(test::RegularFilesHolding(work.path(), kSecret), QStringList());
        EXPECT_EQ(test::EntriesState(secret.path()), before);
        EXPECT_EQ(test::LinkTarget(CopyUnder(target, src.path() + "/docs/out")), secret.path());
        EXPECT_EQ(test::LinkTarget(into + "/docs/out"), secret.path());
        const QString exportedLink = FirstLinkPath(ShowJson(target), "Linked");
        const QString importedLink = FirstLinkPath(ShowJson(into), "Linked");
        if (c.recreated) {
            EXPECT_EQ(test::LinkTarget(exportedLink), test::LinkTarget(c.linked));
            EXPECT_EQ(exportedLink, CopyUnder(target, c.linked));
            EXPECT_EQ(test::LinkTarget(importedLink), test::LinkTarget(c.linked));
            EXPECT_EQ(importedLink, into + "/" + QFileInfo(c.linked).fileName());
        } else {
            EXPECT_EQ(exportedLink, c.linked);
            EXPECT_EQ(importedLink, c.linked);
            EXPECT_TRUE(
                exported.err.contains(c.linked + " (refused: it lies behind the symbolic link"))
                << exported.err.toStdString();
        }
    }
}

// A link at each place of the export's target: the target itself is the folder it leads
// to; a Tavlo or Files that is a link is refused and nothing is written where it leads.
TEST(CliExchange, ExportWritesOnlyIntoTheTargetsRealFolders) {
    SamplePackage package;
    struct Case {
        const char* name;
        const char* linkedPart;  // "" for the target itself
        int exitCode;
    };
    const Case cases[] = {{"the target", "", 0}, {"Files", "/Files", 1}, {"Tavlo", "/Tavlo", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        const QString elsewhere = work.path() + "/elsewhere";
        const QString target = work.path() + "/target";
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        if (*c.linkedPart) {
            ASSERT_TRUE(QDir().mkpath(target));
        }
        ASSERT_TRUE(QFile::link(elsewhere, target + c.linkedPart));

        const CliRun run = RunCli({"export", package.Folder(), "Work", "--to", target});

        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_EQ(NodeNames(ShowJson(elsewhere)).first(), "Work");
        } else {
            EXPECT_TRUE(QDir(elsewhere).isEmpty());
            EXPECT_TRUE(run.err.contains(target + c.linkedPart + " is a symbolic link"))
                << run.err.toStdString();
        }
    }
}

// The open package's own folder, typed with a separator at its end or doubled ones, is
// refused as the target and left as it was.
TEST(CliExchange, TheOpenPackagesFolderIsRefusedHoweverItIsTyped) {
    SamplePackage package;
    const QString before = FolderState(package.Folder());
    for (const QString& typed : {package.Folder() + "/", package.Folder() + "//",
                                 QString(package.Folder()).replace('/', "//")}) {
        SCOPED_TRACE(typed.toStdString());
        const CliRun run = RunCli({"export", package.Folder(), "Work", "--to", typed});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("Please select a folder other than the open package's own"))
            << run.err.toStdString();
    }
    EXPECT_EQ(FolderState(package.Folder()), before);
}

// The exported package's history file names its folder and holds no histories.
TEST(CliExchange, TheExportedHistoryFileHoldsOnlyTheFolderEntry) {
    SamplePackage package;
    QTemporaryDir target;
    ASSERT_EQ(RunCli({"export", package.Folder(), "Work", "--to", target.path()}).exitCode, 0);
    EXPECT_EQ(ReadAll(target.path() + "/Tavlo/operateinfo"),
              ("DataFolderPath\r\nY" + target.path() + "\r\n").toUtf8());
}

// A package whose link path holds a NUL: export and import skip that link with its reason
// and carry the rest. The runs may spend only so long on the processor, so a walk that
// never ends fails instead of hanging the test.
TEST(CliExchange, ALinkPathWithANulIsSkippedWithItsReason) {
    QTemporaryDir work;
    const QString docs = work.path() + "/src/docs";
    ASSERT_TRUE(QDir().mkpath(docs + "/sub"));
    QFile plain(work.path() + "/src/plain.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("plain");
    plain.close();
    OpenPackage hostile;
    hostile.StartNew();
    test::AddLink(hostile.Tree().Insert(nullptr, -1, "Nul"), LinkKind::LocalOrLan,
                  docs + QChar(0) + "/sub");
    test::AddLink(hostile.Tree().Insert(nullptr, -1, "Plain"), LinkKind::LocalOrLan,
                  plain.fileName());
    hostile.Tree().SortAll();
    Notices told;
    const QString from = work.path() + "/from";
    ASSERT_TRUE(QDir().mkpath(from));
    ASSERT_TRUE(hostile.Save(from, {}, told));
    ASSERT_TRUE(FirstLinkPath(ShowJson(from), "Nul").contains(QChar(0)));
    const QString target = work.path() + "/target";
    ASSERT_TRUE(QDir().mkpath(target));
    const QString into = MakePackage(work.path() + "/into", {});
    const QString reason =
        docs + "\\0/sub (skipped: it holds a NUL character, so it names no file)";

    const CliRun exported =
        RunCliLimited("-t 20", {"export", from, "Nul", "Plain", "--to", target});
    const CliRun imported = RunCliLimited("-t 20", {"import", into, "--from", from});

    for (const CliRun& run : {exported, imported}) {
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(reason)) << run.err.toStdString();
    }
    EXPECT_EQ(ReadAll(FirstLinkPath(ShowJson(target), "Plain")), "plain");
    EXPECT_EQ(ReadAll(FirstLinkPath(ShowJson(into), "Plain")), "plain");
}

// A link to the root among other links of an imported package: the root is refused, the
// others are copied.
TEST(CliExchange, ALinkToTheRootLetsTheOtherLinksBeCopied) {
    SamplePackage package;
    QTemporaryDir work;
    const QString from = MakePackage(
        work.path() + "/from", {{"Root", "/"}, {"Doubled", "//"}, {"Notes", package.LinkedFile()}});
    const QString into = MakePackage(work.path() + "/into", {});

    const CliRun run = RunCli({"import", into, "--from", from});

    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("// (refused: it is the root of the file system)"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("would lead out of")) << run.err.toStdString();
    const QString copy = FirstLinkPath(ShowJson(into), "Notes");
    EXPECT_EQ(copy, into + "/file.txt");
    EXPECT_TRUE(QFileInfo(copy).isFile());
}

// An import whose save fails on a full disk says so once, adds nothing, and takes back
// the copies it made, which no saved node would point at.
TEST(CliExchange, AnImportWhoseSaveFailsTakesItsCopiesBack) {
    SamplePackage package;
    QTemporaryDir work;
    const QString into = MakePackage(work.path() + "/into", {});
    QFile mine(into + "/mine.txt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    const QString before = FolderState(into);

    const CliRun run = RunCliLimited("-f 4", {"import", into, "--from", package.Folder()});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Data Save Erro!")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Importing data has completed!")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("The files copied for the import were removed"))
        << run.err.toStdString();
    EXPECT_EQ(FolderState(into), before);
    EXPECT_EQ(NodeNames(ShowJson(into)), QStringList({"Bookmark", "Recycle Bin"}));

    const CliRun again = RunCli({"import", into, "--from", package.Folder()});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("Importing data has completed!")) << again.err.toStdString();
    EXPECT_EQ(FirstLinkPath(ShowJson(into), kNotes), into + "/file.txt");
}

}  // namespace
}  // namespace tavlo
