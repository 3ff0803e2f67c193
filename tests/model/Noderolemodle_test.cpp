/*
 * Checks how a link record or a node turns into a role object, whether that role can run, and
 * which hint text goes with it. The record tests fill a LinkRecord by hand, pass its address to
 * MakeRole, CanRunLink or LinkHint and compare the result with a table. The node tests build a
 * small tree and ask CanRunNode or NodeHint, which have to follow the node's first record.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "model/NodeTree.h"
#include "model/Noderolemodle.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;

// Leaves the other fields of LinkRecord at their defaults, so the cases vary in kind and path
// alone.
LinkRecord Record(const QString& kind, const QString& path) {
    LinkRecord record;
    record.FileDepositary = kind;
    record.FPlaceName = path;
    return record;
}

enum class Role { None, Local, Hyperlink, DataPackage, BookMark, Recyclebin };

// Compares the dynamic type exactly, so an object of a class derived from one of these would reach
// the failure line. The null check has to come first, because typeid on a dereferenced null
// pointer throws std::bad_typeid.
Role RoleOf(const TNodeRoleModle* role) {
    if (!role) return Role::None;
    if (typeid(*role) == typeid(TLocalNode)) return Role::Local;
    if (typeid(*role) == typeid(THyperlinkNode)) return Role::Hyperlink;
    if (typeid(*role) == typeid(TDataPackageNode)) return Role::DataPackage;
    if (typeid(*role) == typeid(TBookMarkNode)) return Role::BookMark;
    if (typeid(*role) == typeid(TRecyclebinNode)) return Role::Recyclebin;
    // None also stands for a null role, so the failure tells an unexpected class apart from a kind
    // without a role.
    ADD_FAILURE() << "unexpected role class";
    return Role::None;
}

// Role::None here means that MakeRole returns null for the kind, and such a record cannot run
// either.
struct RoleCase {
    const char* kind;
    const char* path;
    Role role;
    bool canRun;
};

TEST(NodeRole, MakeRoleByKindAndWhetherItCanRun) {
    // A path of blanks counts as empty, also behind its prefix: "{Hyperlink}   " gives a
    // THyperlinkNode that cannot run. A bookmark cannot run even with the path of a file.
    const RoleCase cases[] = {
        {"Local OR LAN", "/home/a.txt", Role::Local, true},
        {"Local OR LAN", "   ", Role::Local, false},
        {"Local OR LAN", "", Role::Local, false},
        {"Hyperlink", "{Hyperlink} Work\\Memo", Role::Hyperlink, true},
        {"Hyperlink", "{Hyperlink}   ", Role::Hyperlink, false},
        {"Hyperlink", "", Role::Hyperlink, false},
        {"DataPackage", "{DataPackage} /home/songs", Role::DataPackage, true},
        {"DataPackage", "{DataPackage}", Role::DataPackage, false},
        {"Book Mark", "", Role::BookMark, false},
        {"Book Mark", "/home/a.txt", Role::BookMark, false},
        {"Recycle Station", "/home/a.txt", Role::Recyclebin, false},
        {"MAIL", "someone@example.org", Role::None, false},
        {"FTP", "ftp://example.org", Role::None, false},
        {"", "/home/a.txt", Role::None, false},
        {"local or lan", "/home/a.txt", Role::None, false},  // kinds compare exactly
    };
    for (const RoleCase& c : cases) {
        const LinkRecord record = Record(c.kind, c.path);
        const std::unique_ptr<TNodeRoleModle> role = MakeRole(&record);
        EXPECT_EQ(RoleOf(role.get()), c.role) << c.kind << " " << c.path;
        EXPECT_EQ(CanRunLink(&record), c.canRun) << c.kind << " " << c.path;
    }
}

// A null record differs from an unknown kind: it yields a TLocalNode, while "FTP" yields no role
// at all.
TEST(NodeRole, NoRecordIsALocalRoleThatCannotRun) {
    const std::unique_ptr<TNodeRoleModle> role = MakeRole(nullptr);
    EXPECT_EQ(RoleOf(role.get()), Role::Local);
    EXPECT_FALSE(role->CanRun());
    EXPECT_FALSE(TNodeRoleModle(nullptr).CanRun());
    EXPECT_FALSE(CanRunLink(nullptr));
    EXPECT_FALSE(CanRunNode(nullptr));
}

TEST(NodeRole, ANodeIsJudgedByItsFirstRecordOnly) {
    TNodeTree tree;
    BuildTree(tree, {"category", "file|Local OR LAN|/home/a.txt", "mail|MAIL|someone@example.org",
                     "jump|Hyperlink|{Hyperlink} category"});
    tree.SetLinks(tree.Root(0), LinkList());  // an empty list is still a category
    AddLink(tree.Root(2), LinkKind::LocalOrLan, "/home/b.txt");
    EXPECT_FALSE(CanRunNode(tree.Root(0)));
    EXPECT_TRUE(CanRunNode(tree.Root(1)));
    EXPECT_FALSE(CanRunNode(tree.Root(2)));  // a runnable second link does not count
    EXPECT_TRUE(CanRunNode(tree.Root(3)));
}

const char* const kCategoryHint =
    "Category Node(Click  [property] on the right-clicked popup menu to set a node's property.)";
const char* const kLinkingHint =
    "Linking Node(Press [F9] or [RETURN] to open Node Linking program.)";

struct HintCase {
    const char* kind;
    const char* path;
    const char* hint;
};

// The hint does not depend on a role: "MAIL" has none, yet gets the linking text with a path and
// the category text without one.
TEST(NodeRole, HintTextsByKindAndPath) {
    const HintCase cases[] = {
        {"Hyperlink", "{Hyperlink} Work",
         "Hyper-Link Node (Press [F9] or [ENTER] jumping to relative Link Node.)"},
        {"Recycle Station", "", "Recycle Node(Temporarily storing deleted node)"},
        {"Book Mark", "", "Bookmark Node(Storing bookmark Node)"},
        {"DataPackage", "{DataPackage} /home/songs",
         "Data Package Node (Press [F9] or [ENTER] to open data package project linked by then "
         "node)"},
        {"Local OR LAN", "/home/a.txt", kLinkingHint},
        {"MAIL", "someone@example.org", kLinkingHint},
        {"FTP", "ftp://example.org", kLinkingHint},
        {"Local OR LAN", "", kCategoryHint},
        {"MAIL", "", kCategoryHint},
    };
    for (const HintCase& c : cases) {
        const LinkRecord record = Record(c.kind, c.path);
        EXPECT_EQ(LinkHint(&record).toStdString(), c.hint) << c.kind << " " << c.path;
    }
    EXPECT_EQ(LinkHint(nullptr).toStdString(), kCategoryHint);
}

// A node without a list and one with an empty list both get the category text; the recycle text
// stays after a file link is added second.
TEST(NodeRole, NodeHintFollowsTheFirstRecord) {
    TNodeTree tree;
    BuildTree(tree, {"plain", "bin|Recycle Station|"});
    EXPECT_EQ(NodeHint(tree.Root(0)).toStdString(), kCategoryHint);
    tree.SetLinks(tree.Root(0), LinkList());
    EXPECT_EQ(NodeHint(tree.Root(0)).toStdString(), kCategoryHint);
    AddLink(tree.Root(1), LinkKind::LocalOrLan, "/home/a.txt");
    EXPECT_EQ(NodeHint(tree.Root(1)), "Recycle Node(Temporarily storing deleted node)");
}

}  // namespace
}  // namespace tavlo
