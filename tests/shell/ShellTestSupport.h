#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <functional>
#include <vector>

#include "common/ProgramFolder.h"
#include "model/NodeTree.h"
#include "shell/UrlOpener.h"
#include "storage/SaveData.h"

namespace tavlo::test {

// Records what would have been handed to the desktop, and answers as told.
struct RecordingOpener {
    std::vector<QUrl> opened;
    bool succeeds = true;

    UrlOpener Get() {
        return [this](const QUrl& url) {
            opened.push_back(url);
            return succeeds;
        };
    }
};

// Points the program folder somewhere else for the lifetime of the object.
class ScopedProgramFolder {
  public:
    explicit ScopedProgramFolder(const QString& folder) : saved_(ProgramFolder()) {
        SetProgramFolder(folder);
    }
    ~ScopedProgramFolder() { SetProgramFolder(saved_); }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

  private:
    QString saved_;
};

// Lets events run until the condition holds or the time is up; the condition's last answer.
inline bool RunEventsUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Writes a new data package into folder as Save As would, holding the given root nodes.
// The program folder must be set: the package starts from its template database.
inline bool WritePackage(const QString& folder, const QStringList& roots) {
    TNodeTree tree;
    for (const QString& root : roots) tree.Insert(nullptr, -1, root);
    return TQvSaveData(tree, folder, {}).WritePackage();
}

}  // namespace tavlo::test
