#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <typeinfo>

#include "model/NodeTree.h"
#include "model/Noderolemodle.h"
#include "model/ShellIconSource.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using test::AddLink;
using test::BuildTree;

LinkRecord Record(const QString& kind, const QString& path) {
    LinkRecord record;
    record.FileDepositary = kind;
    record.FPlaceName = path;
    return record;
}

enum class Role { None, Local, Hyperlink, DataPackage, BookMark, Recyclebin };

Role RoleOf(const TNodeRoleModle* role) {
    if (!role) return Role::None;
    if (typeid(*role) == typeid(TLocalNode)) return Role::Local;
    if (typeid(*role) == typeid(THyperlinkNode)) return Role::Hyperlink;
    if (typeid(*role) == typeid(TDataPackageNode)) return Role::DataPackage;
    if (typeid(*role) == typeid(TBookMarkNode)) return Role::BookMark;
    if (typeid(*role) == typeid(TRecyclebinNode)) return Role::Recyclebin;
    ADD_FAILURE() << "unexpected role class";
    return Role::None;
}

struct RoleCase {
    const char* kind;
    const char* path;
    Role role;
    bool canRun;
};

TEST(NodeRole, MakeRoleByKindAndWhetherItCanRun) {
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

TEST(NodeRole, RoleCodes) {
    EXPECT_EQ(RoleCode(LinkKind::Hyperlink), 4);
    EXPECT_EQ(RoleCode(LinkKind::RecycleStation), 1);
    EXPECT_EQ(RoleCode(LinkKind::BookMark), 2);
    EXPECT_EQ(RoleCode(LinkKind::DataPackage), 3);
    for (const QString& kind : {LinkKind::LocalOrLan, LinkKind::Mail, LinkKind::Ftp, QString(),
                                QStringLiteral("hyperlink")})
        EXPECT_EQ(RoleCode(kind), 0) << kind.toStdString();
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

TEST(NodeRole, NodeHintFollowsTheFirstRecord) {
    TNodeTree tree;
    BuildTree(tree, {"plain", "bin|Recycle Station|"});
    EXPECT_EQ(NodeHint(tree.Root(0)).toStdString(), kCategoryHint);
    tree.SetLinks(tree.Root(0), LinkList());
    EXPECT_EQ(NodeHint(tree.Root(0)).toStdString(), kCategoryHint);
    AddLink(tree.Root(1), LinkKind::LocalOrLan, "/home/a.txt");
    EXPECT_EQ(NodeHint(tree.Root(1)), "Recycle Node(Temporarily storing deleted node)");
}

// Answers with a fixed index for known paths and records every path asked about.
class FakeShellIcons : public ShellIconSource {
  public:
    FakeShellIcons() : previous_(SetShellIconSource(this)) {}
    ~FakeShellIcons() override { SetShellIconSource(previous_); }
    int IconIndexFor(const QString& path) override {
        asked << path;
        return known.value(path, -1);
    }
    QMap<QString, int> known;
    QStringList asked;

  private:
    ShellIconSource* previous_;
};

struct IconCase {
    int roleCode;
    const char* path;
    bool full;
    RoleIcon icon;
};

TEST(NodeRole, IconByRoleCodeWithoutShellIcons) {
    const IconCase cases[] = {
        {0, "", false, RoleIcon::Category},
        {0, "   ", false, RoleIcon::Category},
        {0, "/home/a.txt", false, RoleIcon::LinkedFile},
        {0, "someone@example.org", false, RoleIcon::LinkedFile},
        {0, " www.example.org", false, RoleIcon::LinkedUrl},
        {0, "HTTPS://example.org", true, RoleIcon::LinkedUrl},
        {1, "", true, RoleIcon::RecycleBinFull},
        {1, "", false, RoleIcon::RecycleBinEmpty},
        {2, "", true, RoleIcon::Bookmark},
        {3, "{DataPackage} /home/songs", false, RoleIcon::DataPackage},
        {4, "{Hyperlink} Work", false, RoleIcon::Hyperlink},
        {4, "", false, RoleIcon::Hyperlink},
    };
    for (const IconCase& c : cases)
        EXPECT_EQ(RoleIconIndexFor(c.path, c.roleCode, c.full), RoleIconIndex(c.icon))
            << c.roleCode << " " << c.path;
}

TEST(NodeRole, TheShellsOwnIconWinsForLinkedPathsOnly) {
    FakeShellIcons shell;
    shell.known = {{"/home/a.txt", 12}, {"www.example.org", 0}};
    EXPECT_EQ(RoleIconIndexFor("  /home/a.txt ", kLinkRoleCode, false), 12);
    EXPECT_EQ(RoleIconIndexFor("www.example.org", kLinkRoleCode, false), 0);
    EXPECT_EQ(RoleIconIndexFor("/home/b.txt", kLinkRoleCode, false),
              RoleIconIndex(RoleIcon::LinkedFile));
    EXPECT_EQ(RoleIconIndexFor("", kLinkRoleCode, false), RoleIconIndex(RoleIcon::Category));
    EXPECT_EQ(RoleIconIndexFor("/home/a.txt", kHyperlinkRoleCode, false),
              RoleIconIndex(RoleIcon::Hyperlink));
    EXPECT_EQ(shell.asked, QStringList({"/home/a.txt", "www.example.org", "/home/b.txt"}));
}

TEST(NodeRole, SetNodeIconSetsTheIndexAndClearsTheMark) {
    TNodeTree tree;
    BuildTree(tree, {"n"});
    TNode* node = tree.Root(0);
    node->SetStateIndex(kChecked);
    SetNodeIcon(node, "www.example.org", kLinkRoleCode, false);
    EXPECT_EQ(node->ImageIndex(), RoleIconIndex(RoleIcon::LinkedUrl));
    EXPECT_EQ(node->StateIndex(), kNoMark);
}

TEST(NodeRole, RefreshNodeIconUsesTheFirstRecordAndTheBinsChildren) {
    TNodeTree tree;
    BuildTree(tree, {"bin|Recycle Station|", "category", "mail|MAIL|someone@example.org",
                     "mark|Book Mark|", "jump|Hyperlink|{Hyperlink} category"});
    TNode* bin = tree.Root(0);
    RefreshNodeIcon(bin);
    EXPECT_EQ(bin->ImageIndex(), RoleIconIndex(RoleIcon::RecycleBinEmpty));
    tree.Insert(bin, -1, "deleted");
    RefreshNodeIcon(bin);
    EXPECT_EQ(bin->ImageIndex(), RoleIconIndex(RoleIcon::RecycleBinFull));

    const RoleIcon expected[] = {RoleIcon::Category, RoleIcon::LinkedFile, RoleIcon::Bookmark,
                                 RoleIcon::Hyperlink};
    for (int row = 1; row <= 4; ++row) {
        RefreshNodeIcon(tree.Root(row));
        EXPECT_EQ(tree.Root(row)->ImageIndex(), RoleIconIndex(expected[row - 1]))
            << tree.Root(row)->Text().toStdString();
    }
}

TEST(NodeRole, LinksListItemsKeepTheirIconForBinAndBookmarkCodes) {
    EXPECT_EQ(LinkItemIconIndex("", kRecycleBinRoleCode, 42), 42);
    EXPECT_EQ(LinkItemIconIndex("", kBookmarkRoleCode, 42), 42);
    EXPECT_EQ(LinkItemIconIndex("/home/a.txt", kLinkRoleCode, 42),
              RoleIconIndex(RoleIcon::LinkedFile));
    EXPECT_EQ(LinkItemIconIndex("", kLinkRoleCode, 42), RoleIconIndex(RoleIcon::Category));
    EXPECT_EQ(LinkItemIconIndex("", kDataPackageRoleCode, 42),
              RoleIconIndex(RoleIcon::DataPackage));
    EXPECT_EQ(LinkItemIconIndex("", kHyperlinkRoleCode, 42), RoleIconIndex(RoleIcon::Hyperlink));
}

TEST(NodeRole, EveryRoleIconHasItsFileInTheIconFolder) {
    const QDir icons(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../ico");
    const char* const names[kRoleIconCount] = {"ico1.svg", "ico3.svg",   "ico4.svg", "ico5.svg",
                                               "ico6.svg", "ico6_1.svg", "ico7.svg", "ico8.svg"};
    for (int i = 0; i < kRoleIconCount; ++i) {
        const RoleIcon icon = static_cast<RoleIcon>(i);
        EXPECT_EQ(RoleIconIndex(icon), i);
        EXPECT_EQ(RoleIconFileName(icon), names[i]);
        QFile file(icons.filePath(RoleIconFileName(icon)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << names[i];
        EXPECT_TRUE(file.readAll().contains("viewBox=\"0 0 16 16\"")) << names[i];
    }
}

}  // namespace
}  // namespace tavlo
