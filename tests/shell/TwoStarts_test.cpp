#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

    // The running instance listens once it holds the lock.
    bool FirstListens() {
        return !QDir(runtime_.path())
                    .entryList({QStringLiteral("TavloOnlyone*")}, QDir::System | QDir::Files)
                    .isEmpty();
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
        QElapsedTimer clock;
        clock.start();
        Start(later);
        ASSERT_TRUE(later.waitForFinished(10000)) << "start " << start;
        EXPECT_LT(clock.elapsed(), 5000) << "start " << start;
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit) << "start " << start;
        EXPECT_EQ(later.exitCode(), 0) << "start " << start;
    }

    // The first one has taken the requests to show its window and is still there.
    EXPECT_FALSE(first_.waitForFinished(500));
    EXPECT_EQ(first_.state(), QProcess::Running);
    EXPECT_TRUE(FirstListens());
}

}  // namespace
}  // namespace tavlo
