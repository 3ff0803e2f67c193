#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

#include "common/AtomicFile.h"
#include "model/NodeTree.h"
#include "packages/CurrentPackage.h"
#include "packages/OperateInfo.h"
#include "packages/Options.h"
#include "packages/PackageHost.h"
#include "storage/DatabasePassword.h"
#include "storage/ProgramDatabases.h"
#include "storage/SaveData.h"

namespace tavlo::test {

// The program-wide state the package commands change, pointed at temporary folders and
// put back afterwards: the program folder (with its template database), the open
// package, its password, the options and the histories.
class PackageScene {
  public:
    PackageScene()
        : savedProgram_(ProgramFolder()),
          savedCurrent_(CurrentPackagePath()),
          savedOptions_(Options()) {
        SetProgramFolder(program_.path());
        EnsureTemplateDatabase(program_.path());
        SetCurrentPackagePath(program_.path());
        Options() = TQvOptions();
        OperateInfo().ReadHistoriesFromBytes({});
    }
    ~PackageScene() {
        SetFileFaultHook(nullptr);
        SetProgramFolder(savedProgram_);
        SetCurrentPackagePath(savedCurrent_);
        SetCurrentPassword(QString());
        Options() = savedOptions_;
        OperateInfo().ReadHistoriesFromBytes({});
    }
    PackageScene(const PackageScene&) = delete;
    PackageScene& operator=(const PackageScene&) = delete;

    QString ProgramPath() const { return program_.path(); }
    // A new empty folder.
    QString Folder(const QString& name) const {
        const QString path = places_.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // A folder holding a package with the given roots (and the special nodes).
    QString Package(const QString& name, const QStringList& roots) const {
        const QString folder = Folder(name);
        TNodeTree tree;
        for (const QString& root : roots) tree.Insert(nullptr, -1, root);
        const QString open = CurrentPackagePath();
        SetCurrentPackagePath(QString());  // a new package, started from the template
        EXPECT_TRUE(TQvSaveData(tree, folder).WritePackage()) << folder.toStdString();
        SetCurrentPackagePath(open);
        return folder;
    }
    QString ReadFile(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                              : QStringLiteral("<missing>");
    }

  private:
    QString savedProgram_;
    QString savedCurrent_;
    TQvOptions savedOptions_;
    QTemporaryDir program_;
    QTemporaryDir places_;
};

// The main window as the package commands see it, recording what they ask of it.
class FakePackageHost : public PackageHost {
  public:
    TNodeTree tree;
    bool modified = false;
    bool saveEnabled = false;
    int resets = 0;
    TNode* recycleBin = nullptr;
    TNode* bookmark = nullptr;
    QStringList pathHistory;
    QString heldPackage;                   // the package whose lock the window holds
    std::deque<LogOnAnswer> logOnAnswers;  // none left: opens without a password
    QStringList loggedOnTo;
    std::deque<SavePathAnswer> savePathAnswers;  // none left: not confirmed
    int savePathQuestions = 0;
    int treeFocused = 0;
    QString hint;

    TNodeTree& MainTree() override { return tree; }
    bool IsModified() const override { return modified; }
    void ClearModified() override { modified = saveEnabled = false; }
    void EnableSave() override { saveEnabled = true; }
    void ResetMainWindow() override {
        ++resets;
        ClearModified();
        tree.Clear();
        pathHistory.clear();
    }
    void SetSpecialNodes(TNode* bin, TNode* mark) override {
        recycleBin = bin;
        bookmark = mark;
    }
    void FillPathHistory(const QStringList& paths) override { pathHistory = paths; }
    void HoldPackage(const QString& packageFolder) override { heldPackage = packageFolder; }
    LogOnAnswer LogOn(const QString& packageFolder) override {
        loggedOnTo << packageFolder;
        if (logOnAnswers.empty()) return {kOpenedWithoutAsking, QString()};
        LogOnAnswer answer = logOnAnswers.front();
        logOnAnswers.pop_front();
        return answer;
    }
    SavePathAnswer AskSavePath() override {
        ++savePathQuestions;
        if (savePathAnswers.empty()) return {};
        SavePathAnswer answer = savePathAnswers.front();
        savePathAnswers.pop_front();
        return answer;
    }
    void FocusTreeAndShowSelected() override { ++treeFocused; }
    void ShowStatusHint(const QString& text) override { hint = text; }
};

}  // namespace tavlo::test
