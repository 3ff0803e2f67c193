#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include "ShellTestSupport.h"

namespace tavlo {
namespace {

using test::RunEventsUntil;

// Starts the real program twice. It runs from a program folder of its own that holds a
// small package, so it starts without a question, and its lock and socket go to a
// runtime folder of its own, so that nothing else running meets it.
class TwoStartsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && home_.isValid() && runtime_.isValid());
        executable_ = program_.filePath(QStringLiteral("tavlo"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVLO_GUI_PATH), executable_));
        {
            const test::ScopedProgramFolder programFolder(program_.path());
            ASSERT_TRUE(test::WritePackage(program_.path(), {"Films", "Songs"}));
        }
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("HOME"), home_.path());
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    }

    void TearDown() override {
        if (first_.state() != QProcess::NotRunning) {
            first_.kill();
            first_.waitForFinished(5000);
        }
    }

    void Start(QProcess& process) {
        process.setProcessEnvironment(environment_);
        process.setWorkingDirectory(home_.path());
        process.start(executable_, {});
        ASSERT_TRUE(process.waitForStarted(5000)) << process.errorString().toStdString();
    }

    // Where the running instance listens once it holds the lock; empty before.
    QString FirstsSocket() {
        const QStringList sockets =
            QDir(runtime_.path())
                .entryList({QStringLiteral("TavloOnlyone*")}, QDir::System | QDir::Files);
        return sockets.isEmpty() ? QString() : runtime_.filePath(sockets.front());
    }
    bool FirstListens() { return !FirstsSocket().isEmpty(); }

    // The first instance reads a message no request has, and closes the connection: by
    // then it has handled the requests sent before. A connection that opens afterwards
    // shows that it lives on, as one that died would refuse it.
    bool FirstHandledTheRequestsAndRunsOn() {
        QLocalSocket probe;
        probe.connectToServer(FirstsSocket());
        if (!probe.waitForConnected(10000)) return false;
        probe.write("probe\n");
        if (!probe.waitForBytesWritten(10000)) return false;
        if (probe.state() != QLocalSocket::UnconnectedState && !probe.waitForDisconnected(10000))
            return false;
        QLocalSocket next;
        next.connectToServer(FirstsSocket());
        return next.waitForConnected(10000);
    }

    QTemporaryDir program_;
    QTemporaryDir home_;
    QTemporaryDir runtime_;
    QString executable_;
    QProcessEnvironment environment_;
    QProcess first_;
};

TEST_F(TwoStartsTest, TheSecondStartEndsAtOnceAndTheFirstRunsOn) {
    Start(first_);
    ASSERT_TRUE(RunEventsUntil([&] { return FirstListens(); }, 20000))
        << first_.readAllStandardError().toStdString();

    for (int start = 2; start <= 3; ++start) {
        QProcess later;
        Start(later);
        ASSERT_TRUE(later.waitForFinished(10000)) << "start " << start;
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit) << "start " << start;
        EXPECT_EQ(later.exitCode(), 0) << "start " << start;
    }

    // The first one has taken the requests to show its window and is still there.
    EXPECT_TRUE(FirstHandledTheRequestsAndRunsOn());
    EXPECT_EQ(first_.state(), QProcess::Running);
}

}  // namespace
}  // namespace tavlo
