/*
 * Applies long runs of random edits to one scene and checks the undo history after every step.
 * RandomEditor keeps the text of the tree for each number of done entries, so an undo or redo is
 * right when the tree equals the text kept for the new number. An ordinary edit must either add
 * one entry, and with it one text, or leave both the journal and the tree alone. One test runs
 * this on small trees built from a seed, the other on a generated package loaded from disk. The
 * journal must be empty when a RandomEditor is made.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <random>

#include "editing/NodeEdits.h"
#include "editing/Setlinkerfile.h"
#include "model/UndoKinds.h"
#include "support/TreeFixture.h"

#include "EditingScene.h"

namespace tavlo::test {
namespace {

// Says Yes to every question, as a person who confirms everything would.
class ConfirmingPerson : public SilentPerson {
  public:
    // Returns Yes whatever the default button is. If questions were declined, deletes and the
    // emptying of the bin would never get into the history.
    Button Ask(const QString&, Icon, Buttons, Button) override { return Yes; }
};

// The order gives each value its number, which is what the failure messages print and what a seed
// picks. Inserting or moving a value therefore changes the run that every seed produces.
enum class Op {
    AddRoot,
    AddChild,
    Rename,
    ToRecycleBin,
    DeleteForGood,
    EmptyRecycleBin,
    Cut,
    Copy,
    Paste,
    HyperlinkInTree,
    HyperlinkInLinks,
    LayUp,
    LayDown,
    LayLeft,
    LayRight,
    DragNode,
    DropOnTree,
    DropOnList,
    DeleteLink,
    ChangeProperty,
    Undo,
    Redo,
    // Must stay last, as it is the bound for the random choice. A new value goes above it and
    // needs its own case in Apply.
    kCount
};

// Random edits of one package, checking after every step that an undo or a redo gives
// exactly the tree that stood at that point of the history, and that the journal's
// commands tell the truth.
class RandomEditor {
  public:
    // Keeps the present tree as the text for no done entries, which fits only an empty journal.
    RandomEditor(EditingScene& scene, unsigned seed) : scene_(scene), random_(seed) {
        states_.push_back(Describe());
    }

    void Run(int steps) {
        // A failed ASSERT leaves just the function it stands in, so the loop looks for failures
        // itself. Otherwise one wrong tree would be reported again at every later step.
        for (int step = 0; step < steps && !::testing::Test::HasFailure(); ++step) Step();
    }

    // Undoes every entry, then redoes every one.
    void UndoAllThenRedoAll() {
        // The run may have ended with some entries undone. The redos go on past that point to the
        // last entry, so the end is compared with the full count and the last text, not with where
        // the run stopped.
        const int count = scene_.journal.Count();
        while (scene_.journal.EntryToUndo()) Replay(Op::Undo);
        EXPECT_EQ(Describe(), states_.front());
        while (scene_.journal.EntryToRedo()) Replay(Op::Redo);
        EXPECT_EQ(scene_.journal.Done(), count);
        EXPECT_EQ(Describe(), states_.back());
    }

  private:
    QString Describe() const { return DescribeTreeWithLinks(scene_.Tree()); }

    // Gives 0 to below - 1, so Pick(3) is 0, 1 or 2. The argument must be above zero, as it is the
    // divisor; callers test for an empty tree first.
    int Pick(int below) { return static_cast<int>(random_() % unsigned(below)); }

    void SelectRandomNode() {
        TNodeTree& tree = scene_.Tree();
        // One time in eight nothing is selected, so the commands also meet a null node. The test
        // for an empty tree comes before the choice of a node, which would otherwise divide by
        // zero.
        scene_.package.Select(Pick(8) == 0 || tree.IsEmpty() ? nullptr
                                                             : tree.NodeAt(Pick(tree.Count())));
    }

    QString RandomName() {
        // Chosen to clash and to need cleaning: two differ in case only, one begins with a blank,
        // one holds a line break, one is empty and one is not ASCII.
        static const char* const names[] = {"a", "A", "b", " b", "New Node", "x\ny", "", "Ä"};
        return QString::fromUtf8(names[Pick(std::size(names))]);
    }

    void Step() {
        // Emptying the bin is rare, so that the bin fills up between two.
        Op op = static_cast<Op>(Pick(int(Op::kCount)));
        // Three out of four picks turn into a paste, which also helps the tree to grow.
        if (op == Op::EmptyRecycleBin && Pick(4) != 0) op = Op::Paste;
        // A replay moves among the kept texts without adding one, and does its own checks.
        if (op == Op::Undo || op == Op::Redo) {
            Replay(op);
            return;
        }
        SelectRandomNode();
        const TNode* selected = scene_.package.Selected();
        // The name is copied before the edit. The pointer is followed again only after a drag,
        // since a delete may have taken the node away.
        const QString name = selected ? selected->Text() : QString();
        const int done = scene_.journal.Done();
        Apply(op);
        if (op == Op::DragNode && selected && selected->Text() != name) {
            // Undone, a drag leaves its node the name it took among its new siblings, so
            // the trees before it no longer come back as they stood: the history starts
            // again from here.
            scene_.journal.Clear();
            // One text for zero entries, the proportion CheckJournal demands.
            states_ = {Describe()};
        } else if (scene_.journal.Done() == done + 1) {
            // An edit made after some undos drops the entries that could be redone, so their texts
            // go too. With five entries and two undone, done is 3 and six texts are kept: four
            // remain, and the new one becomes number 4.
            states_.resize(size_t(done + 1));
            states_.push_back(Describe());
            const QString kind = scene_.journal.EntryToUndo()->name;
            EXPECT_EQ(scene_.Undo(), "&Undo(" + kind + ")");
        } else {
            // The edit was refused or had nothing to do. Comparing the tree as well catches an
            // edit that changed something without recording it.
            EXPECT_EQ(scene_.journal.Done(), done) << "op " << int(op);
            EXPECT_EQ(Describe(), states_[size_t(done)]) << "op " << int(op);
        }
        CheckJournal();
    }

    // Most commands are handed the selection even when it is null, as they have to cope with that.
    // Only renaming and deleting a link need a node and are skipped without one.
    void Apply(Op op) {
        TNodeEditor& editor = scene_.editor;
        switch (op) {
            case Op::AddRoot:
                editor.AddRootNode();
                break;
            case Op::AddChild:
                editor.AddChildNode(scene_.Selected());
                break;
            case Op::Rename:
                // A refused name changes nothing; the window would tell it.
                if (TNode* node = scene_.Selected()) (void)editor.Rename(node, RandomName());
                break;
            case Op::ToRecycleBin:
                editor.Delete(scene_.Selected(), false);
                break;
            case Op::DeleteForGood:
                editor.Delete(scene_.Selected(), true);
                break;
            case Op::EmptyRecycleBin:
                editor.EmptyRecycleBin();
                break;
            case Op::Cut:
                editor.Cut(scene_.Selected());
                break;
            case Op::Copy:
                editor.Copy(scene_.Selected());
                break;
            case Op::Paste:
                editor.Paste(scene_.Selected());
                break;
            case Op::HyperlinkInTree:
                editor.HyperlinkAsPasteInTree(scene_.Selected());
                break;
            case Op::HyperlinkInLinks:
                editor.HyperlinkAsPasteInLinks(scene_.Selected());
                break;
            case Op::LayUp:
                scene_.laying.LayUp(SelectedOrdinaryNode());
                break;
            case Op::LayDown:
                scene_.laying.LayDown(SelectedOrdinaryNode());
                break;
            case Op::LayLeft:
                scene_.laying.LayLeft(SelectedOrdinaryNode());
                break;
            case Op::LayRight:
                scene_.laying.LayRight(SelectedOrdinaryNode());
                break;
            case Op::DragNode:
                scene_.laying.DropNode(scene_.Selected(), RandomDropPoint());
                break;
            case Op::DropOnTree:
                scene_.treeDrop.HandleDrop(RandomItems(), RandomDropPoint());
                break;
            case Op::DropOnList:
                scene_.listDrop.HandleDrop(RandomItems(), scene_.Selected());
                break;
            case Op::DeleteLink:
                // The position runs from 0 to the number of links, so one past the last is tried
                // too. The added 1 also keeps Pick from being given zero.
                if (TNode* node = scene_.package.Selected())
                    editor.DeleteLink(node, Pick(node->LinkCount() + 1));
                break;
            case Op::ChangeProperty:
                ChangeProperty();
                break;
            // Step sends undo and redo to Replay, so nothing happens here. They are listed so that
            // the switch names every value.
            case Op::Undo:
            case Op::Redo:
            case Op::kCount:
                break;
        }
    }

    DropPoint RandomDropPoint() {
        TNodeTree& tree = scene_.Tree();
        const auto area = static_cast<DropArea>(Pick(4));
        // Below the nodes there is no node to point at, and an empty tree has none to offer; in
        // both cases the point carries null.
        return {area, area == DropArea::BelowNodes || tree.IsEmpty()
                          ? nullptr
                          : tree.NodeAt(Pick(tree.Count()))};
    }

    // One to three files or addresses, names clashing among themselves and with the tree.
    std::vector<DroppedItem> RandomItems() {
        // "/" has no file name to make a node name from, and the "Doc" given with the address
        // differs from the file doc in case only.
        static const DroppedItem items[] = {{"/tmp/a.txt", {}}, {"/srv/A.pdf", {}},
                                            {"/tmp/doc", {}},   {"https://example.org/", "Doc"},
                                            {"/", {}},          {"/tmp/é.txt", {}}};
        std::vector<DroppedItem> picked;
        // Takes one to three. The same item can come up more than once, so a single drop can clash
        // with itself.
        for (int count = Pick(3) + 1; count > 0; --count)
            picked.push_back(items[Pick(std::size(items))]);
        return picked;
    }

    // The property editor on the selected node: one record's path changed, added or
    // deleted, then OK. A new first path can move the node among its siblings.
    void ChangeProperty() {
        TNode* node = SelectedOrdinaryNode();
        if (!node) return;
        static const char* const paths[] = {"/tmp/b.pdf", "http://example.org/x", "", "/tmp/z"};
        TSetLinkerFile editor(scene_.package, scene_.journal, scene_.host, scene_.person, node);
        // Moves on by zero to two records without looking at how many the node has, so it can step
        // past the last one.
        for (int steps = Pick(3); steps > 0; --steps) editor.Next();
        // One time in three the record is deleted; otherwise its path is replaced, sometimes by an
        // empty one.
        if (Pick(3) == 0)
            editor.Delete();
        else
            editor.path = QString::fromUtf8(paths[Pick(std::size(paths))]);
        editor.Ok();
    }

    // The arrows move the special nodes too, which would leave the roots where the
    // checks below expect them.
    TNode* SelectedOrdinaryNode() const {
        TNode* node = scene_.package.Selected();
        // With nothing selected both branches give null, so callers need only one test.
        return IsSpecialNode(node) ? nullptr : node;
    }

    void Replay(Op op) {
        TUndoJournal& journal = scene_.journal;
        const int done = journal.Done();
        // Read before the replay, because afterwards the journal already points to a different
        // entry.
        const bool possible = op == Op::Undo ? journal.EntryToUndo() : journal.EntryToRedo();
        if (op == Op::Undo)
            scene_.editor.Undo();
        else
            scene_.editor.Redo();
        // With 3 done, an undo must lead to 2 and a redo to 4; with nothing to replay it stays at
        // 3. The count is asserted first because the next check uses it as an index.
        const int expected = possible ? done + (op == Op::Undo ? -1 : 1) : done;
        ASSERT_EQ(journal.Done(), expected);
        EXPECT_EQ(Describe(), states_[size_t(expected)]) << (op == Op::Undo ? "undo" : "redo");
        // The caption has a space before the bracket only after a replay. If nothing was replayed,
        // it may still be in the form of a fresh entry.
        if (possible && expected > 0) {
            EXPECT_EQ(scene_.Undo(), "&Undo (" + journal.EntryToUndo()->name + ")");
        }
        CheckJournal();
    }

    void CheckJournal() {
        const TUndoJournal& journal = scene_.journal;
        // One text more than entries, as the tree before the first entry counts too.
        ASSERT_EQ(states_.size(), size_t(journal.Count() + 1));
        EXPECT_LE(journal.Count(), kUndoLimit);
        EXPECT_EQ(journal.UndoCommand().enabled, journal.Done() > 0);
        EXPECT_EQ(journal.RedoCommand().enabled, journal.Count() > journal.Done());
        if (journal.Done() == 0) {
            EXPECT_EQ(journal.UndoCommand().caption, "&Undo");
        }
        // Entries count from 0, so the one at Done() is the next to redo: with 3 of 5 done that is
        // index 3, the fourth. A redo caption has the space in every case.
        const QString redo = journal.Count() == journal.Done()
                                 ? QStringLiteral("&Redo")
                                 : "&Redo (" + journal.At(journal.Done()).name + ")";
        EXPECT_EQ(journal.RedoCommand().caption, redo);
        // The special nodes are never lost or doubled.
        const TNode* bin = scene_.package.RecycleBin();
        const TNode* bookmark = scene_.package.Bookmark();
        // Asserted, as the checks below follow both pointers.
        ASSERT_TRUE(bin && bookmark);
        EXPECT_TRUE(IsSpecialNode(bin) && !bin->Parent() && bin->Tree() == &scene_.Tree());
        EXPECT_TRUE(IsSpecialNode(bookmark) && !bookmark->Parent() &&
                    bookmark->Tree() == &scene_.Tree());
    }

    EditingScene& scene_;
    // All choices draw from this one generator, so an extra pick anywhere changes everything after
    // it for the same seed.
    std::mt19937 random_;
    // The tree after each number of done entries, from none on.
    std::vector<QString> states_;
};

// A random tree of a few dozen nodes, some with links of each kind.
void BuildRandomTree(EditingScene& scene, unsigned seed) {
    std::mt19937 random(seed);
    TNodeTree& tree = scene.Tree();
    // The numbers 7 and 5 in the random choices below are the lengths of these two arrays and must
    // change with them.
    static const char* const names[] = {"doc", "Doc", "photos", "Music", "z", "é", "中文"};
    static const char* const paths[] = {"/tmp/a.txt", "http://example.org", "/tmp/b.pdf",
                                        "mailto:me@example.org", ""};
    for (int i = 0; i < 40; ++i) {
        // While only the two special nodes exist, new nodes become roots. After that about two in
        // three go under the first or second node of the tree, which may itself be a child, so
        // deeper levels can arise.
        TNode* parent = tree.Count() > 2 && random() % 3 ? tree.NodeAt(int(random() % 2)) : nullptr;
        // If the chosen parent is Bookmark or the bin, the node becomes a root instead.
        if (parent && IsSpecialNode(parent)) parent = nullptr;
        TNode* node = tree.Insert(parent, -1, QString::fromUtf8(names[random() % 7]));
        for (unsigned links = random() % 3; links > 0; --links)
            AddLink(node, "Local OR LAN", QString::fromUtf8(paths[random() % 5]));
    }
    // Put in order before the first text is taken. If an edit sorted the siblings for the first
    // time later on, its undo could not give back the unsorted tree.
    tree.SortAll();
}

TEST(RandomEdits, EveryUndoAndRedoGivesBackTheTreeOfThatStep) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        ConfirmingPerson person;
        EditingScene scene{person};
        BuildRandomTree(scene, seed);
        RandomEditor editor(scene, seed);
        editor.Run(150);
        editor.UndoAllThenRedoAll();
        // Stops at the first seed that fails, which the trace above names, so its messages are not
        // buried under those of later seeds.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(RandomEdits, AGeneratedPackageSurvivesRandomEditsAndTheirUndo) {
    QTemporaryDir dir;
    // The script writes the package into the temporary directory, which is removed when dir goes
    // out of scope. The test needs python3 and fails here if the script cannot run.
    ASSERT_EQ(QProcess::execute("python3", {TAVLO_MAKE_PACKAGE, "10000", dir.path()}), 0);
    ConfirmingPerson person;
    EditingScene scene{person};
    ASSERT_FALSE(scene.package.Load(dir.path(), QString()).Failed());
    // The seeds share one package, and each starts from the tree the one before it left with all
    // its entries redone.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        RandomEditor editor(scene, seed);
        // Every step writes out the whole tree as text and most keep a copy, so time and memory
        // grow with both the steps and the size of the package.
        editor.Run(60);
        editor.UndoAllThenRedoAll();
        // The next RandomEditor begins with a single text, which matches only a journal without
        // entries.
        scene.journal.Clear();
    }
}

}  // namespace
}  // namespace tavlo::test
