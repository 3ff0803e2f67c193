/*
 * Checks that one program folder has one running instance, and that a later start fails its Claim
 * and makes the running one emit ShowRequested. Instances live in this one process and share a
 * temporary runtime folder, which holds their lock files. A later start's request reaches the
 * first instance only when the event loop runs, so tests wait on a spy or run events before they
 * count. Further tests leave a stale lock or socket behind, or write raw messages to the socket.
 */
#include "shell/Winsyssingleinstance.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <memory>

#include "ShellTestSupport.h"

namespace tavlo {
namespace {

using test::RunEventsUntil;

class SingleInstanceTest : public ::testing::Test {
  protected:
    // Instances made with the same program folder compete for one claim; the shared runtime folder
    // is what lets them meet.
    std::unique_ptr<TWinSysSingleInstance> Make(const QString& programFolder) {
        return std::make_unique<TWinSysSingleInstance>(programFolder, runtime_.path());
    }
    std::unique_ptr<TWinSysSingleInstance> Make() { return Make(program_.path()); }

    // The first instance: claimed, with a spy on its requests to show.
    void StartFirst() {
        first_ = Make();
        ASSERT_TRUE(first_->Claim());
        shown_ = std::make_unique<QSignalSpy>(first_.get(), &TWinSysSingleInstance::ShowRequested);
    }

    // Members are destroyed from the bottom up: the spy, then the instance, then the folders. The
    // instance thus still has its runtime folder when it gives up its lock.
    QTemporaryDir runtime_;
    QTemporaryDir program_;
    std::unique_ptr<TWinSysSingleInstance> first_;
    std::unique_ptr<QSignalSpy> shown_;
};

TEST_F(SingleInstanceTest, SecondStartEndsAndAsksTheRunningOneToShow) {
    StartFirst();
    // The second instance is a temporary and is gone at the end of this statement, so its request
    // has to outlive it to be seen by the wait below.
    EXPECT_FALSE(Make()->Claim());
    ASSERT_TRUE(shown_->wait(5000));
    EXPECT_EQ(shown_->count(), 1);
}

TEST_F(SingleInstanceTest, EveryLaterStartReachesTheSameRunningInstance) {
    StartFirst();
    for (int start = 1; start <= 3; ++start) {
        // Each later start ends and is destroyed, which must leave the first one's lock
        // and socket alone.
        EXPECT_FALSE(Make()->Claim()) << "start " << start;
        ASSERT_TRUE(RunEventsUntil([&] { return shown_->count() == start; })) << "start " << start;
    }
}

TEST_F(SingleInstanceTest, TheSameFolderSpelledAnotherWayIsTheSameInstall) {
    ASSERT_TRUE(QDir(program_.path()).mkdir("sub"));
    StartFirst();
    // Both spellings name one folder, so the claim must depend on the resolved path and not on the
    // text. The subfolder is made first so that the path really exists.
    EXPECT_FALSE(Make(program_.path() + "/sub/..")->Claim());
    EXPECT_TRUE(shown_->wait(5000));
}

TEST_F(SingleInstanceTest, InstallsInDifferentFoldersDoNotMeet) {
    QTemporaryDir otherProgram;
    StartFirst();
    auto other = Make(otherProgram.path());
    EXPECT_TRUE(other->Claim());
    EXPECT_NE(other->LockFilePath(), first_->LockFilePath());
    EXPECT_NE(other->ServerName(), first_->ServerName());
    // Gives a request sent by mistake the chance to arrive; without this the count below would be
    // zero in any case.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown_->count(), 0);
}

TEST_F(SingleInstanceTest, EndingTheRunningInstanceFreesTheClaim) {
    StartFirst();
    shown_.reset();
    // Destroying the instance is what releases the claim; there is no separate call for it.
    first_.reset();
    auto next = Make();
    EXPECT_TRUE(next->Claim());
    QSignalSpy shown(next.get(), &TWinSysSingleInstance::ShowRequested);
    EXPECT_FALSE(Make()->Claim());
    EXPECT_TRUE(shown.wait(5000));
}

TEST_F(SingleInstanceTest, LockLeftByACrashedInstanceIsTakenOver) {
    // A process that has ended stands for the instance that crashed holding the lock.
    QProcess crashed;
    crashed.start("true", {});
    ASSERT_TRUE(crashed.waitForStarted());
    // Read while the process object still counts as started, since QProcess reports 0 once the
    // process has finished. Waiting for the end below makes sure that the id belongs to no running
    // process when the lock is judged.
    const qint64 deadPid = crashed.processId();
    ASSERT_TRUE(crashed.waitForFinished());

    auto instance = Make();
    QFile stale(instance->LockFilePath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Process id, program name and host name, a line each. The host has to be this machine,
    // because a process id can be looked up only where it was given out.
    stale.write(QByteArray::number(deadPid) + "\ntavlo\n" + QSysInfo::machineHostName().toUtf8() +
                "\n");
    stale.close();

    EXPECT_TRUE(instance->Claim());
    QSignalSpy shown(instance.get(), &TWinSysSingleInstance::ShowRequested);
    EXPECT_FALSE(Make()->Claim());
    EXPECT_TRUE(shown.wait(5000));
}

TEST_F(SingleInstanceTest, ALongRunningInstanceKeepsItsLock) {
    StartFirst();
    // Lock files usually go stale after a while; a program that runs for days must not.
    QFile lock(first_->LockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    // Two days back makes the file look old although its owner is alive, so age alone must not
    // free the lock.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                 QFileDevice::FileModificationTime));
    lock.close();
    EXPECT_FALSE(Make()->Claim());
    EXPECT_TRUE(shown_->wait(5000));
}

#ifndef Q_OS_WIN
TEST_F(SingleInstanceTest, SocketLeftByACrashedInstanceIsReplaced) {
    auto instance = Make();
    // Here the server name is used as a file path. An ordinary file in that place blocks the name
    // as a left-over socket would.
    QFile leftOver(instance->ServerName());
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    EXPECT_TRUE(instance->Claim());
    QSignalSpy shown(instance.get(), &TWinSysSingleInstance::ShowRequested);
    EXPECT_FALSE(Make()->Claim());
    EXPECT_TRUE(shown.wait(5000));
}
#endif

// A raw message and the number of ShowRequested signals it must cause; the name becomes the end of
// the test's name.
struct MessageCase {
    const char* name;
    QByteArray message;
    int shows;
};

class SingleInstanceMessageTest : public SingleInstanceTest,
                                  public ::testing::WithParamInterface<MessageCase> {};

TEST_P(SingleInstanceMessageTest, OnlyTheShowMessageShowsTheWindow) {
    StartFirst();
    QLocalSocket client;
    client.connectToServer(first_->ServerName());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(GetParam().message);
    ASSERT_TRUE(client.waitForBytesWritten(5000));
    // The running instance hangs up once it has judged the message.
    ASSERT_TRUE(RunEventsUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    // One more pass, so that a signal still queued when the connection closed is counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown_->count(), GetParam().shows);
}

// "showing" begins like the real command and must still be refused, so the whole line has to
// match. The 500 bytes without a line end check that the instance hangs up instead of waiting for
// the rest.
INSTANTIATE_TEST_SUITE_P(Messages, SingleInstanceMessageTest,
                         ::testing::Values(MessageCase{"Show", "show\n", 1},
                                           MessageCase{"Other", "hide\n", 0},
                                           MessageCase{"ShowWithMore", "showing\n", 0},
                                           MessageCase{"LongLine", QByteArray(100, 'a') + "\n", 0},
                                           MessageCase{"EndlessGarbage", QByteArray(500, 'x'), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavlo
