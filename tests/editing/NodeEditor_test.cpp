/*
 * Tests of the node editor, run on a small scene that joins a package, an undo journal, a
 * clipboard, an edit host and a scripted person. Each test builds a tree from tab-indented lines,
 * names a node, runs a command and compares the tree written out as text, often with the undo
 * caption, the selection or the journal count. An answer has to be scripted before the command
 * that asks for it. Undo tests take a text of the tree before and after an edit and compare it
 * again after each replay, so a lost link or a changed order shows up as a difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editing/NodeEdits.h"
#include "model/LinkRecord.h"
#include "model/NodeNaming.h"
#include "model/NodePaths.h"
#include "model/UndoKinds.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

#include "EditingScene.h"

namespace tavlo::test {
namespace {

using Icon = PersonInterface::Icon;

// Both texts are compared whole with what the person was asked, so the leading space of the second
// one counts.
const QString kAskDelete = "Are you sure to delete Node?";
const QString kAskRecycle = " Are you sure you wish to Move Node To Recycle bin?";

// One line per node, each ending in a line break, so that lines can be searched for.
QString Lines(const TNodeTree& tree) {
    return DescribeTree(tree) + '\n';
}
// Adds each link in brackets after the name, as kind, colon and path: a child Src with one file
// reads "\tSrc [Local OR LAN:/s.txt]". The special nodes carry a link with an empty path, as in
// "Bookmark [Book Mark:]".
QString LinkLines(const TNodeTree& tree) {
    return DescribeTreeWithLinks(tree) + '\n';
}

// GoogleTest makes a new fixture for each test, so every test starts with its own tree, journal
// and clipboard and with no answers left over.
class NodeEditorTest : public ::testing::Test {
  protected:
    QString Describe() { return LinkLines(scene_.Tree()); }
    QString SelectedPath() { return NodePath(scene_.package.Selected()); }

    ScriptedPerson person_;
    // Must stay below person_: members are built in the order they are declared, and the scene is
    // given the person when it is built.
    EditingScene scene_{person_};
};

// ---- Adding and renaming ---------------------------------------------------------------

TEST_F(NodeEditorTest, RootsAreNamedFreelyAndOpenForEditing) {
    // The first name is free. The next two clash with it and take the numbers 1 and 2, so
    // numbering starts at the second node.
    for (const char* expected : {"New Root Node", "New Root Node1", "New Root Node2"}) {
        TNode* node = scene_.editor.AddRootNode();
        EXPECT_EQ(node->Text(), expected);
        EXPECT_EQ(scene_.host.editing.Get(), node);
        EXPECT_EQ(scene_.package.Selected(), node);
    }
    // New roots go above the two special nodes, in the order they were added.
    EXPECT_EQ(Lines(scene_.Tree()),
              "New Root Node\nNew Root Node1\nNew Root Node2\nBookmark\nRecycle Bin\n");
    // A freshly recorded entry has no space before the bracket. Once an undo or redo has run, the
    // caption reads "&Undo (...)" with a space; other tests here rely on that difference.
    EXPECT_EQ(scene_.Undo(), "&Undo(Add Root Node)");
    EXPECT_TRUE(scene_.package.IsModified());
}

TEST_F(NodeEditorTest, ChildrenGoUnderTheSelectedNodeIncludingTheSpecialOnes) {
    // A already holds a "New Node", so the next child there becomes "New Node1". The bin has none,
    // so its child gets the plain name: names are made unique among siblings, not over the whole
    // tree.
    scene_.Build({"A", "\tNew Node"});
    EXPECT_EQ(scene_.editor.AddChildNode(nullptr), nullptr);  // nothing selected
    scene_.Select("A");
    EXPECT_EQ(scene_.editor.AddChildNode(scene_.Selected())->Text(), "New Node1");
    scene_.Select("Recycle Bin");
    TNode* inBin = scene_.editor.AddChildNode(scene_.Selected());
    EXPECT_EQ(NodePath(inBin), "Recycle Bin\\New Node");
    EXPECT_EQ(scene_.package.Selected(), inBin);
    EXPECT_EQ(scene_.Undo(), "&Undo(Add Child Node)");
}

// A refusal comes back for the window to tell: the editor shows nothing itself.
TEST_F(NodeEditorTest, RenameRefusesASiblingsNameInAnyCase) {
    scene_.Build({"Alpha", "Beta"});
    TNode* beta = scene_.Select("Beta");
    // The clash is found although the case differs. The cause quotes both names as written, the
    // sibling's "Alpha" and the typed "aLPHA".
    const Outcome<NameChange> renamed = scene_.editor.Rename(beta, "aLPHA");
    ASSERT_FALSE(renamed);
    EXPECT_EQ(renamed.Why().message,
              "The same name between Appointed node and Current Node ,please rename.");
    EXPECT_EQ(renamed.Why().cause, "\"Alpha\" already has the name \"aLPHA\".");
    EXPECT_EQ(renamed.Why().icon, Icon::None);
    EXPECT_EQ(beta->Text(), "Beta");
    EXPECT_TRUE(person_.AllShown().empty());
    // A refused rename must leave no entry behind, or the next undo would appear to do nothing.
    EXPECT_EQ(scene_.journal.Count(), 0);
}

// A name holding "\\" cannot be reached by any node path; it used to be taken.
TEST_F(NodeEditorTest, RenameRefusesANameWithABackslash) {
    scene_.Build({"Alpha"});
    TNode* alpha = scene_.Select("Alpha");
    // The backslash stands inside a name, alone, and after leading blanks. In the last case the
    // refusal quotes the cleaned name "Work\Memo", not what was typed, which is why the expected
    // text goes through CleanNodeName.
    for (const QString typed : {"Al\\pha", "\\", " \tWork\\Memo"}) {
        SCOPED_TRACE(typed.toStdString());
        const Outcome<NameChange> renamed = scene_.editor.Rename(alpha, typed);
        ASSERT_FALSE(renamed);
        EXPECT_EQ(renamed.Why().Text(), NameRefusal(CleanNodeName(typed)));
        EXPECT_TRUE(renamed.Why().message.contains("cannot be a node's name"));
        EXPECT_EQ(renamed.Why().icon, Icon::Error);
        EXPECT_EQ(alpha->Text(), "Alpha");
    }
    EXPECT_TRUE(person_.AllShown().empty());
    EXPECT_EQ(scene_.journal.Count(), 0);
}

TEST_F(NodeEditorTest, TypedNamesLoseLeadingBlanksAndLineBreaks) {
    scene_.Build({"Alpha", "Beta", "Gamma"});
    struct Case {
        const char* node;
        const char* typed;
        const char* applied;
    };
    // The cases share one tree and depend on their order: the third renames the node the first one
    // made, the fourth the node the second one made. In the first, the leading tab and spaces go,
    // then the line feed and the carriage return, which leaves "TwoLines".
    for (const Case c : {Case{"Beta", "\t  Two\nLines\r", "TwoLines"},
                         // The clash comes from the cleaning alone: made unique, not refused.
                         Case{"Gamma", "  alpha", "alpha1"},
                         Case{"TwoLines", "twolines", "twolines"},  // its own name in other case
                         Case{"alpha1", "", ""}}) {                 // an empty name is taken
        TNode* node = scene_.Select(c.node);
        ASSERT_NE(node, nullptr) << c.node;
        const Outcome<NameChange> renamed = scene_.editor.Rename(node, c.typed);
        ASSERT_TRUE(renamed) << c.typed;
        EXPECT_TRUE(renamed->Changed());
        EXPECT_EQ(node->Text(), c.applied);
        // The result reports the name the node had before the call, and the name applied rather
        // than the one typed.
        EXPECT_EQ(renamed->oldName, c.node);
        EXPECT_EQ(renamed->newName, c.applied);
    }
    EXPECT_TRUE(person_.AllShown().empty());
    EXPECT_EQ(scene_.Undo(), "&Undo(Rename)");
}

TEST_F(NodeEditorTest, RenamingToTheSameNameRecordsNothing) {
    scene_.Build({"Alpha"});
    // An unchanged name counts as success with nothing changed. It is not refused as a clash with
    // the node itself, and it makes no undo entry.
    const Outcome<NameChange> renamed = scene_.editor.Rename(scene_.Select("Alpha"), "Alpha");
    ASSERT_TRUE(renamed);
    EXPECT_FALSE(renamed->Changed());
    EXPECT_EQ(scene_.journal.Count(), 0);
}

// ---- Deleting and the recycle bin ------------------------------------------------------

TEST_F(NodeEditorTest, DeleteAsksTheQuestionThatFitsWhereTheNodeIs) {
    struct Case {
        const char* node;
        bool forGood;
        QString question;
        const char* after;  // the roots and the bin's children afterwards
    };
    // A goes into the bin and lands before Old. Old is in the bin already, so it is removed
    // outright and gets the plain question although forGood is false. B is deleted for good and
    // never reaches the bin.
    for (const Case& c : {Case{"A", false, kAskRecycle, "B|Bookmark|Recycle Bin|\tA|\tOld|"},
                          Case{"Recycle Bin\\Old", false, kAskDelete, "A|B|Bookmark|Recycle Bin|"},
                          Case{"B", true, kAskDelete, "A|Bookmark|Recycle Bin|\tOld|"}}) {
        // Every case gets its own scene, so that one deletion cannot change the tree the next case
        // expects.
        EditingScene scene{person_};
        scene.Build({"A", "B"});
        // Inserted straight into the tree and not through the editor, so it leaves no undo entry.
        scene.Tree().Insert(scene.package.RecycleBin(), -1, QStringLiteral("Old"));
        ASSERT_NE(scene.Select(c.node), nullptr);
        // The person is shared by all the cases, so questions from the previous round must go
        // before the texts are compared with a single question.
        person_.ClearTexts();
        person_.Answer(PersonInterface::Yes);
        scene.editor.Delete(scene.Selected(), c.forGood);
        EXPECT_EQ(person_.Texts(), QStringList{c.question}) << c.node;
        // Line breaks become bars, which lets a whole tree stand in one short expected string.
        EXPECT_EQ(Lines(scene.Tree()).replace('\n', '|'), c.after) << c.node;
    }
}

TEST_F(NodeEditorTest, DeclinedDeletesChangeNothing) {
    scene_.Build({"A"});
    // Both kinds of delete ask first, and a No to either must leave the tree and the journal as
    // they were.
    for (bool forGood : {false, true}) {
        scene_.Select("A");
        person_.Answer(PersonInterface::No);
        scene_.editor.Delete(scene_.Selected(), forGood);
        EXPECT_EQ(Lines(scene_.Tree()), "A\nBookmark\nRecycle Bin\n");
        EXPECT_EQ(scene_.journal.Count(), 0);
    }
}

TEST_F(NodeEditorTest, SpecialNodesStayButTheDeleteStillMarksTheModifiedFlag) {
    for (const char* special : {"Bookmark", "Recycle Bin"}) {
        for (bool forGood : {false, true}) {
            // Reset in every round, so that each of the four deletes has to set the flag itself
            // and cannot pass on an earlier one's work.
            scene_.package.SetModified(false);
            scene_.Select(special);
            scene_.editor.Delete(scene_.Selected(), forGood);
            EXPECT_TRUE(scene_.package.IsModified());
        }
    }
    // No answer is scripted above because no question is expected: a special node is turned down
    // before the person is asked.
    EXPECT_TRUE(person_.AllShown().empty());
    EXPECT_EQ(Lines(scene_.Tree()), "Bookmark\nRecycle Bin\n");
}

TEST_F(NodeEditorTest, MovingToTheRecycleBinSelectsTheNodeThatTookItsPlace) {
    scene_.Build({"A", "\tA1"});
    scene_.Select("A");
    person_.Answer(PersonInterface::Yes);
    scene_.editor.Delete(scene_.Selected(), false);
    // A stood in row 0 of the roots. With A gone, Bookmark has that row and becomes the selected
    // node.
    EXPECT_EQ(SelectedPath(), "Bookmark");
    EXPECT_EQ(Lines(scene_.Tree()), "Bookmark\nRecycle Bin\n\tA\n\t\tA1\n");
    EXPECT_EQ(scene_.Undo(), "&Undo(Move To Recycle bin)");
    // Indexes count all nodes from the top, children included, and -1 as parent means a root.
    // Before the move the order is A 0, A1 1, Bookmark 2, Recycle Bin 3, so the node is 0 and the
    // target 3. Afterwards it is Bookmark 0, Recycle Bin 1, A 2, so the moved index is 2, counted
    // in the new tree.
    const UndoEntry& entry = scene_.journal.At(0);
    EXPECT_EQ(entry.move.NodeIndex, 0);
    EXPECT_EQ(entry.move.ParentIndex, -1);
    EXPECT_EQ(entry.move.TargetIndex, 3);
    EXPECT_EQ(entry.move.MovedIndex, 2);
}

TEST_F(NodeEditorTest, DeletingTheLastNodeEmptiesTheWindow) {
    // Takes out the special nodes as well. With them in place the tree could not become empty,
    // since they refuse to be deleted.
    scene_.Tree().Clear();
    scene_.Build({"Only"});
    scene_.Select("Only");
    person_.Answer(PersonInterface::Yes);
    scene_.editor.Delete(scene_.Selected(), true);
    EXPECT_TRUE(scene_.Tree().IsEmpty());
    // The host is told exactly once that no node is left.
    EXPECT_EQ(scene_.host.emptied, 1);
}

TEST_F(NodeEditorTest, EmptyingTheRecycleBinRecordsEvenWhenItIsEmpty) {
    person_.Answer(PersonInterface::Yes);
    scene_.editor.EmptyRecycleBin();
    EXPECT_EQ(person_.Texts(), QStringList{"Really Empty Recycle bin?"});
    EXPECT_EQ(scene_.Undo(), "&Undo(Empty Recycle bin)");
    // Nothing was in the bin, yet the entry counts as one that can be undone.
    EXPECT_TRUE(scene_.journal.UndoCommand().enabled);
}

TEST_F(NodeEditorTest, EmptyingTheRecycleBinAndUndoingItBringsTheNodesBackWithLinks) {
    scene_.Build({"A|Local OR LAN|/a.txt", "\tA1|Local OR LAN|http://x.org", "B"});
    // A takes its child A1 along, so the bin holds two levels and links on both before it is
    // emptied.
    for (const char* node : {"A", "B"}) {
        scene_.Select(node);
        person_.Answer(PersonInterface::Yes);
        scene_.editor.Delete(scene_.Selected(), false);
    }
    // Taken with links, so that nodes which came back without them would fail the comparison
    // below.
    const QString full = Describe();
    person_.Answer(PersonInterface::Yes);
    scene_.editor.EmptyRecycleBin();
    EXPECT_EQ(Lines(scene_.Tree()), "Bookmark\nRecycle Bin\n");
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), full);
    EXPECT_EQ(SelectedPath(), "Recycle Bin");
    scene_.editor.Redo();
    EXPECT_EQ(Lines(scene_.Tree()), "Bookmark\nRecycle Bin\n");
}

// ---- The node clipboard ----------------------------------------------------------------

TEST_F(NodeEditorTest, ACopyPastedTwiceGivesTwoChildrenUndoneOneAtATime) {
    scene_.Build({"Src|Local OR LAN|/s.txt", "\tC1|Local OR LAN|/c1.txt", "\tC2", "Target"});
    const QString before = Describe();
    scene_.Select("Src");
    scene_.editor.Copy(scene_.Selected());
    // Copying changes no node and so records nothing; only the two pastes can be undone.
    EXPECT_EQ(scene_.journal.Count(), 0);
    scene_.Select("Target");
    scene_.editor.Paste(scene_.Selected());
    const QString once = Describe();
    // Selected again so that the second paste goes under Target too, wherever the first one left
    // the selection.
    scene_.Select("Target");
    scene_.editor.Paste(scene_.Selected());
    // The tabs keep the originals out of the count: Src stands at the root without a tab and its
    // child C1 has one, while the pasted ones have one and two. Two matches therefore mean two
    // pasted copies.
    EXPECT_EQ(LinkLines(scene_.Tree()).count("\tSrc [Local OR LAN:/s.txt]\n"), 2);
    EXPECT_EQ(LinkLines(scene_.Tree()).count("\t\tC1 [Local OR LAN:/c1.txt]\n"), 2);
    EXPECT_EQ(scene_.Undo(), "&Undo(Paste)");
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), once);
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), before);
}

// The cut and the paste are separate entries. The first undo takes the node away from B, the
// second puts it back under A, and each stage is compared with the text taken there.
TEST_F(NodeEditorTest, CutAndPasteMoveTheSubtreeInTwoSteps) {
    scene_.Build({"A", "\tMoved|Local OR LAN|/m.txt", "\t\tChild", "B"});
    const QString before = Describe();
    scene_.Select("A\\Moved");
    scene_.editor.Cut(scene_.Selected());
    EXPECT_EQ(Lines(scene_.Tree()), "A\nB\nBookmark\nRecycle Bin\n");
    EXPECT_EQ(scene_.clipboard.Label(), "Cut");
    const QString cut = Describe();
    scene_.Select("B");
    scene_.editor.Paste(scene_.Selected());
    EXPECT_EQ(LinkLines(scene_.Tree()),
              "A\nB\n\tMoved [Local OR LAN:/m.txt]\n\t\tChild\nBookmark [Book Mark:]\n"
              "Recycle Bin [Recycle Station:]\n");
    EXPECT_EQ(scene_.Undo(), "&Undo(Paste)");
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), cut);
    // The space before the bracket is there because an undo has just run; the paste above was
    // fresh and had none.
    EXPECT_EQ(scene_.Undo(), "&Undo (Cut)");
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), before);
    EXPECT_FALSE(scene_.clipboard.IsEmpty());  // undoing a cut leaves the clip
}

TEST_F(NodeEditorTest, PasteWithoutSelectionMakesARootAndKeepsTheName) {
    scene_.Build({"A", "\tSame", "Same"});
    scene_.Select("A\\Same");
    scene_.editor.Copy(scene_.Selected());
    scene_.package.Select(nullptr);
    scene_.editor.Paste(scene_.Selected());
    // The copy becomes a third node called Same, beside a root of that name. Pasting does not add
    // a number as adding a new node does.
    EXPECT_EQ(Lines(scene_.Tree()), "A\n\tSame\nSame\nSame\nBookmark\nRecycle Bin\n");
}

TEST_F(NodeEditorTest, CutAndCopyLeaveTheSpecialNodesAlone) {
    for (const char* special : {"Bookmark", "Recycle Bin"}) {
        scene_.Select(special);
        scene_.editor.Copy(scene_.Selected());
        scene_.editor.Cut(scene_.Selected());
    }
    // One check covers both commands: neither puts anything on the clipboard, and the cut records
    // no entry.
    EXPECT_TRUE(scene_.clipboard.IsEmpty());
    EXPECT_EQ(scene_.journal.Count(), 0);
    EXPECT_EQ(Lines(scene_.Tree()), "Bookmark\nRecycle Bin\n");
}

TEST_F(NodeEditorTest, HyperlinkAsPasteNeedsACopiedNodeStillInTheTree) {
    scene_.Build({"Projects", "\tDoc", "Other"});
    // Tries both ways of pasting a hyperlink onto Other and demands an unchanged tree. It is
    // called once for each way in which there is no copied node to link to.
    const auto hyperlinkPasteDoesNothing = [&] {
        const QString before = Describe();
        scene_.Select("Other");
        scene_.editor.HyperlinkAsPasteInTree(scene_.Selected());
        scene_.editor.HyperlinkAsPasteInLinks(scene_.Selected());
        EXPECT_EQ(Describe(), before);
    };
    hyperlinkPasteDoesNothing();  // nothing copied
    scene_.Select("Projects\\Doc");
    scene_.editor.Copy(scene_.Selected());
    scene_.editor.Cut(scene_.Selected());  // a cut forgets the copied node
    hyperlinkPasteDoesNothing();
    // Undoes the cut, so that Doc is in the tree and can be copied afresh for the last case.
    scene_.editor.Undo();
    scene_.Select("Projects\\Doc");
    scene_.editor.Copy(scene_.Selected());
    scene_.Select("Projects\\Doc");
    person_.Answer(PersonInterface::Yes);
    scene_.editor.Delete(scene_.Selected(), true);  // the copied node is gone
    hyperlinkPasteDoesNothing();
}

TEST_F(NodeEditorTest, HyperlinkAsPasteInTheTreeMakesALinkNodeOpenForEditing) {
    scene_.Build({"Projects", "\tDoc", "Other", "\tZeta"});
    TNode* doc = scene_.Select("Projects\\Doc");
    scene_.editor.Copy(scene_.Selected());
    scene_.Select("Other");
    scene_.editor.HyperlinkAsPasteInTree(scene_.Selected());
    // The link node takes the name of the node it points to, which is why it is found as Doc under
    // Other.
    TNode* link = FindNodeByPath("Other\\Doc", scene_.Tree());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Row(), 0);  // hyperlink nodes come first among siblings
    ASSERT_EQ(link->LinkCount(), 1);
    // The record names its target twice: as text, the mark "{Hyperlink} " followed by the node
    // path, and as a reference to the node itself. Both must agree with the copied node.
    EXPECT_EQ(link->Links()->At(0)->FileDepositary, "Hyperlink");
    EXPECT_EQ(link->Links()->At(0)->FPlaceName, "{Hyperlink} Projects\\Doc");
    EXPECT_EQ(link->Links()->At(0)->LinkedNode.Get(), doc);
    EXPECT_EQ(scene_.host.editing.Get(), link);
    EXPECT_EQ(scene_.Undo(), "&Undo(Add Hyper-Link Node)");
}

TEST_F(NodeEditorTest, HyperlinkAsPasteInTheLinksListGoesSecond) {
    scene_.Build({"Doc", "Bare", "Linked|Local OR LAN|/own.txt", "\tx"});
    scene_.Select("Doc");
    scene_.editor.Copy(scene_.Selected());
    scene_.Select("Bare");
    scene_.editor.HyperlinkAsPasteInLinks(scene_.Selected());
    scene_.Select("Linked");
    scene_.editor.HyperlinkAsPasteInLinks(scene_.Selected());
    // Bare had no links, so an empty file record is put in first and the hyperlink still comes
    // second. Linked already has a first record, and the hyperlink simply follows it.
    const QString text = Describe();
    EXPECT_TRUE(text.contains("Bare [Local OR LAN:] [Hyperlink:{Hyperlink} Doc]\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Linked [Local OR LAN:/own.txt] [Hyperlink:{Hyperlink} Doc]\n"));
    EXPECT_EQ(scene_.Undo(), "&Undo(Add Hyper-Link To List View)");
    // Two undos, one for each node, the latest first.
    scene_.editor.Undo();
    scene_.editor.Undo();
    // The line break right after the name shows that the empty first record went away along with
    // the hyperlink. Bare is the top line although Doc was listed first, since the tree puts the
    // roots in order itself.
    EXPECT_TRUE(Describe().startsWith("Bare\n"));
    EXPECT_TRUE(Describe().contains("Linked [Local OR LAN:/own.txt]\n"));
}

TEST_F(NodeEditorTest, TheClipCarriesASubtreeIntoAnotherPackage) {
    scene_.Build({"Carried|Local OR LAN|/c.txt", "\tInside|Local OR LAN|http://in.org"});
    scene_.Select("Carried");
    scene_.editor.Copy(scene_.Selected());
    OpenPackage other;
    other.StartNew();
    TUndoJournal journal;
    RecordingEditHost host(other);
    // The second editor has its own package, journal and host but shares the clipboard, which is
    // the only way the subtree can reach it.
    TNodeEditor editor(other, journal, scene_.clipboard, host, person_);
    // No node is named, so the clip becomes a root, with its child and both links.
    editor.Paste(nullptr);
    EXPECT_EQ(LinkLines(other.Tree()),
              "Carried [Local OR LAN:/c.txt]\n\tInside [Local OR LAN:http://in.org]\n"
              "Bookmark [Book Mark:]\nRecycle Bin [Recycle Station:]\n");
    // The node copied belongs to the other package: no hyperlink to it here.
    EXPECT_EQ(scene_.clipboard.CopiedSource(other.Tree()), nullptr);
}

// ---- The node acted on -------------------------------------------------------------

// The commands act on the node their caller names, whatever the tree has selected: the
// window names its selection, tavlo-cli a node path.
TEST_F(NodeEditorTest, CommandsActOnTheNodeNamedNotOnTheSelection) {
    struct Case {
        const char* name;
        std::function<void(EditingScene&)> command;  // on "Target", while "Other" is selected
        const char* after;
    };
    // Looked up anew in each scene, because every case builds its own tree and a node pointer from
    // one means nothing in another.
    const auto target = [](EditingScene& scene) { return FindNodeByPath("Target", scene.Tree()); };
    const std::vector<Case> cases{
        {"add child", [&](EditingScene& s) { s.editor.AddChildNode(target(s)); },
         "Other|\tO1|Target|\tNew Node|\tT1|Bookmark|Recycle Bin|"},
        {"delete",
         [&](EditingScene& s) {
             // Scripted inside the command, since of these cases only the delete needs an answer.
             person_.Answer(PersonInterface::Yes);
             s.editor.Delete(target(s), false);
         },
         "Other|\tO1|Bookmark|Recycle Bin|\tTarget|\t\tT1|"},
        {"cut", [&](EditingScene& s) { s.editor.Cut(target(s)); },
         "Other|\tO1|Bookmark|Recycle Bin|"},
        {"copy and paste",
         [&](EditingScene& s) {
             // The source is not the selected node either, so the copy is tested along with the
             // paste.
             s.editor.Copy(FindNodeByPath("Other\\O1", s.Tree()));
             s.editor.Paste(target(s));
         },
         "Other|\tO1|Target|\tO1|\tT1|Bookmark|Recycle Bin|"},
        {"hyperlink in tree",
         [&](EditingScene& s) {
             // The expected text equals that of copy and paste, because Lines leaves links out.
             // This case checks where the new node goes, not what it points to.
             s.editor.Copy(FindNodeByPath("Other\\O1", s.Tree()));
             s.editor.HyperlinkAsPasteInTree(target(s));
         },
         "Other|\tO1|Target|\tO1|\tT1|Bookmark|Recycle Bin|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingScene scene{person_};
        scene.Build({"Other", "\tO1", "Target", "\tT1"});
        // Selects the wrong node on purpose. A command that used the selection would change the
        // lines under Other, which must stay as they are in every case.
        scene.Select("Other");
        c.command(scene);
        EXPECT_EQ(Lines(scene.Tree()).replace('\n', '|'), c.after);
    }
}

TEST_F(NodeEditorTest, LinksGoToAndLeaveTheNodeNamed) {
    scene_.Build({"Doc", "Target|Local OR LAN|/own.txt", "Other|Local OR LAN|/other.txt"});
    scene_.editor.Copy(scene_.Select("Doc"));
    TNode* target = FindNodeByPath("Target", scene_.Tree());
    scene_.Select("Other");
    scene_.editor.HyperlinkAsPasteInLinks(target);
    EXPECT_TRUE(
        Describe().contains("Target [Local OR LAN:/own.txt] [Hyperlink:{Hyperlink} Doc]\n"));
    EXPECT_TRUE(Describe().contains("Other [Local OR LAN:/other.txt]\n"));
    person_.Answer(PersonInterface::Yes);
    // Link positions count from 0, so 1 is the hyperlink added above and 0 the node's own file,
    // which must remain.
    scene_.editor.DeleteLink(target, 1);
    EXPECT_TRUE(Describe().contains("Target [Local OR LAN:/own.txt]\n"));
}

// ---- Replay ----------------------------------------------------------------------------

TEST_F(NodeEditorTest, UndoAndRedoWithNothingToDoChangeNothing) {
    // With an empty journal neither call may touch the tree or set the modified flag, so opening a
    // package and pressing undo does not make it look edited.
    scene_.editor.Undo();
    scene_.editor.Redo();
    EXPECT_FALSE(scene_.package.IsModified());
    EXPECT_FALSE(scene_.journal.UndoCommand().enabled);
    EXPECT_FALSE(scene_.journal.RedoCommand().enabled);
}

TEST_F(NodeEditorTest, ACutNodeComesBackAtItsIndexWithChildrenAndLinks) {
    scene_.Build({"A", "\tA0", "\tCut|Local OR LAN|/1.txt", "\t\tK1", "\t\tK2", "\tZ", "B"});
    TNode* cut = scene_.Select("A\\Cut");
    // These two links are added to the tree directly and are not in the journal. The cut has to
    // keep all three records, in order, for its undo to match.
    scene_.Tree().InsertLink(cut, -1, LinkRecord{"Local OR LAN", "/2.txt"});
    scene_.Tree().InsertLink(cut, -1, LinkRecord{"MAIL", "mailto:x@y.org"});
    const QString before = Describe();
    const int index = scene_.Tree().AbsoluteIndex(cut);
    scene_.editor.Cut(scene_.Selected());
    const QString after = Describe();
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), before);
    EXPECT_EQ(SelectedPath(), "A\\Cut");
    // The path alone would not show whether the node came back in its old position, so its index
    // in the whole tree is compared too.
    EXPECT_EQ(scene_.Tree().AbsoluteIndex(scene_.package.Selected()), index);
    scene_.editor.Redo();
    EXPECT_EQ(Describe(), after);
    EXPECT_EQ(scene_.clipboard.Label(), "Cut");
}

TEST_F(NodeEditorTest, ADeletedNodeComesBackEachTime) {
    scene_.Build({"A", "\tGone|Local OR LAN|/g.txt", "\t\tUnder"});
    const QString before = Describe();
    scene_.Select("A\\Gone");
    person_.Answer(PersonInterface::Yes);
    scene_.editor.Delete(scene_.Selected(), true);
    const QString after = Describe();
    // The second round shows that an entry can be used again after its own undo and redo. Just one
    // Yes is scripted, for the delete itself, and none for the replays.
    for (int round = 0; round < 2; ++round) {
        scene_.editor.Undo();
        EXPECT_EQ(Describe(), before);
        scene_.editor.Redo();
        EXPECT_EQ(Describe(), after);
    }
}

TEST_F(NodeEditorTest, UndoingARenameRestoresTheOrderAmongNodesOfTheSameName) {
    // Pasting keeps names, so siblings can share one; their order tells them apart.
    scene_.Build({"P", "\tSame|Local OR LAN|/first.txt", "\tSame|Local OR LAN|/second.txt"});
    const QString before = Describe();
    TNode* first = scene_.Select("P\\Same");
    // Both siblings have the path P\Same. This makes sure the lookup gave the first, the one with
    // /first.txt, before the rename relies on it.
    ASSERT_EQ(first->Row(), 0);
    ASSERT_TRUE(scene_.editor.Rename(first, "Zed"));
    const QString renamed = Describe();
    scene_.editor.Undo();
    // An undo that restored only the name could leave the two in swapped order. Their different
    // links make that visible in the text.
    EXPECT_EQ(Describe(), before);
    scene_.editor.Redo();
    EXPECT_EQ(Describe(), renamed);
    // Nothing is left to redo, so the caption names no entry.
    EXPECT_EQ(scene_.Redo(), "&Redo");
    EXPECT_EQ(scene_.Undo(), "&Undo (Rename)");
}

TEST_F(NodeEditorTest, AMoveToTheRecycleBinIsUndoneToItsPlace) {
    scene_.Build({"A", "\tA1", "\tA2", "\t\tDeep", "\tA3", "B"});
    const QString before = Describe();
    scene_.Select("A\\A2");
    person_.Answer(PersonInterface::Yes);
    scene_.editor.Delete(scene_.Selected(), false);
    // The text with the node in the bin, which the redo has to reproduce exactly, with Deep still
    // under A2.
    const QString after = Describe();
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), before);
    EXPECT_EQ(SelectedPath(), "A\\A2");
    scene_.editor.Redo();
    EXPECT_EQ(Describe(), after);
}

}  // namespace
}  // namespace tavlo::test
