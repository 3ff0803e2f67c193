#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

#include "common/AtomicFile.h"
#include "model/NodeTree.h"
#include "packages/Options.h"
#include "packages/PackageHost.h"
#include "storage/SaveData.h"
#include "support/ProgramFolderFixture.h"

namespace tavlo::test {

// The program-wide state the package commands use, pointed at temporary folders and put
// back afterwards: the program folder (with its template database) and the options.
class PackageScene {
  public:
    PackageScene() : savedOptions_(Options()) { Options() = TQvOptions(); }
    ~PackageScene() { Options() = savedOptions_; }
    PackageScene(const PackageScene&) = delete;
    PackageScene& operator=(const PackageScene&) = delete;

    QString ProgramPath() const { return program_.Path(); }
    // A new empty folder.
    QString Folder(const QString& name) const {
        const QString path = places_.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // A folder holding a package with the given roots (and the special nodes) and path
    // history.
    QString Package(const QString& name, const QStringList& roots,
                    const QStringList& pathHistory = {}) const {
        const QString folder = Folder(name);
        TNodeTree tree;
        for (const QString& root : roots) tree.Insert(nullptr, -1, root);
        TQvsaveOperateInfo histories;
        histories.Path = pathHistory;
        // A new package, started from the template.
        EXPECT_TRUE(TQvSaveData(tree, folder, {QString(), QString(), &histories}).WritePackage())
            << folder.toStdString();
        return folder;
    }
    QString ReadFile(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                              : QStringLiteral("<missing>");
    }

  private:
    TQvOptions savedOptions_;
    TemporaryProgramFolder program_{TemporaryProgramFolder::Holding::TemplateDatabase};
    QTemporaryDir places_;
};

// The main window as the package commands see it, recording what they ask of it.
class FakePackageHost : public PackageHost {
  public:
    int resets = 0;
    QStringList pathHistory;
    std::deque<LogOnAnswer> logOnAnswers;  // none left: opens without a password
    QStringList loggedOnTo;
    std::deque<SavePathAnswer> savePathAnswers;  // none left: not confirmed
    int savePathQuestions = 0;
    int treeFocused = 0;
    QString hint;

    void ResetMainWindow() override {
        ++resets;
        pathHistory.clear();
    }
    void FillPathHistory(const QStringList& paths) override { pathHistory = paths; }
    LogOnAnswer LogOn(const QString& packageFolder) override {
        loggedOnTo << packageFolder;
        if (logOnAnswers.empty()) return {kOpenedWithoutAsking, QString(), packageFolder};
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
