#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "editing/EditingScene.h"
#include "find/FindReplace.h"
#include "find/FindRowOrder.h"
#include "model/PackedLinks.h"
#include "model/UndoKinds.h"
#include "support/ScriptedPerson.h"

namespace tavlo::test {
namespace {

// The texts of the failures, one each.
QStringList Texts(const std::vector<Failure>& failures) {
    QStringList texts;
    for (const Failure& failure : failures) texts << failure.Text();
    return texts;
}

// "changed" or "unchanged" for a row replaced, or why it was left alone.
QString Result(const Outcome<bool>& replaced) {
    if (!replaced) return replaced.Why().Text();
    return *replaced ? QStringLiteral("changed") : QStringLiteral("unchanged");
}

class FindReplaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_.Build({
            "Alpha|Local OR LAN|c:\\old\\a.txt",
            "\tOne|Local OR LAN|C:\\OLD\\one.doc",
            "\tTwo|Hyperlink|{Hyperlink} Alpha\\One",
            "\tThree|Local OR LAN|/keep/three.doc",
            "Beta|Local OR LAN|c:\\Old\\old\\b.txt",
            "Gamma",
        });
        // Beta ends up with three links: position 0 from the list above, then these two at 1 and
        // 2. The text "old" occurs in four link paths: those of Alpha and One, and Beta's first
        // and last.
        AddLink(Find("Beta"), "Local OR LAN", "/keep/second");
        AddLink(Find("Beta"), "MAIL", "mailto:old@example.org");
    }

    TNode* Find(const char* path) { return FindNodeByPath(QString::fromUtf8(path), Tree()); }
    TNodeTree& Tree() { return scene_.Tree(); }
    FindRows SearchPaths(const QString& text) {
        return Search(Tree(), text, MatchMode::AnyPart, FindScope::LinkPath);
    }
    // Undo and redo must give back these exact trees.
    void ExpectUndoRedo(const QString& before, const QString& after) {
        // The second undo shows that an entry can be taken back again after a redo. The tree is
        // left as it was before the replacement.
        scene_.editor.Undo();
        EXPECT_EQ(DescribeTreeWithLinks(Tree()), before);
        scene_.editor.Redo();
        EXPECT_EQ(DescribeTreeWithLinks(Tree()), after);
        scene_.editor.Undo();
        EXPECT_EQ(DescribeTreeWithLinks(Tree()), before);
    }

    // The replacements report what they left alone and tell nobody themselves.
    void TearDown() override { EXPECT_TRUE(person_.AllShown().empty()); }

    ScriptedPerson person_;
    EditingScene scene_;
    // The letter case differs from that of the paths it has to match, such as c:\old\a.txt.
    const ReplaceText oldToNew_{MatchMode::AnyPart, "C:\\Old", "D:\\New"};
};

TEST_F(FindReplaceTest, NewLinkPathReplacesTheFirstOccurrenceOrTheWholePath) {
    struct Case {
        const char* path;
        ReplaceText replace;
        const char* expected;
    };
    // With AnyPart the first match is swapped, whatever its case, and the rest stays: x\OLD\old
    // gives x\new\old. A text that is empty or not found leaves the path alone. With AllName the
    // text to find does not matter and the new value becomes the path, even when empty; it is
    // ReplaceRow and ReplaceAll that refuse an empty path.
    const Case cases[] = {
        {"c:\\old\\a.txt", {MatchMode::AnyPart, "C:\\Old", "D:\\New"}, "D:\\New\\a.txt"},
        {"x\\OLD\\old", {MatchMode::AnyPart, "old", "new"}, "x\\new\\old"},
        {"c:\\a.txt", {MatchMode::AnyPart, "zzz", "new"}, "c:\\a.txt"},
        {"c:\\a.txt", {MatchMode::AnyPart, "", "new"}, "c:\\a.txt"},
        {"c:\\a.txt", {MatchMode::AllName, "ignored", "/new"}, "/new"},
        {"c:\\a.txt", {MatchMode::AllName, "c", ""}, ""},
        // "0" stands for no path: the row shows, and replaces, an empty text.
        {"0", {MatchMode::AnyPart, "0", "x"}, ""},
    };
    for (const Case& c : cases) {
        FindRows rows;
        // The row has no node, so the new path has to come from the row's own path and the
        // replacement.
        rows.Add(nullptr, 0, QString::fromUtf8(c.path));
        EXPECT_EQ(NewLinkPath(rows[0], c.replace), QString::fromUtf8(c.expected)) << c.path;
    }
}

// Replace All works on the UTF-8 the rows keep where it can: it writes what NewLinkPath
// gives for any text, letter case, non-ASCII letters (a Kelvin sign meets "k" ignoring
// case), "0" for no path, and leaves the paths that would stay or become empty.
TEST_F(FindReplaceTest, ReplaceAllWritesWhatNewLinkPathGivesForEveryText) {
    const char* const paths[] = {
        "C:\\Old\\a.txt", "c:\\oLd\\old\\b", "/x/\u00d6LD/old/\u00fc.txt", "\u212a/k/K", "0", "ab",
    };
    const ReplaceText replaces[] = {
        {MatchMode::AnyPart, "old", "new"}, {MatchMode::AnyPart, "OLD", "\u00dcn\u00efc"},
        {MatchMode::AnyPart, "k", "x"},     {MatchMode::AnyPart, "\u00f6ld", "o"},
        {MatchMode::AnyPart, "", "x"},      {MatchMode::AnyPart, "AB", ""},
        {MatchMode::AnyPart, "old", "old"}, {MatchMode::AllName, "", "/same"},
        {MatchMode::AllName, "", "\u00fc"},
    };
    std::vector<TNode*> nodes;
    for (const char* path : paths) {
        nodes.push_back(Tree().Insert(Find("Gamma"), -1, QStringLiteral("n")));
        AddLink(nodes.back(), "Local OR LAN", QString::fromUtf8(path));
    }
    for (const ReplaceText& replace : replaces) {
        SCOPED_TRACE(replace.content.toStdString() + " -> " + replace.value.toStdString());
        FindRows rows;
        for (TNode* node : nodes) rows.Add(node, 0, node->LinkPathAt(0).toString());
        QStringList expected;
        for (const FindRow& row : rows) {
            const QString path = NewLinkPath(row, replace);
            expected << (path.isEmpty() || path == ShownLinkPath(row) ? row.LinkPath().toString()
                                                                      : path);
        }
        const ReplaceAllOutcome outcome =
            ReplaceAll(rows, replace, scene_.package, &scene_.journal);
        QStringList written;
        for (TNode* node : nodes) written << node->LinkPathAt(0).toString();
        EXPECT_EQ(written, expected);
        if (outcome.replaced > 0) scene_.editor.Undo();
        for (size_t i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(nodes[i]->LinkPathAt(0).toString(), QString::fromUtf8(paths[i]));
    }
}

TEST_F(FindReplaceTest, ReplaceRowRecordsOneEntryAndUndoRedoGiveTheExactTrees) {
    FindRows rows = SearchPaths("hyperlink");
    ASSERT_EQ(rows.size(), 1u);
    const QString before = DescribeTreeWithLinks(Tree());
    // A node link replaced becomes a local one.
    EXPECT_EQ(Result(ReplaceRow(rows, 0, {MatchMode::AnyPart, "{Hyperlink} Alpha", "/home"},
                                scene_.package, &scene_.journal)),
              "changed");
    EXPECT_EQ(rows[0].LinkPath().toString(), "/home\\One");
    const QString after = DescribeTreeWithLinks(Tree());
    EXPECT_TRUE(after.contains("Two [Local OR LAN:/home\\One]")) << after.toStdString();
    EXPECT_TRUE(scene_.package.IsModified());
    ASSERT_EQ(scene_.journal.Count(), 1);
    EXPECT_EQ(scene_.journal.At(0).name, UndoKind::ReplaceLinkPath);
    EXPECT_EQ(scene_.Undo(), "&Undo(Replace Link Path)");
    ExpectUndoRedo(before, after);
}

TEST_F(FindReplaceTest, ReplaceRowThatChangesNothingRecordsNothing) {
    FindRows rows = Search(Tree(), "Gamma", MatchMode::AllName, FindScope::NodeName);
    ASSERT_EQ(rows.size(), 1u);
    // No link, then no "c:\old".
    EXPECT_EQ(Result(ReplaceRow(rows, 0, oldToNew_, scene_.package, &scene_.journal)), "unchanged");
    rows = SearchPaths("three");
    EXPECT_EQ(Result(ReplaceRow(rows, 0, oldToNew_, scene_.package, &scene_.journal)), "unchanged");
    EXPECT_EQ(scene_.journal.Count(), 0);
    EXPECT_FALSE(scene_.package.IsModified());
}

TEST_F(FindReplaceTest, ReplaceAllIsOneUndoStepEvenWhenNodesMoveAmongSiblings) {
    // The search is wider than the replacement: "o" occurs in the seven links from SetUp, the text
    // to replace in three of them. The other rows count neither as replaced nor as stale.
    FindRows rows = Search(Tree(), "o", MatchMode::AnyPart, FindScope::LinkPath);
    const QString before = DescribeTreeWithLinks(Tree());
    // Alpha's first link becomes an address, which sorts it elsewhere among the roots;
    // One's becomes a file of another extension.
    const ReplaceAllOutcome outcome = ReplaceAll(
        rows, {MatchMode::AnyPart, "c:\\old\\", "http://web/"}, scene_.package, &scene_.journal);
    EXPECT_EQ(outcome.replaced, 3);  // Alpha, One and Beta's first link
    EXPECT_EQ(outcome.stale, 0);
    const QString after = DescribeTreeWithLinks(Tree());
    EXPECT_TRUE(after.contains("Alpha [Local OR LAN:http://web/a.txt]")) << after.toStdString();
    EXPECT_TRUE(after.contains("One [Local OR LAN:http://web/one.doc]")) << after.toStdString();
    EXPECT_TRUE(
        after.contains("Beta [Local OR LAN:http://web/old\\b.txt] [Local OR "
                       "LAN:/keep/second] [MAIL:mailto:old@example.org]"))
        << after.toStdString();
    // One entry holds the three changes as sub-entries, so a single undo takes them back together.
    ASSERT_EQ(scene_.journal.Count(), 1);
    EXPECT_EQ(scene_.journal.At(0).name, UndoKind::ReplaceAllLinkPaths);
    EXPECT_EQ(scene_.journal.At(0).subEntries.size(), 3u);
    EXPECT_EQ(scene_.Undo(), "&Undo(Replace All Link Path)");
    ExpectUndoRedo(before, after);
}

// The journal keeps each changed node's list as it was without a copy: packed lists as a
// package loads them and lists of other kinds come back exactly on undo, and neither the
// live lists nor the kept ones follow the other's later changes.
TEST_F(FindReplaceTest, ReplaceAllKeepsTheFormerListsApartFromTheLiveOnes) {
    TNode* packedNode = Tree().Insert(Find("Gamma"), -1, QStringLiteral("Packed"));
    PackedLinks::Builder builder;
    builder.Add(LinkKind::LocalOrLan, QStringLiteral("/keep/packed"), QString());
    builder.Add(LinkKind::LocalOrLan, QStringLiteral("C:\\old\\packed.txt"), QStringLiteral("d"));
    Tree().SetPackedLinks(packedNode, builder.Finish());
    AddLink(Find("Gamma"), "MAIL", "mailto:c:\\old@example.org");
    const QString before = DescribeTreeWithLinks(Tree());

    FindRows rows = SearchPaths("old");
    EXPECT_EQ(ReplaceAll(rows, oldToNew_, scene_.package, &scene_.journal).replaced, 5);
    const QString after = DescribeTreeWithLinks(Tree());
    EXPECT_TRUE(
        after.contains("Packed [Local OR LAN:/keep/packed] [Local OR "
                       "LAN:D:\\New\\packed.txt|d]"))
        << after.toStdString();
    EXPECT_TRUE(after.contains("Gamma [Local OR LAN:mailto:D:\\New@example.org]"))
        << after.toStdString();
    ExpectUndoRedo(before, after);

    // With the old lists back, a change of the live one leaves the redo's list alone.
    Tree().SetLinkPath(packedNode, 0, QStringLiteral("/elsewhere"));
    Tree().SetLinkPath(Find("Alpha"), 0, QStringLiteral("c:\\old\\moved.txt"));
    scene_.editor.Redo();
    EXPECT_EQ(DescribeTreeWithLinks(Tree()), after);
}

// A Replace All in slices, each ended as soon as it may, gives what one in one go gives:
// the same tree, one undo step, and the rows left alone told once, at the end.
TEST_F(FindReplaceTest, ReplaceAllInSlicesGivesWhatOneGoGives) {
    for (int i = 0; i < 700; ++i)
        AddLink(Tree().Insert(Find("Gamma"), -1, QStringLiteral("n%1").arg(i)), "Local OR LAN",
                QStringLiteral("c:\\old\\%1.txt").arg(i));
    const QString before = DescribeTreeWithLinks(Tree());
    QString inOneGo;
    ReplaceAllOutcome oneGo;
    QStringList toldInOneGo;
    for (const bool sliced : {false, true}) {
        SCOPED_TRACE(sliced);
        FindRows rows = SearchPaths("old");
        rows.Add(Find("Alpha"), 0, QStringLiteral("c:\\old\\gone.txt"));  // stale
        ReplaceAllOutcome outcome;
        if (sliced) {
            SteppedReplaceAll replacing(rows, oldToNew_, scene_.package, &scene_.journal);
            int slices = 1;
            while (!replacing.Continue(SteppedReplaceAll::Clock::time_point::min())) {
                EXPECT_TRUE(replacing.Outcome().leftAlone.empty());
                EXPECT_LT(replacing.Percent(), 100);
                ++slices;
            }
            EXPECT_GT(slices, 2);
            EXPECT_EQ(replacing.Percent(), 100);
            outcome = replacing.Outcome();
            EXPECT_TRUE(replacing.Continue(SteppedReplaceAll::Clock::time_point::min()));
        } else {
            outcome = ReplaceAll(rows, oldToNew_, scene_.package, &scene_.journal);
        }
        const QString after = DescribeTreeWithLinks(Tree());
        if (!sliced) {
            inOneGo = after;
            oneGo = outcome;
            toldInOneGo = Texts(outcome.leftAlone);
            EXPECT_EQ(oneGo.replaced, 703);
            EXPECT_EQ(toldInOneGo.size(), 1);
        } else {
            EXPECT_EQ(after, inOneGo);
            EXPECT_EQ(outcome.replaced, oneGo.replaced);
            EXPECT_EQ(outcome.stale, 1);
            EXPECT_EQ(Texts(outcome.leftAlone), toldInOneGo);
        }
        ASSERT_EQ(scene_.journal.Count(), 1);
        scene_.editor.Undo();
        EXPECT_EQ(DescribeTreeWithLinks(Tree()), before);
        scene_.journal.Clear();
    }
}

// A random tree, the same for the same seed: nodes with up to three links, packed as a
// loaded package keeps them or as lists, of kinds a replace changes, with paths of which
// many hold the replaced text in some letter case and some are nothing else.
void BuildRandomTree(EditingScene& scene, unsigned seed) {
    std::mt19937 random(seed);
    TNodeTree& tree = scene.Tree();
    const QStringList kinds{"Local OR LAN", "Hyperlink", "MAIL", "FTP"};
    const QStringList starts{"c:\\old\\", "C:\\OLD\\x", "/keep/", "c:\\Old", "ftp://old/"};
    std::vector<TNode*> nodes;
    for (int i = 0; i < 600; ++i) {
        TNode* parent =
            nodes.empty() || random() % 5 == 0 ? nullptr : nodes[random() % nodes.size()];
        TNode* node = tree.Insert(parent, -1, QStringLiteral("n%1").arg(random() % 40));
        nodes.push_back(node);
        const int links = int(random() % 4);
        const bool packed = random() % 2 == 0;
        PackedLinks::Builder builder;
        for (int l = 0; l < links; ++l) {
            const QString& kind = kinds[int(random() % kinds.size())];
            const QString& start = starts[int(random() % starts.size())];
            const QString path = random() % 6 == 0 ? start : start + QString::number(random() % 9);
            if (packed)
                builder.Add(kind, path, QString());
            else
                AddLink(node, kind, path);
        }
        if (packed && !builder.IsEmpty()) tree.SetPackedLinks(node, builder.Finish());
    }
    tree.SortAll();
}

// Replace All over a list sorted by name visits the rows in tree order; it must give what
// it gives over the same rows listed in tree order, one after the other: the tree, each
// row's path, the outcome, what the person is told, and undo and redo with what they select.
TEST_F(FindReplaceTest, ReplaceAllOverASortedListGivesWhatItGivesRowByRowInListOrder) {
    const std::vector<ReplaceText> replaces{
        {MatchMode::AnyPart, "C:\\Old", "D:\\New"},
        {MatchMode::AnyPart, "c:\\old", ""},  // some paths would become empty
        {MatchMode::AllName, {}, "/all"},
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (const ReplaceText& replace : replaces) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << " " << replace.content.toStdString());
            EditingScene sorted, plain;
            BuildRandomTree(sorted, seed);
            BuildRandomTree(plain, seed);
            const QString before = DescribeTreeWithLinks(sorted.Tree());
            ASSERT_EQ(before, DescribeTreeWithLinks(plain.Tree()));

            FindRows rows = Search(sorted.Tree(), "old", MatchMode::AnyPart, FindScope::LinkPath);
            SortRows(rows, seed % 2 ? FindColumn::Name : FindColumn::NodePath, seed % 3 != 0);
            // The same rows in their list order, for the twin tree's nodes.
            FindRows listed;
            for (const FindRow& row : rows)
                listed.Add(plain.Tree().NodeAt(sorted.Tree().AbsoluteIndex(row.node.Get())),
                           row.link, row.LinkPath());
            ASSERT_GT(rows.size(), 100u);
            // Rows out of date in both: nodes gone and links changed since the search.
            std::mt19937 random(seed);
            std::vector<int> gone, changed;
            for (int i = 0; i < 6; ++i) gone.push_back(int(random() % 300) + 2);
            for (int i = 0; i < 6; ++i) changed.push_back(int(random() % 300) + 2);
            // Removed from the last in tree order, so that no node is freed with an ancestor
            // before its own turn.
            std::sort(gone.begin(), gone.end(), std::greater<>());
            gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
            for (EditingScene* scene : {&sorted, &plain}) {
                TNodeTree& tree = scene->Tree();
                std::vector<TNode*> toRemove, toChange;
                for (const int index : gone) toRemove.push_back(tree.NodeAt(index));
                for (const int index : changed) toChange.push_back(tree.NodeAt(index));
                for (TNode* node : toChange)
                    if (node->Tree() && node->LinkCount() > 0)
                        tree.SetLinkPath(node, 0, QStringLiteral("c:\\old\\changed"));
                for (TNode* node : toRemove) tree.Remove(node);
            }
            const QString stale = DescribeTreeWithLinks(sorted.Tree());
            ASSERT_EQ(stale, DescribeTreeWithLinks(plain.Tree()));

            SteppedReplaceAll replacing(rows, replace, sorted.package, &sorted.journal);
            while (!replacing.Continue(SteppedReplaceAll::Clock::time_point::min())) {
            }
            const ReplaceAllOutcome outcome =
                ReplaceAll(listed, replace, plain.package, &plain.journal);
            EXPECT_EQ(Texts(replacing.Outcome().leftAlone), Texts(outcome.leftAlone));
            EXPECT_EQ(replacing.Outcome().replaced, outcome.replaced);
            EXPECT_EQ(replacing.Outcome().stale, outcome.stale);
            EXPECT_EQ(replacing.Outcome().emptied, outcome.emptied);
            EXPECT_GT(outcome.replaced, 0);
            const QString after = DescribeTreeWithLinks(sorted.Tree());
            EXPECT_EQ(after, DescribeTreeWithLinks(plain.Tree()));
            for (size_t place = 0; place < rows.size(); ++place)
                ASSERT_EQ(rows[place].LinkPath(), listed[place].LinkPath()) << place;

            const auto selected = [](EditingScene& scene) {
                return NodePath(scene.package.Selected());
            };
            for (EditingScene* scene : {&sorted, &plain}) scene->editor.Undo();
            EXPECT_EQ(DescribeTreeWithLinks(sorted.Tree()), stale);
            EXPECT_EQ(DescribeTreeWithLinks(plain.Tree()), stale);
            EXPECT_EQ(selected(sorted), selected(plain));
            for (EditingScene* scene : {&sorted, &plain}) scene->editor.Redo();
            EXPECT_EQ(DescribeTreeWithLinks(sorted.Tree()), after);
            EXPECT_EQ(DescribeTreeWithLinks(plain.Tree()), after);
            EXPECT_EQ(selected(sorted), selected(plain));
        }
    }
}

TEST_F(FindReplaceTest, ReplaceAllThatChangesNothingLeavesNoEntry) {
    FindRows rows = SearchPaths("keep");
    EXPECT_EQ(ReplaceAll(rows, oldToNew_, scene_.package, &scene_.journal).replaced, 0);
    EXPECT_EQ(scene_.journal.Count(), 0);
    EXPECT_FALSE(scene_.package.IsModified());
}

TEST_F(FindReplaceTest, StaleRowsAreToldAndNeverWrittenElsewhere) {
    FindRows rows = SearchPaths("old");
    ASSERT_EQ(rows.size(), 4u);  // Alpha, One, Beta and Beta's mail link
    // One goes for good into the journal, where it stands alone, Beta's first link gets
    // another path, and its mail link moves up a place.
    scene_.journal.RecordDelete(Find("Alpha\\One"));
    TNode* beta = Find("Beta");
    Tree().SetLinkPath(beta, 0, "/elsewhere/b.txt");
    Tree().RemoveLink(beta, 1);
    const QString before = DescribeTreeWithLinks(Tree());

    const ReplaceAllOutcome outcome =
        ReplaceAll(rows, {MatchMode::AnyPart, "old", "new"}, scene_.package, nullptr);
    EXPECT_EQ(outcome.replaced, 1);  // only Alpha
    EXPECT_EQ(outcome.stale, 3);
    EXPECT_EQ(DescribeTreeWithLinks(Tree()),
              QString(before).replace("c:\\old\\a.txt", "c:\\new\\a.txt"));
    const QStringList told = Texts(outcome.leftAlone);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("Cannot find Node[One].Please check whether path is correct!\n"))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("2 more rows")) << told[0].toStdString();
}

TEST_F(FindReplaceTest, ARowOfANodeThatLeftTheTreeIsStaleEvenWhileTheNodeLives) {
    FindRows rows = SearchPaths("a.txt");
    ASSERT_EQ(rows.size(), 1u);
    scene_.editor.Cut(scene_.Select("Alpha"));  // the node lives on in the clipboard
    ASSERT_NE(rows[0].node.Get(), nullptr);
    EXPECT_EQ(StaleCause(rows[0], Tree()),
              "The node has been deleted or moved out of the tree since the search.");
    const QString before = DescribeTreeWithLinks(Tree());
    const Outcome<bool> replaced = ReplaceRow(rows, 0, oldToNew_, scene_.package, &scene_.journal);
    EXPECT_EQ(DescribeTreeWithLinks(Tree()), before);
    EXPECT_EQ(rows[0].node.Get()->LinkAt(0).path.toString(), "c:\\old\\a.txt");
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.Why().Text(),
              "Cannot find Node[Alpha].Please check whether path is correct!\n"
              "The node has been deleted or moved out of the tree since the search.");
    EXPECT_EQ(replaced.Why().icon, PersonInterface::Icon::Error);
}

TEST_F(FindReplaceTest, APathThatWouldBecomeEmptyIsToldAndKept) {
    FindRows rows = SearchPaths("a.txt");
    const QString before = DescribeTreeWithLinks(Tree());
    EXPECT_EQ(Result(ReplaceRow(rows, 0, {MatchMode::AnyPart, "c:\\old\\a.txt", ""}, scene_.package,
                                &scene_.journal)),
              "A link path cannot be empty: the replacement was not made.\nAlpha: c:\\old\\a.txt");
    rows = SearchPaths("old");
    const ReplaceAllOutcome outcome =
        ReplaceAll(rows, {MatchMode::AllName, {}, {}}, scene_.package, &scene_.journal);
    EXPECT_EQ(outcome.emptied, 4);
    EXPECT_EQ(DescribeTreeWithLinks(Tree()), before);
    EXPECT_EQ(scene_.journal.Count(), 0);
    const QStringList told = Texts(outcome.leftAlone);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("A link path cannot be empty: the replacement was not made.\n"))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("3 more links")) << told[0].toStdString();
}

}  // namespace
}  // namespace tavlo::test
