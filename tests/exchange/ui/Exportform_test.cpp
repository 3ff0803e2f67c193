#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <vector>

#include "exchange/ExchangeTestSupport.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "exchange/ui/Exportform.h"
#include "model/CheckMarks.h"
#include "model/LinkRecord.h"
#include "model/NodePaths.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::ExchangeScene;
using test::ReadAll;
using Button = PersonInterface::Button;

const QString kTip =
    "\n\n(Tip:Press right mouse button to select [Select all],[Unselect all] menu item.)";

QString CopyOf(const QString& target, const QString& path) {
    return QDir::cleanPath(target + "/Files/" + path);
}

LogOnAnswer NoPassword(const QString&) {
    return {kOpenedWithoutAsking};
}

// The marks of the named nodes, in the order named: + checked, - unchecked, ~ partly.
QString MarksOf(const TNodeTree& tree, const QStringList& paths) {
    QString marks;
    for (const QString& path : paths) {
        const TNode* node = FindNodeByPath(path, tree);
        if (!node) return "no " + path;
        marks += node->StateIndex() == kChecked     ? u'+'
                 : node->StateIndex() == kUnchecked ? u'-'
                                                    : u'~';
    }
    return marks;
}

bool Empty(const QString& folder) {
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A package with a linked folder, a linked file and categories in a temporary folder, and
// an empty target folder.
class WizardTest : public ::testing::Test {
  protected:
    WizardTest() {
        docs = scene.MakeFolder("src/docs");
        scene.WriteFile("src/docs/a.txt", "alpha");
        single = scene.WriteFile("src/single.txt", "single file");
        target = scene.MakeFolder("target");
        scene.AddLinked("", "Work", docs);
        scene.AddLinked("Work", "Notes", single);
        scene.AddLinked("Work", "Plans", "");
        scene.AddLinked("Work\\Plans", "Q1", "");
        scene.AddLinked("Work\\Plans", "Q2", "");
        TNode* web = scene.AddLinked("", "Web", "");
        test::AddLink(web, LinkKind::LocalOrLan, "https://example.org");
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Steps 1 to `step` of an export into the target, each Next succeeding.
    void ExportUpTo(TfrmExport& wizard, int step) {
        wizard.show();
        wizard.txtSaveFolderPath->setText(target);
        for (int at = 0; at < step; ++at) Click(wizard.btnNext);
        ASSERT_EQ(wizard.windowTitle(), QString("Data Export Wizard - Step %1 of 4").arg(step + 1));
    }

    ExchangeScene scene;
    WizardPerson person{scene.person};
    QString docs, single, target;
};

// Each step shows its caption and explanation, its one work area and its buttons; the
// run writes the chosen nodes as a package that loads back, with byte-exact copies.
TEST_F(WizardTest, ExportRunsThroughTheFourStepsAndWritesThePackage) {
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    wizard.show();
    const struct {
        QString caption, explanation;
        QWidget* area;
    } steps[] = {
        {"Data Export Wizard - Step 1 of 4", "Please select a path to store exported data.",
         wizard.txtSaveFolderPath},
        {"Data Export Wizard - Step 2 of 4", "Please select nodes for exporting." + kTip,
         wizard.treeMain},
        {"Data Export Wizard - Step 3 of 4", "Preview exporting tree view.", wizard.treeExprotMain},
        {"Data Export Wizard - Step 4 of 4", "Please select exporting files or folders." + kTip,
         wizard.treeFile},
    };
    wizard.txtSaveFolderPath->setText(target);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(wizard.windowTitle(), steps[step].caption);
        EXPECT_EQ(wizard.labOperatorExplain->text(), steps[step].explanation);
        EXPECT_TRUE(steps[step].area->isVisible());
        for (const auto& other : steps)
            if (other.area != steps[step].area) {
                EXPECT_FALSE(other.area->isVisible());
            }
        EXPECT_EQ(wizard.btnBack->isEnabled(), step > 0);
        EXPECT_FALSE(wizard.btnFinish->isVisible());
        EXPECT_FALSE(wizard.btnBreak->isVisible());
        EXPECT_FALSE(wizard.panBottom_top->isVisible());
        if (step == 1) {
            // Every node starts checked; Web is left out.
            EXPECT_EQ(MarksOf(engine.SelectionTree(), {"Work", "Work\\Plans\\Q1", "Web"}), "+++");
            ToggleMark(FindNodeByPath("Web", engine.SelectionTree()));
        }
        if (step == 2) {
            EXPECT_NE(FindNodeByPath("Work\\Plans\\Q2", engine.PreviewTree()), nullptr);
            EXPECT_EQ(FindNodeByPath("Web", engine.PreviewTree()), nullptr);
        }
        Click(wizard.btnNext);
    }

    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(scene.person.LastText(), "Exporting data has completed!");
    OpenPackage exported;
    ASSERT_FALSE(exported.Load(target, {}).Failed());
    const TNodeTree& tree = exported.Tree();
    EXPECT_EQ(FindNodeByPath("Web", tree), nullptr);
    ASSERT_NE(FindNodeByPath("Work\\Plans\\Q2", tree), nullptr);
    EXPECT_EQ(FindNodeByPath("Work", tree)->LinkAt(0).path.toString(), CopyOf(target, docs));
    EXPECT_EQ(FindNodeByPath("Work\\Notes", tree)->LinkAt(0).path.toString(),
              CopyOf(target, single));
    EXPECT_EQ(ReadAll(CopyOf(target, single)), ReadAll(single));
    EXPECT_EQ(ReadAll(CopyOf(target, docs + "/a.txt")), ReadAll(docs + "/a.txt"));
}

// The engine speaks to the person the wizard was handed, and the copy's progress moves
// the wizard's bar.
TEST_F(WizardTest, TheRunSpeaksToThePersonHandedToTheWizard) {
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    std::vector<int> barValues;
    QObject::connect(wizard.prgRunProgress, &QProgressBar::valueChanged,
                     [&](int value) { barValues.push_back(value); });
    ExportUpTo(wizard, 3);
    Click(wizard.btnNext);

    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(scene.person.LastText(), "Exporting data has completed!");
    EXPECT_NE(std::find(barValues.begin(), barValues.end(), 100), barValues.end());
}

// Through the window as well: a linked path that is a symbolic link is recreated as one,
// a path behind a link is left out with its reason, and nothing behind either is copied.
TEST_F(WizardTest, ExportRecreatesLinkedLinksAndCopiesNothingBehindThem) {
    const QString secret = scene.MakeFolder("secret");
    scene.WriteFile("secret/passwd", "SECRET-BYTES");
    const QString linkdir = scene.Path("src/linkdir");
    ASSERT_TRUE(QFile::link(secret, linkdir));
    scene.AddLinked("", "Linked", linkdir);
    scene.AddLinked("", "Behind", linkdir + "/passwd");
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    ExportUpTo(wizard, 3);

    Click(wizard.btnNext);

    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(test::RegularFilesHolding(target, "SECRET-BYTES"), QStringList());
    EXPECT_EQ(test::LinkTarget(CopyOf(target, linkdir)), secret);
    EXPECT_TRUE(scene.person.LastText().contains(
        linkdir + "/passwd (refused: it lies behind the symbolic link " + linkdir))
        << scene.person.LastText().toStdString();
}

// The import form: its own texts, every node unchecked at first, and the chosen nodes
// joining the open tree under the selected node with copies in the package folder.
TEST_F(WizardTest, ImportRunsThroughTheFourStepsAndMergesUnderTheSelectedNode) {
    Notices told;
    ASSERT_TRUE(scene.package.Save(scene.MakeFolder("other"), {}, told));
    OpenPackage& open = scene.package;
    open.StartNew();
    TNode* home = open.Tree().Insert(nullptr, -1, "Home");
    scene.SaveOpenPackage();
    open.Select(home);
    const QString pkg = scene.Path("pkg");

    TQvImport engine(open, kImportToSelected, NoPassword, person);
    int cleared = 0;
    engine.SetAfterMerge([&] { ++cleared; });
    TfrmExport wizard(engine, person, {});
    wizard.show();
    const QString explanations[] = {
        "Please select a path to import data package.",
        "Please select nodes for importing. " + kTip,
        "Preview importing tree view.",
        "Please select importing files or folders." + kTip,
    };
    wizard.txtSaveFolderPath->setText(scene.Path("other"));
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(wizard.windowTitle(), QString("Data Import Wizard - Step %1 of 4").arg(step + 1));
        EXPECT_EQ(wizard.labOperatorExplain->text(), explanations[step]);
        if (step == 1) {
            EXPECT_EQ(MarksOf(engine.SelectionTree(), {"Work", "Work\\Notes", "Web"}), "---");
            ToggleMark(FindNodeByPath("Work", engine.SelectionTree()));
        }
        Click(wizard.btnNext);
    }

    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(scene.person.LastText(), "Importing data has completed!");
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(open.IsModified());
    ASSERT_TRUE(open.Save(pkg, {}, told));
    OpenPackage reloaded;
    ASSERT_FALSE(reloaded.Load(pkg, {}).Failed());
    const TNodeTree& tree = reloaded.Tree();
    EXPECT_EQ(FindNodeByPath("Web", tree), nullptr);
    ASSERT_NE(FindNodeByPath("Home\\Work\\Plans\\Q1", tree), nullptr);
    EXPECT_EQ(FindNodeByPath("Home\\Work", tree)->LinkAt(0).path.toString(), pkg + "/docs");
    EXPECT_EQ(FindNodeByPath("Home\\Work\\Notes", tree)->LinkAt(0).path.toString(),
              pkg + "/single.txt");
    EXPECT_EQ(ReadAll(pkg + "/docs/a.txt"), ReadAll(docs + "/a.txt"));
    EXPECT_EQ(ReadAll(pkg + "/single.txt"), ReadAll(single));
}

// A click on a box toggles the node: the subtree follows, and each ancestor becomes
// partly checked, unchecked or checked from its children.
TEST_F(WizardTest, ClickingABoxTogglesTheSubtreeAndWorksOutTheAncestors) {
    const QStringList names = {
        "Work", "Work\\Notes", "Work\\Plans", "Work\\Plans\\Q1", "Work\\Plans\\Q2", "Web"};
    const struct {
        const char* name;
        QStringList clicked;
        QString marks;
    } cases[] = {
        {"uncheck a grandchild", {"Work\\Plans\\Q1"}, "~+~-++"},
        {"uncheck the last checked child", {"Work\\Plans\\Q1", "Work\\Plans\\Q2"}, "~+---+"},
        {"check a partly checked parent", {"Work\\Plans\\Q1", "Work"}, "++++++"},
        {"uncheck a parent", {"Work"}, "-----+"},
        {"check a grandchild of an unchecked node", {"Work", "Work\\Plans\\Q2"}, "~-~-++"},
        {"uncheck every child", {"Work\\Notes", "Work\\Plans"}, "-----+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TQvExport engine(scene.package, person);
        TfrmExport wizard(engine, person, {});
        ExportUpTo(wizard, 1);
        QAbstractItemModel* model = wizard.treeMain->model();
        for (const QString& path : c.clicked) {
            const QModelIndex index = static_cast<NodeTreeModel*>(model)->IndexOf(
                FindNodeByPath(path, engine.SelectionTree()));
            // The view asks for the state that follows the one shown; the click rule decides.
            const auto shown = model->data(index, Qt::CheckStateRole).value<Qt::CheckState>();
            model->setData(index, shown == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                           Qt::CheckStateRole);
        }
        EXPECT_EQ(MarksOf(engine.SelectionTree(), names), c.marks);
        const QModelIndex work = static_cast<NodeTreeModel*>(model)->IndexOf(
            FindNodeByPath("Work", engine.SelectionTree()));
        const QChar workMark = c.marks[0];
        EXPECT_EQ(model->data(work, Qt::CheckStateRole).value<Qt::CheckState>(),
                  workMark == u'+'   ? Qt::Checked
                  : workMark == u'-' ? Qt::Unchecked
                                     : Qt::PartiallyChecked);
    }
}

// The mouse toggles a node only on its box, not on its name.
TEST_F(WizardTest, OnlyAPressOnTheBoxToggles) {
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    ExportUpTo(wizard, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    auto* model = static_cast<NodeTreeModel*>(wizard.treeMain->model());
    TNode* web = FindNodeByPath("Web", engine.SelectionTree());
    const QRect row = wizard.treeMain->visualRect(model->IndexOf(web));
    ASSERT_TRUE(row.isValid());

    QTest::mouseClick(wizard.treeMain->viewport(), Qt::LeftButton, {},
                      QPoint(row.right() - 2, row.center().y()));
    EXPECT_EQ(web->StateIndex(), kChecked);
    const int box = wizard.treeMain->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    const int margin = wizard.treeMain->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    QTest::mouseClick(wizard.treeMain->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() + margin + box / 2, row.center().y()));
    EXPECT_EQ(web->StateIndex(), kUnchecked);
}

// Tab, Space and Enter alone carry an export through every step.
TEST_F(WizardTest, TheKeyboardAloneReachesEveryStep) {
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    ASSERT_TRUE(wizard.txtSaveFolderPath->hasFocus());
    QTest::keyClicks(wizard.txtSaveFolderPath, target);
    QTest::keyClick(&wizard, Qt::Key_Tab);
    EXPECT_TRUE(wizard.btnBrowse->hasFocus());
    QTest::keyClick(&wizard, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(engine.Step(), 1);

    // The tree has the focus; Space toggles the current node, Down moves on.
    ASSERT_TRUE(wizard.treeMain->hasFocus());
    TNode* first = NodeTreeModel::NodeOf(wizard.treeMain->currentIndex());
    ASSERT_NE(first, nullptr);
    QTest::keyClick(wizard.treeMain, Qt::Key_Space);
    EXPECT_EQ(first->StateIndex(), kUnchecked);
    QTest::keyClick(wizard.treeMain, Qt::Key_Space);
    EXPECT_EQ(first->StateIndex(), kChecked);
    QTest::keyClick(wizard.treeMain, Qt::Key_Return);
    ASSERT_EQ(engine.Step(), 2);
    // Back by its key, and forward again.
    QTest::keyClick(&wizard, Qt::Key_B, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.Step() == 1; }));  // a pressed look first
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(engine.Step(), 3);
    ASSERT_TRUE(wizard.treeFile->hasFocus());
    QTest::keyClick(wizard.treeFile, Qt::Key_Return);

    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(ReadAll(CopyOf(target, single)), "single file");
}

// The path box decides whether Next and Finish can be pressed; a path that names no
// folder keeps the wizard at step 1 with the box focused.
TEST_F(WizardTest, ThePathBoxEnablesNextAndAMissingFolderIsTold) {
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    wizard.show();
    EXPECT_TRUE(wizard.btnNext->isEnabled());  // even with the box empty at first
    wizard.txtSaveFolderPath->setText("x");
    wizard.txtSaveFolderPath->setText("   ");
    EXPECT_FALSE(wizard.btnNext->isEnabled());
    EXPECT_FALSE(wizard.btnFinish->isEnabled());
    wizard.txtSaveFolderPath->setText(" " + scene.Path("missing") + " ");
    EXPECT_TRUE(wizard.btnNext->isEnabled());
    EXPECT_TRUE(wizard.btnFinish->isEnabled());
    wizard.btnBrowse->setFocus();

    Click(wizard.btnNext);

    EXPECT_EQ(engine.Step(), 0);
    EXPECT_EQ(scene.person.LastText(), "Folder can't be found, please assign again!");
    EXPECT_EQ(wizard.focusWidget(), wizard.txtSaveFolderPath);
}

// With nothing taken step 2 says so and stays; back from step 3 and forward again the
// preview follows the marks as they are now.
TEST_F(WizardTest, ThePreviewFollowsTheMarksAndNeedsANode) {
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    ExportUpTo(wizard, 1);
    wizard.MarkMenu()->Item(MarkCommand::UnselectAll)->trigger();
    Click(wizard.btnNext);
    EXPECT_EQ(engine.Step(), 1);
    EXPECT_EQ(scene.person.LastText(), "Please select exported node!");

    ToggleMark(FindNodeByPath("Web", engine.SelectionTree()));
    Click(wizard.btnNext);
    ASSERT_EQ(engine.Step(), 2);
    EXPECT_EQ(test::DescribeTree(engine.PreviewTree()), "Web");
    EXPECT_EQ(FindNodeByPath("Web", engine.SelectionTree())->StateIndex(), kChecked);
    Click(wizard.btnBack);
    ASSERT_EQ(engine.Step(), 1);
    EXPECT_TRUE(wizard.treeMain->isVisible());
    ToggleMark(FindNodeByPath("Work\\Notes", engine.SelectionTree()));
    Click(wizard.btnNext);
    // Work, partly checked now, is taken with Notes, but not its other children.
    EXPECT_EQ(engine.PreviewTree().Count(), 3);
    EXPECT_NE(FindNodeByPath("Work\\Notes", engine.PreviewTree()), nullptr);
}

// Cancel at any step closes the wizard and writes nothing into the target.
TEST_F(WizardTest, CancelAtEachStepWritesNothing) {
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        TQvExport engine(scene.package, person);
        TfrmExport wizard(engine, person, {});
        ExportUpTo(wizard, step);
        Click(wizard.btnCancel);
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
        EXPECT_TRUE(Empty(target));
    }
}

// A copy that fails asks Abort, Retry or Ignore: Abort keeps the wizard at step 4 with
// Finish shown, Ignore completes without the file.
TEST_F(WizardTest, AFailedCopyAsksAbortRetryOrIgnore) {
    const struct {
        const char* name;
        std::vector<Button> answers;
        bool completes;
    } cases[] = {
        {"abort", {PersonInterface::Abort}, false},
        {"retry, then ignore", {PersonInterface::Retry, PersonInterface::Ignore}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(target).removeRecursively();
        // A folder where the file's copy should go.
        ASSERT_TRUE(QDir().mkpath(CopyOf(target, single)));
        scene.person.ClearTexts();
        for (Button answer : c.answers) scene.person.Answer(answer);
        TQvExport engine(scene.package, person);
        TfrmExport wizard(engine, person, {});
        ExportUpTo(wizard, 3);

        Click(wizard.btnNext);

        EXPECT_EQ(scene.person.Headlines().count("Copying files:" + single + " error!"),
                  static_cast<int>(c.answers.size()));
        EXPECT_EQ(scene.person.UnusedAnswers(), 0);
        EXPECT_EQ(wizard.result() == QDialog::Accepted, c.completes);
        EXPECT_EQ(wizard.isVisible(), !c.completes);
        if (c.completes) {
            EXPECT_TRUE(scene.person.LastText().startsWith("Exporting data has completed!"));
            continue;
        }
        EXPECT_EQ(scene.person.LastText(), "error, operation is cancelled! ");
        EXPECT_EQ(engine.Step(), 3);
        for (QPushButton* shown :
             {wizard.btnBack, wizard.btnNext, wizard.btnFinish, wizard.btnCancel})
            EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
        EXPECT_FALSE(wizard.btnBreak->isVisible());
        EXPECT_FALSE(wizard.panBottom_top->isVisible());
        EXPECT_EQ(wizard.prgRunProgress->value(), 0);
        EXPECT_FALSE(QFileInfo::exists(target + "/Tavlo"));
    }
}

// Break, which has the focus while the copy runs, pressed with Space during a large file:
// the key is seen between chunks, the run stops at once, the half copy goes and nothing
// is written.
TEST_F(WizardTest, BreakDuringALargeFileStopsTheRun) {
    const QString big = scene.WriteFile("src/big.bin", test::Pattern(64 << 20));
    scene.AddLinked("", "Big", big);
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    ExportUpTo(wizard, 3);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    bool breakShownDuringRun = false;
    bool pressed = false;
    scene.person.WhenEventsRun([&] {
        breakShownDuringRun |= wizard.btnBreak->isVisible();
        if (pressed || !wizard.labProgressInfo->text().endsWith(big)) return;
        pressed = true;
        // Queued as the window system queues keys: only a run that lets the person's input
        // in between chunks sees it.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                wizard.windowHandle(), type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    });

    wizard.Next();

    EXPECT_TRUE(breakShownDuringRun);
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_NE(scene.person.LastText(), "Exporting data has completed!");
    EXPECT_EQ(engine.Step(), 3);
    EXPECT_TRUE(wizard.btnFinish->isVisible());
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(QFileInfo::exists(CopyOf(target, big)));
    EXPECT_FALSE(QFileInfo::exists(CopyOf(target, single)));  // after the large file
    EXPECT_FALSE(QFileInfo::exists(target + "/Tavlo"));
    // No half copy under a name of its own: only the folder copied before is there.
    EXPECT_EQ(QDir(QFileInfo(CopyOf(target, big)).path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"docs"}));
}

// While the copy runs, closing the window is refused: Break is the way out.
TEST_F(WizardTest, TheWindowStaysOpenWhileTheCopyRuns) {
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    ExportUpTo(wizard, 3);
    bool stayed = true;
    int tries = 0;
    scene.person.WhenEventsRun([&] {
        if (!wizard.Running() || tries++ > 0) return;
        wizard.reject();
        stayed = wizard.isVisible();
    });
    Click(wizard.btnNext);
    EXPECT_GT(tries, 0);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

// The bulk commands of step 4 never check a drive root; a click still can.
// A link to the file-system root gives the file tree a top node that shows its name, "/",
// above the linked folders and files it holds.
TEST_F(WizardTest, TheRootFolderShowsItsNameInTheFileTree) {
    scene.AddLinked("", "Everything", "/");
    TQvExport engine(scene.package, person);
    TfrmExport wizard(engine, person, {});
    ExportUpTo(wizard, 3);
    const QAbstractItemModel* files = wizard.treeFile->model();
    QStringList tops;
    for (int row = 0; row < files->rowCount(); ++row)
        tops << files->index(row, 0).data().toString();
    EXPECT_TRUE(tops.contains("/")) << tops.join(u'|').toStdString();
    EXPECT_FALSE(tops.contains(QString())) << tops.join(u'|').toStdString();
}

TEST_F(WizardTest, BulkCommandsLeaveDriveRootsUnchecked) {
    FileTree files;
    FileInfoRow root;
    root.path = "/";
    FileInfoRow inside;
    inside.path = single;
    inside.isFile = true;
    TNode* rootNode = files.Add(nullptr, root);
    TNode* insideNode = files.Add(rootNode, inside);
    TNodeTree& tree = files.Tree();
    const struct {
        MarkCommand command;
        TNode* chosen;
        int rootMark;
        int insideMark;
    } cases[] = {
        {MarkCommand::SelectAll, nullptr, kUnchecked, kChecked},
        {MarkCommand::UnselectAll, nullptr, kUnchecked, kUnchecked},
        {MarkCommand::SelectChildren, rootNode, kUnchecked, kChecked},
        {MarkCommand::UnselectChildren, rootNode, kUnchecked, kUnchecked},
        {MarkCommand::SelectNode, insideNode, kUnchecked, kChecked},
        {MarkCommand::UnselectNode, insideNode, kUnchecked, kUnchecked},
        {MarkCommand::SelectNode, rootNode, kUnchecked, kUnchecked},
    };
    for (const auto& c : cases) {
        ApplyMarkCommand(c.command, tree, c.chosen, &files);
        EXPECT_EQ(rootNode->StateIndex(), c.rootMark) << static_cast<int>(c.command);
        EXPECT_EQ(insideNode->StateIndex(), c.insideMark) << static_cast<int>(c.command);
    }
    ToggleMark(rootNode);
    EXPECT_EQ(rootNode->StateIndex(), kChecked);
    // Only Select ALL and UnSelect ALL are shown in the menu.
    QWidget parent;
    WizardMarkMenu menu([](MarkCommand) {}, &parent);
    QStringList shown;
    for (QAction* item : menu.actions())
        if (item->isVisible()) shown << item->text();
    EXPECT_EQ(shown, QStringList({"Select ALL", "UnSelect ALL"}));
}

}  // namespace
}  // namespace tavlo
