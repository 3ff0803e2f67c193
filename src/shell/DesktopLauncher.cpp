/*
 * Opens a URL with an external program, or with the fallback when that program is not found. The
 * launcher returns without waiting for the program, so a later failure arrives through cannotOpen
 * from the QProcess signals. Each launch has its own process object, which is deleted once it has
 * finished or failed to start.
 */
#include "shell/DesktopLauncher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace tavlo {

namespace {

// Why the opener program failed, in its own words where it gave any.
QString Complaint(QProcess& process) {
    // After a crash the exit code has no meaning, so Qt's error text is used instead.
    if (process.exitStatus() != QProcess::NormalExit) return process.errorString();
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (!said.isEmpty()) return said;
    return QStringLiteral("%1 ended with status %2.")
        .arg(process.program())
        .arg(process.exitCode());
}

void Launch(const QString& program, const QUrl& url, const CannotOpen& cannotOpen) {
    // Owned by the application, so that it outlives the command that started it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(
        {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    // The callback is captured by value because Launch has long returned when the signal comes.
    QObject::connect(process, &QProcess::finished, process, [process, cannotOpen] {
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            cannotOpen(Complaint(*process));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, cannotOpen](QProcess::ProcessError error) {
                         // A program that fails to start never emits finished, so it is reported
                         // and deleted here. A crash emits both signals and is left to the other
                         // handler, or it would be told twice.
                         if (error != QProcess::FailedToStart) return;
                         cannotOpen(process->errorString());
                         process->deleteLater();
                     });
    process->start();
}

}  // namespace

UrlLauncher DesktopLauncher(const QString& program, UrlOpener fallback) {
    return
        [program, fallback = std::move(fallback)](const QUrl& url, const CannotOpen& cannotOpen) {
            const QString found = QStandardPaths::findExecutable(program);
            if (!found.isEmpty()) {
                Launch(found, url, cannotOpen);
                // True means only that the launch was begun, not that the address opened.
                return true;
            }
            if (fallback(url)) return true;
            cannotOpen(QStringLiteral("No program is set up to open it."));
            return false;
        };
}

}  // namespace tavlo
