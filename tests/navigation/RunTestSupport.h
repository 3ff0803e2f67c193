#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "model/NodePaths.h"
#include "model/NodeTree.h"
#include "navigation/RunHost.h"
#include "navigation/ShellOpen.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPerson.h"

namespace tavlo::test {

// Stands in for the desktop while it lives: records every path handed to it and answers
// with the given success flag, a failure with kReason.
class RecordingShellOpener {
  public:
    static constexpr const char* kReason = "Nothing here opens it.";

    explicit RecordingShellOpener(bool succeeds = true) {
        previous_ =
            SetShellOpener([this, succeeds](const QString& path, const CannotOpen& cannotOpen) {
                opened_ << path;
                if (!succeeds) cannotOpen(QString::fromLatin1(kReason));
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

// Tells the person why a path could not be opened, as the window does.
inline TellFailure TellTo(PersonInterface& person) {
    return [&person](const Failure& why) { person.Tell(why.Text(), why.icon); };
}

// For paths that must open: a failure fails the test.
inline TellFailure NoFailureExpected() {
    return [](const Failure& why) {
        ADD_FAILURE() << "unexpected failure: " << why.Text().toStdString();
    };
}

// The message told when the path cannot be opened for the reason.
inline QString CannotOpenText(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot open[") + path +
           QStringLiteral(
               "].Please check whether it exists and a program is set up to open "
               "it!\n") +
           reason;
}

// A main window that owns a tree and writes every call into one list, in order:
// "select <node path>", "open <folder>", "record <node path>|<position>|<path>", "end";
// what it is given to tell goes to its own person.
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
    TellFailure FailureTeller() override { return TellTo(told); }

    TNodeTree tree;
    QString packageFolder;  // where relative package links start
    bool browsing = false;
    QStringList calls;
    ScriptedPerson told;
};

}  // namespace tavlo::test
