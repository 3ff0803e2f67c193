/*
 * Puts awkward file system entries where a regular file is expected, and runs code against them in
 * a forked child. The makers clear the path first and report trouble through gtest assertions. The
 * child sends its result through a pipe while the parent reads against a deadline, so a hang, a
 * crash or a memory flood ends in an empty optional instead of taking the test run along.
 */
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>

namespace tavlo::test {

namespace {

void RemoveEntry(const QString& path) {
    const QFileInfo info(path);
    // isDir follows links, so without the second test a link to a folder would be treated as the
    // folder. A missing path ends in unlink, whose error is ignored.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        ::unlink(QFile::encodeName(path).constData());
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Lets the child take a gigabyte more address space than it has: reading a device whole
// then fails at once. The sanitizer's own reservations need no such limit.
void LimitMemory() {
    if (kSanitized) return;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return;
    // The first field of statm is the total program size in pages: 5000 pages of 4096 bytes are
    // 20480000 bytes, and the limit lies 1073741824 above that.
    const rlim_t used = statm.readAll().split(' ').value(0).toULongLong() * rlim_t(getpagesize());
    const rlimit limit{used + (rlim_t(1) << 30), used + (rlim_t(1) << 30)};
    setrlimit(RLIMIT_AS, &limit);
}

}  // namespace

const char* KindName(SpecialKind kind) {
    switch (kind) {
        case SpecialKind::Fifo:
            return "FIFO";
        case SpecialKind::LinkToZero:
            return "link to /dev/zero";
        case SpecialKind::LinkToNull:
            return "link to /dev/null";
        case SpecialKind::Folder:
            return "folder";
        case SpecialKind::DanglingLink:
            return "dangling link";
    }
    return "?";
}

void MakeSpecial(const QString& path, SpecialKind kind) {
    // mkfifo and symlink both fail when the path exists, so the old entry has to go first.
    RemoveEntry(path);
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
        case SpecialKind::Fifo:
            ASSERT_EQ(::mkfifo(native.constData(), 0644), 0) << path.toStdString();
            return;
        case SpecialKind::LinkToZero:
            return MakeLink(path, QStringLiteral("/dev/zero"));
        case SpecialKind::LinkToNull:
            return MakeLink(path, QStringLiteral("/dev/null"));
        case SpecialKind::Folder:
            ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
            return;
        case SpecialKind::DanglingLink:
            return MakeLink(path, path + QStringLiteral(".nowhere"));
    }
}

void MakeLink(const QString& path, const QString& target) {
    RemoveEntry(path);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
              0)
        << path.toStdString();
}

void MakeSparseFile(const QString& path, qint64 size, const QByteArray& start) {
    RemoveEntry(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(start), start.size());
    // Growing the file past the start leaves a hole that reads as zeros. A size below the start's
    // length would cut the start off.
    ASSERT_TRUE(file.resize(size));
}

std::optional<QString> InChildProcess(const std::function<QString()>& work, int seconds) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Called after the fork, so the limit does not touch the parent.
        LimitMemory();
        // Failures that gtest records inside work stay in the child's memory; findings have to
        // travel in the returned text.
        const QByteArray text = work().toUtf8();
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n =
                ::write(pipeEnds[1], text.constData() + done, size_t(text.size() - done));
            // _exit skips the exit handlers inherited from the parent, and the nonzero code makes
            // the parent return none.
            if (n <= 0) ::_exit(2);
            done += n;
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own write end by now; with it open, read would not report the end
    // when the child exits.
    QByteArray text;
    // One deadline covers the whole run, so a child that keeps sending small pieces cannot extend
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) == 0) break;
        char buffer[4096];
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) text.append(buffer, n);
        // Zero bytes mean the child's end is closed. An interrupted read is tried again.
        ended = n == 0 || (n < 0 && errno != EINTR);
    }
    ::close(pipeEnds[0]);
    if (!ended) ::kill(child, SIGKILL);
    // Waiting also collects a killed child, so no zombie is left behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    // Empty text from a child that exited with 0 is still a result, distinct from none.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return QString::fromUtf8(text);
}

}  // namespace tavlo::test
