/*
 * Runs DesktopLauncher with small shell scripts as the opener program and checks the reasons it
 * reports. A launch returns true once the program has started, and a failure of that program
 * arrives later through the callback, so AllEnded must come between Launch and any look at
 * reasons_. If the program cannot be started, the fallback opener is asked at once and its answer
 * is returned.
 */
#include "shell/DesktopLauncher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ShellTestSupport.h"

namespace tavlo::test {
namespace {

// Opener programs that behave as told, and the reasons the launcher reports.
class DesktopLauncherTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A shell script named name that runs body with the address as $1.
    QString Program(const QString& name, const QByteArray& body) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        // Closed before it is run, so that the script is flushed and the system does not refuse to
        // execute a file still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    bool Launch(const QString& program, const QUrl& url) {
        // The launcher is a temporary that is gone when this returns, while the callback may run
        // later and uses this fixture. A test must therefore wait for the program before it ends.
        return DesktopLauncher(program, fallback_.Get())(
            url, [this](const QString& reason) { reasons_ << reason; });
    }
    // Until every opener program started has ended and been let go.
    static bool AllEnded() {
        // Running programs hang as QProcess children on the application object, so an empty list
        // means that all of them are finished and deleted.
        return RunEventsUntil(
            [] { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); });
    }

    QTemporaryDir dir_;
    RecordingOpener fallback_;
    QStringList reasons_;
};

TEST_F(DesktopLauncherTest, WhatTheOpenerComplainsOfIsTheReason) {
    // The reason is what the script wrote to its error output, without the newline that echo adds.
    // Status 3 does not appear in it.
    const QString program =
        Program("opener", "echo \"opener: no method available for opening '$1'\" >&2; exit 3");
    EXPECT_TRUE(Launch(program, QUrl("mailto:someone@example.org")));
    ASSERT_TRUE(AllEnded());
    EXPECT_EQ(reasons_,
              QStringList{"opener: no method available for opening 'mailto:someone@example.org'"});
    EXPECT_TRUE(fallback_.opened.empty());
}

TEST_F(DesktopLauncherTest, ASilentFailureGivesTheStatus) {
    // Nothing is written to the error output, so the reason is made from the program's path and
    // its exit status.
    const QString program = Program("opener", "exit 4");
    EXPECT_TRUE(Launch(program, QUrl("https://example.org/")));
    ASSERT_TRUE(AllEnded());
    EXPECT_EQ(reasons_, QStringList{program + " ended with status 4."});
}

TEST_F(DesktopLauncherTest, ASuccessTellsNothingAndLocalFilesGoByTheirPath) {
    const QString record = dir_.filePath("opened");
    // Writes the argument just as it came, with no newline added, so the record can be compared
    // exactly.
    const QString program = Program("opener", "printf '%s' \"$1\" > '" + record.toUtf8() + "'");
    // The space and the # would be %20 and %23 in an encoded URL, so this path shows that the
    // opener gets a plain file name.
    EXPECT_TRUE(Launch(program, QUrl::fromLocalFile("/home/ann/My Docs/#1.txt")));
    ASSERT_TRUE(AllEnded());
    EXPECT_TRUE(reasons_.isEmpty());
    QFile opened(record);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), "/home/ann/My Docs/#1.txt");
}

TEST_F(DesktopLauncherTest, WithoutTheOpenerProgramTheFallbackAnswers) {
    const QUrl url("https://example.org/");
    EXPECT_TRUE(Launch(dir_.filePath("no-such-opener"), url));
    fallback_.succeeds = false;
    EXPECT_FALSE(Launch(dir_.filePath("no-such-opener"), url));
    // Both calls reached the fallback, but only the one that failed added a reason.
    EXPECT_EQ(fallback_.opened, std::vector<QUrl>({url, url}));
    EXPECT_EQ(reasons_, QStringList{"No program is set up to open it."});
}

}  // namespace
}  // namespace tavlo::test
