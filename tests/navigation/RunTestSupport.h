#pragma once

#include <QString>
#include <QStringList>

#include "model/NodeTree.h"
#include "model/TreeUtilities.h"
#include "navigation/RunHost.h"
#include "navigation/ShellOpen.h"
#include "support/QtPrinters.h"

namespace tavlo::test {

// Stands in for the desktop while it lives: records every path handed to it and answers
// with the given success flag.
class RecordingShellOpener {
  public:
    explicit RecordingShellOpener(bool succeeds = true) {
        previous_ = SetShellOpener([this, succeeds](const QString& path) {
            opened_ << path;
            return succeeds;
        });
    }
    ~RecordingShellOpener() { SetShellOpener(std::move(previous_)); }
    RecordingShellOpener(const RecordingShellOpener&) = delete;
    RecordingShellOpener& operator=(const RecordingShellOpener&) = delete;

    const QStringList& Opened() const { return opened_; }

  private:
    ShellOpener previous_;
    QStringList opened_;
};

// A main window that owns a tree and writes every call into one list, in order:
// "select <node path>", "open <folder>", "record <node path>|<position>|<path>", "end".
class FakeRunHost : public RunHost {
  public:
    TNodeTree& MainTree() override { return tree; }
    QString PackageFolder() const override { return packageFolder; }
    void SelectNode(TNode* node) override { calls << "select " + NodePath(node); }
    void OpenPackage(const QString& folder) override { calls << "open " + folder; }
    bool Browsing() const override { return browsing; }
    void RecordRun(TNode* node, int displayPosition, const QString& path) override {
        calls << "record " + NodePath(node) + u'|' + QString::number(displayPosition) + u'|' + path;
    }
    void EndBrowsing() override { calls << QStringLiteral("end"); }

    TNodeTree tree;
    QString packageFolder;  // where relative package links start
    bool browsing = false;
    QStringList calls;
};

}  // namespace tavlo::test
