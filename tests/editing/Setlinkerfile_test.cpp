/*
 * Drives the link editor without a window: a test sets the public path and description as typing
 * would, then calls a button's method directly. Edits gather in the editor's working copy, and the
 * node changes when Ok returns true, which records one journal step, or none if nothing differs.
 * Questions go to ScriptedPerson, so an answer has to be queued before the call that asks. Trees
 * are compared as the text of DescribeTreeWithLinks, so undo and redo are checked over the whole
 * tree. The last test deletes a link through the scene's own editor instead.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "editing/Setlinkerfile.h"
#include "model/LinkRecord.h"
#include "model/UndoKinds.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

#include "EditingScene.h"

namespace tavlo::test {
namespace {

using Icon = PersonInterface::Icon;

// Asked when the first record has no path and the person presses Next, Last or OK; Yes goes on
// with the empty record, No stays.
const QString kAskContinue = "The information inputted isn't integrated ! continue?";
// Shown for an empty path on a later record. It is a warning without a choice, so the move or OK
// is refused.
const QString kWarnIncomplete = "The information inputted isn't integrated!";
// Asked when Back or First leaves a record whose path is empty; Ok drops that record, Cancel keeps
// it and stays.
const QString kAskDeleteIncomplete = "Current Information isn't integrated, deleted?";
const QString kAskDelete = "Are you sure to delete current link setup?";

// GoogleTest makes a new fixture for each test, so trees, journal steps and queued answers do not
// carry over between tests.
class SetLinkerFileTest : public ::testing::Test {
  protected:
    // A node "N" with three file links, beside a category "A" holding "B".
    void BuildThreeLinks() {
        // A leading tab puts B below A, which gives the hyperlink test a node to name as A\B. The
        // second link has no description, so a text left over from the first would show up there.
        scene_.Build({"A", "\tB", "N"});
        TNode* node = scene_.Select("N");
        AddLink(node, LinkKind::LocalOrLan, "/one.txt", "first");
        AddLink(node, LinkKind::LocalOrLan, "/two.txt");
        AddLink(node, LinkKind::LocalOrLan, "http://three.org", "third");
    }
    // Selects the node in the package as well as handing it to the editor. Fields changed on the
    // returned editor stay out of the tree until Ok.
    TSetLinkerFile Open(const QString& node, int start = 0) {
        return TSetLinkerFile(scene_.package, scene_.journal, scene_.host, person_,
                              scene_.Select(node), start);
    }
    QString Describe() { return DescribeTreeWithLinks(scene_.Tree()); }

    // Must be declared before scene_, whose initializer takes it: members are built in declaration
    // order and destroyed in reverse.
    ScriptedPerson person_;
    EditingScene scene_{person_};
};

// ---- Opening and moving between records ------------------------------------------------

TEST_F(SetLinkerFileTest, OpeningShowsTheStartRecordWithItsCaptionAndButtons) {
    BuildThreeLinks();
    // Adds to the tree that already holds N, which the cases below still open.
    scene_.Build({"Empty", "One|Local OR LAN|/only.txt"});
    struct Case {
        const char* node;
        int start;
        const char* caption;
        const char* path;
        // Buttons().back is checked against first too, as both depend on a record lying before the
        // current one.
        bool first, last, remove;
    };
    // With three links, index 0 has nothing before it, so first is false; index 2 is the end, so
    // last is false; index 1 has both. Remove is false on opening a lone record as well as an
    // empty list. A node without links has its own caption, "File No:1" rather than "Link NO:1".
    const Case cases[] = {
        {"N", 0, "Link NO:1", "/one.txt", false, true, true},
        {"N", 2, "Link NO:3", "http://three.org", true, false, true},
        {"N", 1, "Link NO:2", "/two.txt", true, true, true},
        {"One", 0, "Link NO:1", "/only.txt", false, false, false},
        {"Empty", 0, "File No:1", "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 at %2").arg(c.node).arg(c.start).toStdString());
        const TSetLinkerFile editor = Open(c.node, c.start);
        EXPECT_EQ(editor.GroupCaption(), c.caption);
        EXPECT_EQ(editor.path, c.path);
        const auto buttons = editor.Buttons();
        EXPECT_EQ(buttons.first, c.first);
        EXPECT_EQ(buttons.back, c.first);
        EXPECT_EQ(buttons.last, c.last);
        // Holds in all five cases, even at the end of the list, because Next past the last record
        // opens a new one.
        EXPECT_TRUE(buttons.next);
        EXPECT_EQ(buttons.remove, c.remove);
    }
}

TEST_F(SetLinkerFileTest, NavigationStoresTheFieldsAndShowsTheRecordMovedTo) {
    BuildThreeLinks();
    TSetLinkerFile editor = Open("N");
    editor.description = "changed";
    ASSERT_TRUE(editor.Next());
    EXPECT_EQ(editor.path, "/two.txt");
    // Next wrote the typed description into record 0 before it loaded record 1 into the fields.
    EXPECT_EQ(editor.WorkingCopy()[0].FileDescription, "changed");
    ASSERT_TRUE(editor.Last());
    EXPECT_EQ(editor.CurrentIndex(), 2);
    EXPECT_EQ(editor.description, "third");
    ASSERT_TRUE(editor.Next());  // past the last: a new record
    EXPECT_EQ(editor.GroupCaption(), "Link NO:4");
    EXPECT_TRUE(editor.path.isEmpty());
    EXPECT_TRUE(editor.description.isEmpty());
    // The prefix in braces is how the person chooses the kind; the editor reads it when it stores
    // the record.
    editor.path = "{DataPackage} /pkg";
    ASSERT_TRUE(editor.First());
    EXPECT_EQ(editor.path, "/one.txt");
    // Leaving the new record stored it as a fourth entry, though the move went backwards. Its
    // index is 3, hence the check of [3] below.
    ASSERT_EQ(editor.WorkingCopy().size(), 4u);
    EXPECT_EQ(editor.WorkingCopy()[3].FileDepositary, LinkKind::DataPackage);
    ASSERT_TRUE(editor.Next());
    ASSERT_TRUE(editor.Back());
    EXPECT_EQ(editor.CurrentIndex(), 0);
    EXPECT_FALSE(editor.Back());  // nothing before the first
    // Each record had a path when it was left, so no move had a reason to ask or warn.
    EXPECT_TRUE(person_.AllShown().empty());
}

// ---- Incomplete input: every question and warning ------------------------------------

TEST_F(SetLinkerFileTest, IncompleteInputAsksOrWarnsAsTheButtonAndRecordRequire) {
    // Names the button as data, so that one table can cover the five methods; the switch below
    // maps it to the call.
    enum class Action { Next, Last, Back, First, Ok };
    struct Case {
        const char* name;
        int at;
        Action action;
        PersonInterface::Button answer;  // Ok for a warning
        const QString* text;
        Icon icon;
        bool goesOn;
        int indexAfter;
        int countAfter;
    };
    // Index 0 may be left empty after a Yes, while a later record gives a warning on Next or Ok.
    // Back and First offer deletion instead. Back from index 1 deletes /b and stops: /c moves up
    // to index 1, two records remain and the result is false. First from index 2 deletes /c and
    // still goes on to index 0.
    const Case cases[] = {
        {"next on the first, no", 0, Action::Next, PersonInterface::No, &kAskContinue,
         Icon::Question, false, 0, 3},
        {"next on the first, yes", 0, Action::Next, PersonInterface::Yes, &kAskContinue,
         Icon::Question, true, 1, 3},
        {"last on the first, yes", 0, Action::Last, PersonInterface::Yes, &kAskContinue,
         Icon::Question, true, 2, 3},
        {"next on a later one", 1, Action::Next, PersonInterface::Ok, &kWarnIncomplete,
         Icon::Warning, false, 1, 3},
        {"ok on a later one", 1, Action::Ok, PersonInterface::Ok, &kWarnIncomplete, Icon::Warning,
         false, 1, 3},
        {"back, cancel", 1, Action::Back, PersonInterface::Cancel, &kAskDeleteIncomplete,
         Icon::Question, false, 1, 3},
        {"back, delete and stop", 1, Action::Back, PersonInterface::Ok, &kAskDeleteIncomplete,
         Icon::Question, false, 1, 2},
        {"first, delete and go on", 2, Action::First, PersonInterface::Ok, &kAskDeleteIncomplete,
         Icon::Question, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case gives back the three links and a journal at 0. The person is
        // shared between cases, which is why its texts are cleared before the action.
        EditingScene scene{person_};
        BuildTree(scene.Tree(), {"N"});
        TNode* node = FindNodeByPath("N", scene.Tree());
        for (const char* path : {"/a", "/b", "/c"}) AddLink(node, LinkKind::LocalOrLan, path);
        scene.package.Select(node);
        TSetLinkerFile editor(scene.package, scene.journal, scene.host, person_, node, c.at);
        // Empties just the field on view; the stored record still has its path until a button
        // makes the editor look at the field.
        editor.path.clear();
        person_.ClearTexts();
        // A warning takes no answer, so one queued for it would be left over for the question of a
        // later case.
        if (c.icon == Icon::Question) person_.Answer(c.answer);
        bool result = false;
        switch (c.action) {
            case Action::Next:
                result = editor.Next();
                break;
            case Action::Last:
                result = editor.Last();
                break;
            case Action::Back:
                result = editor.Back();
                break;
            case Action::First:
                result = editor.First();
                break;
            case Action::Ok:
                result = editor.Ok();
                break;
        }
        EXPECT_EQ(result, c.goesOn);
        // ASSERT rather than EXPECT, since the lines below read the first entry and its text.
        ASSERT_EQ(person_.AllShown().size(), 1u);
        EXPECT_EQ(person_.LastText(), *c.text);
        EXPECT_EQ(person_.AllShown()[0].icon, c.icon);
        EXPECT_EQ(person_.AllShown()[0].question, c.icon == Icon::Question);
        EXPECT_EQ(editor.CurrentIndex(), c.indexAfter);
        EXPECT_EQ(static_cast<int>(editor.WorkingCopy().size()), c.countAfter);
        // Even where a record was deleted, the change is confined to the working copy, so there is
        // nothing to undo yet.
        EXPECT_EQ(scene.journal.Count(), 0);
    }
}

// ---- Deleting records ------------------------------------------------------------------

TEST_F(SetLinkerFileTest, DeleteAsksAndShowsTheRecordThatTookThePlace) {
    BuildThreeLinks();
    TSetLinkerFile editor = Open("N", 1);
    person_.Answer(PersonInterface::Cancel);
    editor.Delete();
    EXPECT_EQ(editor.WorkingCopy().size(), 3u);
    person_.Answer(PersonInterface::Ok);
    editor.Delete();
    // Removing index 1 moved the third link up into its place, so the index stays 1 while the path
    // changes.
    EXPECT_EQ(editor.path, "http://three.org");
    EXPECT_EQ(editor.CurrentIndex(), 1);
    person_.Answer(PersonInterface::Ok);
    editor.Delete();  // the last one: the previous is shown
    EXPECT_EQ(editor.path, "/one.txt");
    EXPECT_EQ(editor.CurrentIndex(), 0);
    EXPECT_EQ(editor.GroupCaption(), "Link NO:1");
    // Three calls, three questions: the cancelled one counts too.
    EXPECT_EQ(person_.Texts(), QStringList(3, kAskDelete));
    EXPECT_EQ(person_.AllShown()[0].icon, Icon::Question);
}

TEST_F(SetLinkerFileTest, DeletingANewRecordPastTheEndDropsOnlyItsView) {
    BuildThreeLinks();
    TSetLinkerFile editor = Open("N", 2);
    // Steps to index 3, one past the three stored records; the new record is not in the working
    // copy yet.
    ASSERT_TRUE(editor.Next());
    person_.Answer(PersonInterface::Ok);
    editor.Delete();
    EXPECT_EQ(editor.CurrentIndex(), 2);
    EXPECT_EQ(editor.path, "http://three.org");
    EXPECT_EQ(editor.WorkingCopy().size(), 3u);
}

TEST_F(SetLinkerFileTest, DeletingTheOnlyRecordLeavesTheNodeAnEmptyList) {
    scene_.Build({"One|Local OR LAN|/only.txt"});
    TSetLinkerFile editor = Open("One");
    EXPECT_FALSE(editor.Buttons().remove);
    // Opens an empty record at index 1. Remove was false on opening, and it takes a move like this
    // before it turns true for a lone record.
    ASSERT_TRUE(editor.Next());  // moving enables Delete
    person_.Answer(PersonInterface::Ok);
    // Back asks about the empty record, and the Ok drops it. The result is false although index 0
    // is shown, because the editor fell back there by the deletion and not by the move.
    EXPECT_FALSE(editor.Back());  // the empty new record goes
    EXPECT_EQ(editor.CurrentIndex(), 0);
    EXPECT_TRUE(editor.Buttons().remove);
    person_.Answer(PersonInterface::Ok);
    editor.Delete();
    EXPECT_TRUE(editor.WorkingCopy().empty());
    EXPECT_FALSE(editor.Buttons().remove);
    editor.Delete();  // nothing left: no question
    EXPECT_EQ(person_.UnusedAnswers(), 0);
    // No question comes here, unlike for a node that had no links to begin with: the texts at the
    // end hold just the two deletions.
    ASSERT_TRUE(editor.Ok());
    const TNode* node = FindNodeByPath("One", scene_.Tree());
    // The emptied node keeps a list with no entries, so code that reads Links() has to tell an
    // empty list from a null one.
    ASSERT_NE(node->Links(), nullptr);
    EXPECT_EQ(node->LinkCount(), 0);
    EXPECT_EQ(scene_.journal.Count(), 1);
    EXPECT_EQ(person_.Texts(), (QStringList{kAskDeleteIncomplete, kAskDelete}));
}

// ---- Applying on OK --------------------------------------------------------------------

TEST_F(SetLinkerFileTest, OkWithoutAChangeRecordsNothing) {
    BuildThreeLinks();
    const QString before = Describe();
    TSetLinkerFile editor = Open("N");
    // Next stores the fields into the working copy even when they are unchanged, so Ok must
    // compare contents and not whether a store took place.
    ASSERT_TRUE(editor.Next());
    ASSERT_TRUE(editor.Ok());
    EXPECT_EQ(Describe(), before);
    EXPECT_EQ(scene_.journal.Count(), 0);
    EXPECT_FALSE(scene_.package.IsModified());
}

TEST_F(SetLinkerFileTest, ChangesThatCountAreAppliedAsOneUndoableStep) {
    struct Case {
        const char* name;
        const char* kind;  // of the node's one stored record
        const char* path;
        const char* typed;
        const char* expected;
    };
    // The second case types the path it already has. Ok works out the kind from the path, and a
    // plain "/bin" gives Local OR LAN, so the record differs from the stored Recycle Station and
    // counts as a change. The third shows that paths are compared with case.
    const Case cases[] = {
        {"a new path", "Local OR LAN", "/a.txt", "/b.txt", "[Local OR LAN:/b.txt]"},
        {"a kind that the path does not give", "Recycle Station", "/bin", "/bin",
         "[Local OR LAN:/bin]"},
        {"case counts", "Local OR LAN", "/a.txt", "/A.txt", "[Local OR LAN:/A.txt]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingScene scene{person_};
        BuildTree(scene.Tree(), {"N"});
        TNode* node = FindNodeByPath("N", scene.Tree());
        AddLink(node, c.kind, c.path);
        scene.package.Select(node);
        TSetLinkerFile editor(scene.package, scene.journal, scene.host, person_, node);
        editor.path = c.typed;
        ASSERT_TRUE(editor.Ok());
        EXPECT_TRUE(DescribeTreeWithLinks(scene.Tree()).contains(QString("N ") + c.expected));
        ASSERT_EQ(scene.journal.Count(), 1);
        EXPECT_EQ(scene.journal.At(0).name, UndoKind::ChangeProperty);
        EXPECT_EQ(scene.Undo(), "&Undo(Change Property of Node)");
        EXPECT_TRUE(scene.package.IsModified());
        // A lower bound: the host has to be told to show the result, but how often is left open.
        EXPECT_GE(scene.host.shown, 1);
    }
}

TEST_F(SetLinkerFileTest, ANodeWithoutLinksGetsAnEmptyRecordOnlyWhenThePersonGoesOn) {
    scene_.Build({"Cat"});
    TSetLinkerFile editor = Open("Cat");
    person_.Answer(PersonInterface::No);
    // A No makes Ok fail and leaves the editor usable, so the same object is asked again below.
    EXPECT_FALSE(editor.Ok());
    EXPECT_EQ(scene_.journal.Count(), 0);
    person_.Answer(PersonInterface::Yes);
    ASSERT_TRUE(editor.Ok());
    EXPECT_EQ(person_.Texts(), QStringList(2, kAskContinue));
    // After Yes the node holds one record of the default kind with an empty path, shown as nothing
    // after the colon.
    EXPECT_TRUE(Describe().contains("Cat [Local OR LAN:]"));
    EXPECT_EQ(scene_.journal.Count(), 1);
}

TEST_F(SetLinkerFileTest, AHyperlinkInAnyCaseFindsTheNodeItNames) {
    BuildThreeLinks();
    TSetLinkerFile editor = Open("N", 1);
    // Lower case on purpose: the prefix matches in any case, while the node path after it uses
    // backslashes between levels.
    editor.path = "{hyperlink} A\\B";
    ASSERT_TRUE(editor.Next());
    editor.path = "{Hyperlink} A\\Missing";
    ASSERT_TRUE(editor.Ok());
    const LinkList* links = FindNodeByPath("N", scene_.Tree())->Links();
    ASSERT_EQ(links->Count(), 3);
    EXPECT_EQ(links->At(1)->FileDepositary, LinkKind::Hyperlink);
    EXPECT_EQ(links->At(1)->LinkedNode.Get(), FindNodeByPath("A\\B", scene_.Tree()));
    EXPECT_EQ(links->At(2)->FileDepositary, LinkKind::Hyperlink);
    // A path that names no node is still stored as a hyperlink, with a null LinkedNode; readers of
    // that field must allow for null.
    EXPECT_EQ(links->At(2)->LinkedNode.Get(), nullptr);
}

// A change of the first link moves the node to another group of its siblings; undo and
// redo must find it where it stands and give each tree back exactly.
TEST_F(SetLinkerFileTest, UndoAndRedoFollowANodeThatChangedItsGroup) {
    // The first three nodes have no links and the last two do, so a first link on Alpha carries it
    // out of its group, and emptying Delta carries that one back.
    scene_.Build(
        {"Alpha", "Beta", "Gamma", "Delta|Local OR LAN|/d.txt", "Zeta|Local OR LAN|/z.txt"});
    const QString categories = Describe();
    {
        TSetLinkerFile editor = Open("Alpha");
        editor.path = "/a.txt";
        ASSERT_TRUE(editor.Ok());
    }
    const QString alphaLinked = Describe();
    // Guards the test itself: if Alpha had stayed at index 0, undo could find it by its old place
    // and the checks below would prove little.
    ASSERT_NE(scene_.Tree().AbsoluteIndex(FindNodeByPath("Alpha", scene_.Tree())), 0);
    {
        TSetLinkerFile editor = Open("Delta");
        person_.Answer(PersonInterface::Ok);
        editor.Delete();  // Delta becomes a category again: an empty list
        ASSERT_TRUE(editor.Ok());
    }
    const QString deltaEmptied = Describe();
    ASSERT_NE(deltaEmptied, alphaLinked);
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), alphaLinked);
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), categories);
    scene_.editor.Redo();
    EXPECT_EQ(Describe(), alphaLinked);
    scene_.editor.Redo();
    EXPECT_EQ(Describe(), deltaEmptied);
    // Redo also has to select the node it changed, at the place where it now stands.
    EXPECT_EQ(scene_.package.Selected(), FindNodeByPath("Delta", scene_.Tree()));
    EXPECT_EQ(person_.UnusedAnswers(), 0);
}

TEST_F(SetLinkerFileTest, BrowseOpensAtTheFolderOfThePathTyped) {
    scene_.Build({"N"});
    TSetLinkerFile editor = Open("N");
    const QString folder = QDir::tempPath();
    struct Case {
        QString typed;
        QString start;
    };
    // An empty path gives no start, a folder gives itself, and a file that does not exist gives
    // the folder it would lie in.
    const Case cases[] = {{"", ""}, {folder, folder}, {folder + "/missing.txt", folder}};
    for (const Case& c : cases) {
        editor.path = c.typed;
        EXPECT_EQ(editor.BrowseStart(), c.start) << c.typed.toStdString();
    }
}

TEST(SetLinkerFileExamples, EachExampleGivesItsStartOfAPathAndHint) {
    const auto& examples = TSetLinkerFile::FormatExamples();
    // Stops here on another count, as the lines below index entries 0 to 3.
    ASSERT_EQ(examples.size(), 4u);
    EXPECT_TRUE(examples[1].item.startsWith("url format  example: "));
    EXPECT_EQ(examples[0].path, "");
    EXPECT_EQ(examples[1].path, "http://www.");
    EXPECT_EQ(examples[2].path, "{DataPackage} ");
    EXPECT_EQ(examples[3].path, "{Hyperlink} ");
    EXPECT_TRUE(examples[0].tooltip.startsWith("Hint:Supports dragging"));
    EXPECT_TRUE(examples[1].tooltip.isEmpty());
    EXPECT_TRUE(examples[2].tooltip.isEmpty());
    EXPECT_EQ(examples[3].tooltip,
              "Hint:A node path is viewed in the path combox of the main window.");
}

// ---- Deleting a further link from the links list ---------------------------------------

TEST_F(SetLinkerFileTest, DeletingAFurtherLinkAsksAndIsUndoable) {
    BuildThreeLinks();
    const QString before = Describe();
    scene_.Select("N");
    person_.Answer(PersonInterface::No);
    scene_.editor.DeleteLink(scene_.Selected(), 1);
    EXPECT_EQ(Describe(), before);
    EXPECT_EQ(person_.LastText(), "Are you sure you wish to delete Relative Link item?");
    EXPECT_EQ(person_.AllShown().back().icon, Icon::Question);
    person_.Answer(PersonInterface::Yes);
    // Index 1 is /two.txt. The earlier No left the tree as it was, so the same index still names
    // it.
    scene_.editor.DeleteLink(scene_.Selected(), 1);
    const QString after = Describe();
    EXPECT_FALSE(after.contains("/two.txt"));
    EXPECT_TRUE(after.contains("http://three.org"));
    EXPECT_EQ(scene_.Undo(), "&Undo(Delete Relative Link record)");
    EXPECT_TRUE(scene_.package.IsModified());
    scene_.editor.DeleteLink(scene_.Selected(), 0);  // the node's own link is no further link
    // Two links are left, at 0 and 1, so 3 is out of range. Neither of these calls may add a step,
    // and the count stays 1.
    scene_.editor.DeleteLink(scene_.Selected(), 3);
    EXPECT_EQ(person_.UnusedAnswers(), 0);
    EXPECT_EQ(scene_.journal.Count(), 1);
    scene_.editor.Undo();
    EXPECT_EQ(Describe(), before);
    scene_.editor.Redo();
    EXPECT_EQ(Describe(), after);
}

}  // namespace
}  // namespace tavlo::test
