/*
 * Builds packed link lists from one table of awkward rows and compares what comes back with that
 * table after unpacking, changing a path, copying and exchanging. Pack turns rows into a list, and
 * the fixture hands such a list to a node in a tree, with row 5 naming a second node. The tests
 * then read through LinkAt, which leaves the list packed, or call Links, which unpacks it, so the
 * order of these calls decides which form is under test. Where the form itself matters, the type
 * of the path's view tells it: UTF-8 means packed.
 */
#include <gtest/gtest.h>

#include "model/NodeTree.h"
#include "model/PackedLinks.h"
#include "model/SubtreeCopies.h"
#include "support/CountingObserver.h"

namespace tavlo {
namespace {

struct Row {
    QString kind;
    QString path;
    QString description;
};

// Awkward texts: every known kind, an unknown and an empty kind, non-ASCII and non-BMP
// characters, a text long enough for a two-byte length.
const Row kRows[] = {
    {LinkKind::LocalOrLan, "/home/user/notes.txt", ""},
    {LinkKind::Hyperlink, "{Hyperlink} Work\\Memo", "to the memo"},
    {"Custom kind", "C:\\Dokumente\\Übersicht.pdf", "Grüße 𝄞"},
    {"", "", ""},
    {LinkKind::Mail, "mailto:someone@example.com", QString(300, u'x')},
    {LinkKind::Hyperlink, "{Hyperlink} Home", ""},
    {LinkKind::RecycleStation, "", "bin"},
};

// A packed list hands out its texts as the UTF-8 it keeps, an unpacked one as QStrings.
const auto IsUtf8 = [](auto text) { return std::is_same_v<decltype(text), QUtf8StringView>; };

PackedLinks Pack(const std::vector<Row>& rows) {
    PackedLinks::Builder builder;
    for (const Row& row : rows) {
        // Half of the texts arrive as UTF-8, as from the database.
        const QByteArray path = row.path.toUtf8();
        // The path's view points into a byte array that dies at the end of this pass, so the
        // builder has to take the bytes over during the call.
        builder.Add(row.kind, QUtf8StringView(path), row.description);
    }
    return builder.Finish();
}

std::vector<Row> AllRows() {
    return {std::begin(kRows), std::end(kRows)};
}

TEST(PackedLinks, KeepsEveryTextAndKind) {
    const PackedLinks packed = Pack(AllRows());
    ASSERT_EQ(packed.Count(), int(std::size(kRows)));
    for (int i = 0; i < packed.Count(); ++i) {
        EXPECT_EQ(packed.Kind(i), kRows[i].kind) << i;
        EXPECT_EQ(packed.Path(i).toString(), kRows[i].path) << i;
        EXPECT_EQ(packed.Description(i).toString(), kRows[i].description) << i;
        EXPECT_EQ(packed.IsHyperlink(i), kRows[i].kind == LinkKind::Hyperlink) << i;
        // A linked reference exists just for the hyperlink rows, here 1 and 5. For the other kinds
        // Linked gives null, so it must be checked before it is dereferenced.
        EXPECT_EQ(packed.Linked(i) != nullptr, kRows[i].kind == LinkKind::Hyperlink) << i;
    }
}

TEST(PackedLinks, ABuilderStartsAfreshAfterFinish) {
    PackedLinks::Builder builder;
    EXPECT_FALSE(builder.Finish());  // nothing added: no list
    builder.Add(LinkKind::Mail, "a@x", "");
    const PackedLinks first = builder.Finish();
    // Finish hands the collected records over and leaves the builder empty, so the second list
    // must hold one record and not two, and the first must not change when more is added.
    EXPECT_TRUE(builder.IsEmpty());
    builder.Add(LinkKind::Ftp, "ftp://host", "d");
    const PackedLinks second = builder.Finish();
    ASSERT_EQ(first.Count(), 1);
    ASSERT_EQ(second.Count(), 1);
    EXPECT_EQ(first.Path(0).toString(), "a@x");
    EXPECT_EQ(second.Kind(0), LinkKind::Ftp);
    EXPECT_EQ(second.Description(0).toString(), "d");
}

class PackedLinksOnANode : public ::testing::Test {
  protected:
    // Row 5 is a hyperlink, so Linked(5) is not null and can be pointed at target. That happens
    // before the move, because afterwards the list belongs to the node.
    PackedLinksOnANode() {
        target = tree.Insert(nullptr, -1, "Target");
        node = tree.Insert(nullptr, -1, "Node");
        PackedLinks packed = Pack(AllRows());
        *packed.Linked(5) = NodeRef(target);
        tree.SetPackedLinks(node, std::move(packed));
    }

    // The count is asserted first so that the loop never indexes past rows. A failed ASSERT in a
    // helper returns from the helper alone; the calling test goes on.
    void ExpectRows(const TNode* n, const std::vector<Row>& rows) {
        ASSERT_EQ(n->LinkCount(), int(rows.size()));
        for (int i = 0; i < n->LinkCount(); ++i) {
            const LinkFields fields = n->LinkAt(i);
            EXPECT_EQ(fields.kind, rows[size_t(i)].kind) << i;
            EXPECT_EQ(fields.path.toString(), rows[size_t(i)].path) << i;
            EXPECT_EQ(fields.description.toString(), rows[size_t(i)].description) << i;
        }
    }

    TNodeTree tree;
    TNode* target = nullptr;
    TNode* node = nullptr;
};

TEST_F(PackedLinksOnANode, ReadsTheSameBeforeAndAfterUnpacking) {
    ExpectRows(node, AllRows());
    EXPECT_EQ(node->LinkAt(5).linked->Get(), target);
    EXPECT_EQ(node->LinkAt(0).linked, nullptr);

    const LinkList* links = node->Links();  // unpacks
    ASSERT_NE(links, nullptr);
    ExpectRows(node, AllRows());
    EXPECT_EQ(links->At(5)->LinkedNode.Get(), target);
    EXPECT_EQ(links->At(2)->FPlaceName, kRows[2].path);
    EXPECT_EQ(node->Links(), links);  // unpacked once
}

TEST_F(PackedLinksOnANode, ChangingAPathKeepsTheOtherRecordsAndTheLinkedNodes) {
    for (bool unpacked : {false, true}) {
        SCOPED_TRACE(unpacked);
        // The second pass works on the node the first one changed: Links() unpacks the list, and
        // the same path is set once more, which must still count as one change.
        if (unpacked) node->Links();
        test::CountingObserver observer;
        tree.AddObserver(&observer);
        tree.SetLinkPath(node, 1, "{Hyperlink} Target");
        tree.RemoveObserver(&observer);
        EXPECT_EQ(observer.changes, 1);  // the views hear of it
        std::vector<Row> rows = AllRows();
        rows[1].path = "{Hyperlink} Target";
        ExpectRows(node, rows);
        EXPECT_EQ(node->LinkAt(5).linked->Get(), target);
    }
}

// Any record's path, to one shorter, longer, or long enough for a longer length.
TEST_F(PackedLinksOnANode, AnyPathChangesAloneWhateverItsLength) {
    for (int index = 0; index < node->LinkCount(); ++index)
        for (const QString& path : {QString(), QStringLiteral("ü"), QString(200, u'p')}) {
            SCOPED_TRACE(testing::Message() << index << " " << path.size());
            // A fresh packed list in each pass undoes the previous change. Pack leaves row 5
            // naming no node, so the reference has to be set again before the path changes.
            tree.SetPackedLinks(node, Pack(AllRows()));
            tree.SetLinkedNode(node, 5, target);
            tree.SetLinkPath(node, index, path);
            std::vector<Row> rows = AllRows();
            rows[size_t(index)].path = path;
            ExpectRows(node, rows);
            EXPECT_TRUE(node->LinkAt(index).path.visit(IsUtf8));
            EXPECT_EQ(node->LinkAt(5).linked->Get(), target);
        }
}

TEST_F(PackedLinksOnANode, LinkedNodesLetGoWhenTheTargetGoes) {
    tree.Remove(target);
    // The reference is still there and can be dereferenced; what it names has become null. The
    // packed form is read first, since Links() then unpacks it with the cleared reference.
    EXPECT_EQ(node->LinkAt(5).linked->Get(), nullptr);
    EXPECT_EQ(node->Links()->At(5)->LinkedNode.Get(), nullptr);
}

TEST_F(PackedLinksOnANode, ReplacingTheListDropsThePackedOne) {
    tree.DropLinks(node);
    EXPECT_EQ(node->LinkCount(), 0);
    EXPECT_EQ(node->Links(), nullptr);
    // InsertLink has to start a list here, as the node has none. The kind and description left out
    // stay empty, and Qt compares a null QString equal to an empty one.
    tree.InsertLink(node, -1, {.FPlaceName = "new"});
    ExpectRows(node, {{QString(), "new", QString()}});
}

// A copy, made alone or from slabs, reads the same and names the same nodes after its
// original is gone.
TEST(PackedLinks, ACopyOutlivesItsOriginal) {
    for (const bool fromSlabs : {false, true}) {
        SCOPED_TRACE(fromSlabs);
        TNodeTree tree;
        TNode* target = tree.Insert(nullptr, -1, "Target");
        BlockSlabs slabs;
        PackedLinks copy;
        {
            PackedLinks packed = Pack(AllRows());
            *packed.Linked(5) = NodeRef(target);
            // The node is linked before copying so that the copy takes the reference along; packed
            // then dies at the closing brace, and what follows reads the copy alone.
            copy = packed.Copy(fromSlabs ? &slabs : nullptr);
        }
        ASSERT_EQ(copy.Count(), int(std::size(kRows)));
        for (int i = 0; i < copy.Count(); ++i) {
            EXPECT_EQ(copy.Kind(i), kRows[i].kind) << i;
            EXPECT_EQ(copy.Path(i).toString(), kRows[i].path) << i;
            EXPECT_EQ(copy.Description(i).toString(), kRows[i].description) << i;
        }
        EXPECT_EQ(copy.Linked(5)->Get(), target);
        // Row 1 is a hyperlink that was never given a node: its reference exists but names
        // nothing.
        EXPECT_EQ(copy.Linked(1)->Get(), nullptr);
        tree.Remove(target);
        EXPECT_EQ(copy.Linked(5)->Get(), nullptr);
        EXPECT_FALSE(PackedLinks().Copy());
    }
}

// Copying a node's links reads them where they lie: both lists stay packed, and neither
// sees the other change.
TEST_F(PackedLinksOnANode, CopiedLinksStayPackedAndApart) {
    TNodeTree other;
    TNode* copy = other.Insert(nullptr, -1, "Copy");
    CopyLinkList(node, copy);
    ExpectRows(copy, AllRows());
    EXPECT_TRUE(copy->LinkAt(2).path.visit(IsUtf8));
    EXPECT_TRUE(node->LinkAt(2).path.visit(IsUtf8));
    EXPECT_EQ(copy->LinkAt(5).linked->Get(), target);

    other.SetLinkPath(copy, 0, "/changed");
    ExpectRows(node, AllRows());
    tree.DropLinks(node);
    std::vector<Row> rows = AllRows();
    rows[0].path = "/changed";
    ExpectRows(copy, rows);
    tree.Remove(target);
    EXPECT_EQ(copy->LinkAt(5).linked->Get(), nullptr);
}

// A keeper handed the list as it was by a change of one path reads the old list, the node
// the new one, packed or not, and neither sees the other's later changes.
TEST_F(PackedLinksOnANode, AKeeperHandedTheFormerListHoldsItApart) {
    for (bool unpacked : {false, true}) {
        SCOPED_TRACE(unpacked);
        tree.SetPackedLinks(node, Pack(AllRows()));
        tree.SetLinkedNode(node, 5, target);
        if (unpacked) node->Links();
        TNodeTree saved;
        TNode* keeper = saved.Insert(nullptr, -1, "Saved");
        test::CountingObserver observer;
        saved.AddObserver(&observer);
        // With a keeper given, the former list goes to it while node gets the changed one. The
        // observer sits on the keeper's tree, so the one change it counts is the keeper receiving
        // that list.
        tree.SetLinkPath(node, 0, "/new.txt", keeper);
        saved.RemoveObserver(&observer);
        EXPECT_EQ(observer.changes, 1);

        std::vector<Row> changed = AllRows();
        changed[0].path = "/new.txt";
        ExpectRows(keeper, AllRows());
        ExpectRows(node, changed);
        EXPECT_EQ(keeper->LinkAt(2).path.visit(IsUtf8), !unpacked);
        EXPECT_EQ(keeper->LinkAt(5).linked->Get(), target);
        EXPECT_EQ(node->LinkAt(5).linked->Get(), target);

        tree.SetLinkPath(node, 2, "/later.txt");
        changed[2].path = "/later.txt";
        ExpectRows(keeper, AllRows());
        ExpectRows(node, changed);
        saved.SetLinkPath(keeper, 3, "/kept.txt");
        ExpectRows(node, changed);
        tree.ExchangeLinks(node, keeper);  // as an undo does
        std::vector<Row> kept = AllRows();
        kept[3].path = "/kept.txt";
        ExpectRows(node, kept);
        ExpectRows(keeper, changed);
    }
}

// Undo and redo swap a node's list with a saved one: a packed list goes over packed.
TEST_F(PackedLinksOnANode, AnExchangeKeepsThePackedForm) {
    TNodeTree saved;
    TNode* snapshot = saved.Insert(nullptr, -1, "Saved");
    // The snapshot has no list yet, so this swap also checks that having none is carried over:
    // node ends up without a list, and the second swap gives that state back to the snapshot.
    tree.ExchangeLinks(node, snapshot);
    EXPECT_EQ(node->LinkCount(), 0);
    EXPECT_FALSE(node->HasLinkList());
    ExpectRows(snapshot, AllRows());
    EXPECT_TRUE(snapshot->LinkAt(1).path.visit(IsUtf8));
    EXPECT_EQ(snapshot->LinkAt(5).linked->Get(), target);
    tree.ExchangeLinks(node, snapshot);
    ExpectRows(node, AllRows());
    EXPECT_TRUE(node->LinkAt(1).path.visit(IsUtf8));
    EXPECT_FALSE(snapshot->HasLinkList());
}

}  // namespace
}  // namespace tavlo
