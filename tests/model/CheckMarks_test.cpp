#include <gtest/gtest.h>

#include "model/CheckMarks.h"
#include "support/NodeMarks.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::BuildTree;
using test::Marks;
using test::SetMarks;

TEST(CheckMarks, MarkAllAndDescendants) {
    TNodeTree tree;
    BuildTree(tree, {"R", "\tA", "\t\tB", "\tC", "S"});
    MarkAll(tree, kChecked);
    EXPECT_EQ(Marks(tree), "11111");
    MarkDescendants(tree.Root(0), kPartlyChecked);
    EXPECT_EQ(Marks(tree), "13331");
}

struct AncestorCase {
    std::string before;
    std::string after;
};

TEST(CheckMarks, UpdateAncestorMarksFollowsTheChildren) {
    // R with children A (child X) and B; updating from X recomputes A, then R.
    const AncestorCase cases[] = {
        {"0011", "1111"},  // all checked
        {"0022", "2222"},  // all unchecked
        {"0012", "3112"},  // some unchecked
        {"0021", "3221"},  // A follows X, R sees A unchecked beside a checked B
        {"0031", "3331"},  // a partly checked child makes the parent partly checked
        {"2201", "1101"},  // a child without a check box counts as not unchecked
    };
    for (const AncestorCase& c : cases) {
        TNodeTree tree;
        BuildTree(tree, {"R", "\tA", "\t\tX", "\tB"});
        SetMarks(tree, c.before);
        UpdateAncestorMarks(tree.NodeAt(2));
        EXPECT_EQ(Marks(tree), c.after) << c.before;
    }
}

TEST(CheckMarks, ToggleMarkSetsTheSubtreeAndRecomputesAncestors) {
    TNodeTree tree;
    BuildTree(tree, {"R", "\tA", "\t\tX", "\t\tY", "\tB"});
    SetMarks(tree, "33212");
    ToggleMark(tree.NodeAt(1));  // partly checked becomes checked
    EXPECT_EQ(Marks(tree), "31112");
    ToggleMark(tree.NodeAt(4));  // unchecked becomes checked: every child checked
    EXPECT_EQ(Marks(tree), "11111");
    ToggleMark(tree.NodeAt(0));  // a root has no ancestors to follow
    EXPECT_EQ(Marks(tree), "22222");
    SetMarks(tree, "00000");
    ToggleMark(tree.NodeAt(1));
    EXPECT_EQ(Marks(tree), "10000");
}

}  // namespace
}  // namespace tavlo
