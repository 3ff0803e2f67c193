#include <gtest/gtest.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

constexpr int kRoots = 300;
constexpr int kChildren = 400;  // 120,300 nodes: large enough for every second thread
// A user id nobody on the machine runs as, so that its one allowed process is ours.
const QString kLoneUser = QStringLiteral("54321");

// tavlo-cli run as a user who may not start a single thread more: prlimit gives the
// limit, setpriv takes the root's privileges away so that the limit holds.
class CliWithoutThreads : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can run tavlo-cli as another user";
        prlimit_ = QStandardPaths::findExecutable("prlimit");
        setpriv_ = QStandardPaths::findExecutable("setpriv");
        if (prlimit_.isEmpty() || setpriv_.isEmpty()) GTEST_SKIP() << "no prlimit or setpriv";
        // The other user must reach the program and the package.
        cli_ = tools_.path() + "/tavlo-cli";
        ASSERT_TRUE(QFile::copy(TAVLO_CLI_PATH, cli_));
        WriteLargePackage();
        for (const QString& path : {tools_.path(), QFileInfo(package_.Folder()).path()})
            OpenToAll(path);
        if (Limited({"/bin/sh", "-c", "( : ) && echo forked"}).out.contains("forked"))
            GTEST_SKIP() << "the process limit does not hold here";
    }

    void WriteLargePackage() {
        QStringList outline;
        std::vector<Row> rows;
        // Written in reverse order, so a sorted show has to sort every list.
        for (int r = kRoots; r-- > 0;) {
            outline << QStringLiteral("Root %1").arg(r);
            for (int c = kChildren; c-- > 0;) {
                if (c % 10 == 0)
                    rows.push_back({outline.size(), 0, "Local OR LAN",
                                    QStringLiteral("/data/old/%1/%2").arg(r).arg(c), ""});
                outline << QStringLiteral("\t%1 %2-%3").arg(c % 7 ? "item" : "hit").arg(r).arg(c);
            }
        }
        package_.WriteOutline(outline);
        package_.WriteRows(rows);
        package_.WriteOperateInfo(package_.Folder());
    }

    static void OpenToAll(const QString& folder) {
        QFile::setPermissions(folder, QFile::Permissions(0x7777));
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) QFile::setPermissions(it.next(), QFile::Permissions(0x7777));
    }

    CliRun Limited(const QStringList& command) {
        // The leak check at exit needs a thread of its own (sanitizer builds).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ASAN_OPTIONS",
                           environment.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
        return RunProgram(prlimit_,
                          QStringList{"--nproc=1", setpriv_, "--reuid=" + kLoneUser,
                                      "--regid=" + kLoneUser, "--clear-groups"} +
                              command,
                          {}, environment);
    }
    CliRun LimitedCli(const QStringList& arguments) {
        return Limited(QStringList{cli_} + arguments);
    }

    QTemporaryDir tools_;
    PackageFixture package_;
    QString prlimit_, setpriv_, cli_;
};

// Where no thread can be started the loader, the sort, the search and the save each do
// their work on the one thread there is, with the same results.
TEST_F(CliWithoutThreads, ReadsSortsSearchesAndSavesAlike) {
    const QString folder = package_.Folder();
    const QStringList commands[] = {
        {"stat", folder},
        {"show", folder, "--sorted"},
        {"find", folder, "HIT 1"},
        {"find", folder, "old/29", "--paths"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        const CliRun usual = RunCli(command);
        const CliRun limited = LimitedCli(command);
        ASSERT_EQ(usual.exitCode, 0) << usual.err.toStdString();
        EXPECT_EQ(limited.exitCode, 0) << limited.err.toStdString();
        EXPECT_EQ(limited.out, usual.out);
    }

    const CliRun replaced = LimitedCli({"replace", folder, "/old/", "/new/", "--yes"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_TRUE(replaced.out.endsWith("replaced 12000 link paths\n")) << replaced.out.toStdString();
    const CliRun found = RunCli({"find", folder, "/new/", "--paths"});
    EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
    EXPECT_EQ(found.out.count(u'\n'), 12000);
    EXPECT_EQ(RunCli({"find", folder, "/old/", "--paths"}).exitCode, 1);
}

}  // namespace
}  // namespace tavlo
