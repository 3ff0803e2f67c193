/*
 * Tests the main window's Export and Import commands: their place in the File menu, when the
 * wizard opens, where imported nodes land and what happens to the undo journal. No test waits on a
 * real modal dialog: a runner handed to Exchange() receives the dialog, may drive it, and returns
 * its result. Control passes from the triggered action through that runner back to the window,
 * whose tree, journal and actions are then checked. The import mode is shared through Options(),
 * so the fixture saves and restores it around each test.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "exchange/Import.h"
#include "exchange/ui/Exportform.h"
#include "model/NodePaths.h"
#include "model/UndoJournal.h"
#include "packages/Options.h"
#include "shell/MainEditing.h"
#include "shell/MainExchange.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

class MainExchangeTest : public test::MainWindowFixture {
  public:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Read before a test body can change it; TearDown writes it back, so no test inherits
        // another's mode.
        savedMode_ = Options().IMPORT_MODE;
    }
    void TearDown() override {
        Options().IMPORT_MODE = savedMode_;
        MainWindowFixture::TearDown();
    }

    TMainExchange& Exchange() const { return window_->Exchange(); }

    // Another package in the program folder's "other", holding A\B\C.
    QString WriteOtherPackage() {
        // The package lives only in this function. What the import gets must come from the saved
        // folder.
        OpenPackage other;
        other.StartNew();
        TNode* a = other.Tree().Insert(nullptr, -1, "A");
        other.Tree().Insert(other.Tree().Insert(a, -1, "B"), -1, "C");
        const QString folder = program_.path() + "/other";
        QDir().mkpath(folder);
        Notices told;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function
        // that returns a value.
        EXPECT_TRUE(other.Save(folder, {}, told));
        return folder;
    }

    // Drives the wizard: the other package, its node A\B\C alone checked by Select Node
    // (so B comes along and A does not), then the run.
    ModalRunner ImportC(const QString& other, int* shown) {
        // The runner is called after this function has returned, so it holds its own copy of the
        // path. The counter is held by pointer and must outlive the runner's last call.
        return [other, shown](QDialog& dialog) {
            ++*shown;
            // The cast is unchecked: install this runner only where a TfrmExport is what opens.
            auto& wizard = static_cast<TfrmExport&>(dialog);
            wizard.txtSaveFolderPath->setText(other);
            wizard.Next();
            QAbstractItemModel* model = wizard.treeMain->model();
            // Row 0 at each level, from the inside out: A, its child B, then B's child C. It must
            // be current before the mark command below is triggered.
            wizard.treeMain->setCurrentIndex(
                model->index(0, 0, model->index(0, 0, model->index(0, 0))));
            wizard.MarkMenu()->Item(MarkCommand::SelectNode)->trigger();
            // Three steps after the one that left the folder page. The last one does the run, so
            // the result is read only afterwards.
            for (int step = 1; step < 4; ++step) wizard.Next();
            return wizard.result();
        };
    }

  private:
    quint8 savedMode_ = 0;
};

TEST_F(MainExchangeTest, ExportAndImportFollowSetPasswordInTheFileMenu) {
    const QList<QAction*> menu = Part<QMenu>("mnuFile")->actions();
    const int password = menu.indexOf(Action("mnuSetPassword"));
    EXPECT_EQ(menu.indexOf(Action("mnuExport")), password + 1);
    EXPECT_EQ(menu.indexOf(Action("mnuImport")), password + 2);
    EXPECT_EQ(Action("mnuExport")->text(), "&Export");
    EXPECT_EQ(Action("mnuExport")->statusTip(), "Export project to a data package");
    EXPECT_EQ(Action("mnuImport")->text(), "&Import");
    EXPECT_EQ(Action("mnuImport")->statusTip(), "Import a data package into current project");
    EXPECT_TRUE(Action("mnuExport")->shortcut().isEmpty());
    EXPECT_TRUE(Action("mnuImport")->shortcut().isEmpty());
}

TEST_F(MainExchangeTest, AnEmptyTreeOpensNoWizard) {
    int shown = 0;
    // Counts the dialogs shown. A count still at zero means that neither command reached the
    // runner.
    Exchange().SetModalRunner([&](QDialog&) { return ++shown; });
    Action("mnuExport")->trigger();
    Action("mnuImport")->trigger();
    EXPECT_EQ(shown, 0);
}

// The imported node lands where the import mode says; the journal, whose positions no
// longer fit, is emptied, and the package is marked modified.
TEST_F(MainExchangeTest, AnImportGoesWhereTheModeSaysAndEmptiesTheJournal) {
    const QString other = WriteOtherPackage();
    // B comes along with C in each case. Only the last mode also creates A, which was not checked
    // in the wizard.
    const struct {
        quint8 mode;
        const char* landsAt;
    } cases[] = {
        {kImportToRoot, "B\\C"},
        {kImportToSelected, "Home\\B\\C"},
        {kImportToCorrespondingLocation, "A\\B\\C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Starting again with Home alone keeps nodes from an earlier case from satisfying this
        // case's path.
        Tree().Clear();
        TNode* home = Add(nullptr, "Home");
        window_->SelectNode(home);
        // Building the tree may leave the package marked modified; cleared here, the mark checked
        // below can only come from later steps.
        window_->ClearModified();
        TUndoJournal& journal = package_.Journal();
        journal.RecordRename(home, "Old", 0);
        // Without an entry to undo, the check for an emptied journal would pass even if the import
        // never touched it.
        ASSERT_TRUE(journal.UndoCommand().enabled);
        Options().IMPORT_MODE = c.mode;
        int shown = 0;
        Exchange().SetModalRunner(ImportC(other, &shown));

        Action("mnuImport")->trigger();

        EXPECT_EQ(shown, 1);
        EXPECT_EQ(person_.LastText(), "Importing data has completed!");
        EXPECT_NE(FindNodeByPath(c.landsAt, Tree()), nullptr)
            << test::DescribeTree(Tree()).toStdString();
        EXPECT_FALSE(journal.UndoCommand().enabled);
        EXPECT_FALSE(Action("mnuUndo")->isEnabled());
        EXPECT_TRUE(window_->IsModified());
        EXPECT_TRUE(Action("mnuSave")->isEnabled());
    }
}

// A package never saved has no folder for imported files: the person is asked to save
// first, and Cancel opens no wizard.
TEST_F(MainExchangeTest, ImportIntoAPackageNeverSavedOffersToSaveFirst) {
    package_.StartNew();
    int shown = 0;
    // Returns 0, QDialog's Rejected, so the wizard counts as cancelled.
    Exchange().SetModalRunner([&](QDialog&) { return ++shown, 0; });
    // The counter is not reset between cases, so these are running totals: Cancel leaves 0, No
    // goes on to the wizard and makes it 1.
    const struct {
        PersonInterface::Button answer;
        int shownAfter;
    } cases[] = {{PersonInterface::Cancel, 0}, {PersonInterface::No, 1}};
    for (const auto& c : cases) {
        // Queued first, since the question is asked while the action is being triggered.
        person_.Answer(c.answer);
        Action("mnuImport")->trigger();
        EXPECT_TRUE(person_.LastText().startsWith("This package has not been saved yet"));
        EXPECT_EQ(shown, c.shownAfter);
    }
    EXPECT_EQ(person_.UnusedAnswers(), 0);
}

}  // namespace
}  // namespace tavlo
