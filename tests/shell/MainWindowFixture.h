#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "ShellTestSupport.h"
#include "model/Node.h"
#include "model/NodePaths.h"
#include "model/ui/NodeTreeModel.h"
#include "packages/OpenPackage.h"
#include "shell/Main.h"
#include "shell/MainController.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/PathBox.h"
#include "shell/ui/RoleIconList.h"
#include "support/BuiltProgramFolder.h"
#include "support/ScriptedPerson.h"

namespace tavlo::test {

// A main window over a temporary program folder, with helpers to grow its tree and to
// find its named parts.
class MainWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program_.isValid());
        CopyRoleIcons();
        package_.SetFolder(program_.path());
        window_ = std::make_unique<TfrmMain>(package_, person_);
        window_->SetTrayCheck([] { return true; });
    }
    void TearDown() override {
        controller_.reset();
        window_.reset();
    }

    // The window's commands joined up, with the recent list in the program folder.
    TMainController& Controller() {
        if (!controller_)
            controller_ = std::make_unique<TMainController>(
                *window_, person_, program_.path() + QStringLiteral("/Reopeninfo"));
        return *controller_;
    }
    // Loads the package as start-up does.
    bool LoadPackage(const QString& folder) {
        return Controller().Packages().Load(folder, QString());
    }

    // Shown and active, as the person sees it; selections are ignored while hidden.
    void Show() {
        window_->ShowMainWindow(false);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // The program folder gets the icons the build put beside the program.
    void CopyRoleIcons() {
        const QDir built(BuiltIconFolder());
        QDir(program_.path()).mkdir(QStringLiteral("ico"));
        for (const QString& name : built.entryList(QDir::Files))
            QFile::copy(built.filePath(name), program_.path() + QStringLiteral("/ico/") + name);
    }

    // The role's icon from the program folder, as drawn at that size.
    QImage RoleIconImage(NodeRole role, int size) const {
        return QIcon(program_.path() + QStringLiteral("/ico/") + RoleIconFileName(role))
            .pixmap(size, size)
            .toImage();
    }

    TNodeTree& Tree() { return window_->Tree(); }
    OpenPackage& Package() const { return window_->Package(); }
    TNode* Node(const QString& path) const { return FindNodeByPath(path, window_->Tree()); }
    // The window's parts, found by their names as the person sees them.
    QTreeView* View() const { return Part<QTreeView>("treeMain"); }
    NodeTreeModel* Model() const { return qobject_cast<NodeTreeModel*>(View()->model()); }
    TlstRelativelyLink* Links() const { return Part<TlstRelativelyLink>("lstRelativelyLink"); }
    TPathBox* PathBox() const { return Part<TPathBox>("cboPath"); }
    TNode* Add(TNode* parent, const QString& name) { return Tree().Insert(parent, -1, name); }
    // A node whose own link is of the kind and path.
    TNode* AddLinked(TNode* parent, const QString& name, const QString& kind, const QString& path,
                     const QString& description = {}) {
        TNode* node = Add(parent, name);
        AddLink(node, kind, path, description);
        return node;
    }
    static void AddLink(TNode* node, const QString& kind, const QString& path,
                        const QString& description = {}) {
        node->Tree()->InsertLink(node, -1, {kind, path, description});
    }

    template <typename T>
    T* Part(const char* name) const {
        T* part = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(part, nullptr) << name;
        return part;
    }
    QAction* Action(const char* name) const { return Part<QAction>(name); }
    // Lets the menu update its items as when it opens.
    void Open(const char* menuName) const { emit Part<QMenu>(menuName)->aboutToShow(); }

    QTemporaryDir program_;
    ScopedProgramFolder programFolder_{program_.path()};
    ScriptedPerson person_;
    OpenPackage package_;
    std::unique_ptr<TfrmMain> window_;
    std::unique_ptr<TMainController> controller_;
};

}  // namespace tavlo::test
