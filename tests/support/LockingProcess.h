#pragma once

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QSysInfo>
#include <memory>

#include "storage/PackageLock.h"

namespace tavlo::test {

// Another process that takes package locks when told: a fork of this one that waits on
// a pipe. Make it while this process holds no package lock, or the fork would count
// itself among the holders it inherited.
class LockingProcess {
  public:
    LockingProcess() {
        int commands[2];
        int replies[2];
        if (pipe(commands) != 0 || pipe(replies) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(commands[1]);
            close(replies[0]);
            Serve(commands[0], replies[1]);
        }
        close(commands[0]);
        close(replies[1]);
        commands_ = commands[1];
        replies_ = replies[0];
    }
    ~LockingProcess() {
        if (pid_ <= 0) return;
        close(commands_);  // the other process lets its lock go and ends
        close(replies_);
        waitpid(pid_, nullptr, 0);
    }
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // How a PackageLock names this other process as the holder.
    QString HolderText() const {
        const QString program = QString::fromLocal8Bit(program_invocation_short_name);
        return QStringLiteral("%1, process %2 on %3")
            .arg(program, QString::number(pid_), QSysInfo::machineHostName());
    }

    // Has it take the lock of the data folder and keep it; whether it got it.
    bool Hold(const QString& dataFolder) { return Ask('H', dataFolder); }
    // Whether it could take the lock now; it lets it go again at once.
    bool CanLock(const QString& dataFolder) { return Ask('T', dataFolder); }
    // Ends it at once, as kill -9 does, leaving its lock file behind.
    void Kill() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);  // gone for good, its lock with it
        close(commands_);
        close(replies_);
        pid_ = -1;
    }

  private:
    bool Ask(char command, const QString& dataFolder) {
        const QByteArray line = command + dataFolder.toUtf8() + '\n';
        char reply = 0;
        return write(commands_, line.constData(), line.size()) == line.size() &&
               read(replies_, &reply, 1) == 1 && reply == '1';
    }

    [[noreturn]] static void Serve(int commands, int replies) {
        std::unique_ptr<PackageLock> held;
        QByteArray line;
        char c = 0;
        while (read(commands, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            const QString folder = QString::fromUtf8(line.mid(1));
            bool locked = false;
            if (line.startsWith('H')) {
                held = std::make_unique<PackageLock>(folder);
                locked = held->IsLocked();
            } else {
                locked = PackageLock(folder).IsLocked();
            }
            const char reply = locked ? '1' : '0';
            if (write(replies, &reply, 1) != 1) break;
            line.clear();
        }
        held.reset();
        _exit(0);  // nothing of the test runner may run here
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int replies_ = -1;
};

}  // namespace tavlo::test
