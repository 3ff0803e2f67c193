/*
 * Checks which icon a role, a path or a tree node gets. RoleIconList has an icon from the icon
 * folder for each role and takes over a ShellIconSource, which it asks first for linked files and
 * URLs; a null answer falls back to the role's icon. FakeDesktopIcons plays that source with two
 * known paths and a log of the questions. Icons are compared by cacheKey(), which copies of one
 * QIcon share.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPixmap>
#include <QStringList>

#include "model/NodeTree.h"
#include "shell/ui/RoleIconList.h"
#include "support/BuiltProgramFolder.h"

namespace tavlo {
namespace {

const QString kIconFolder = test::BuiltIconFolder();

QIcon Filled(Qt::GlobalColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Has icons of its own for a few paths, and records every path it is asked about.
class FakeDesktopIcons : public ShellIconSource {
  public:
    // The log belongs to the test, because the fake itself is moved into the RoleIconList and is
    // out of reach there. The log must outlive the fake.
    explicit FakeDesktopIcons(QStringList& asked) : asked_(asked) {}
    QIcon IconFor(const QString& path) override {
        asked_ << path;
        return known_.value(path);
    }
    // These stand before known_ because members are initialised in declaration order and the map
    // copies them.
    const QIcon text = Filled(Qt::red);
    const QIcon web = Filled(Qt::blue);

  private:
    QStringList& asked_;
    const QMap<QString, QIcon> known_{{"/home/a.txt", text}, {"www.example.org", web}};
};

TEST(RoleIconList, EveryRoleHasItsFileInTheIconFolder) {
    // The array is indexed by the role's number, so its order must follow NodeRole.
    const char* const names[kNodeRoleCount] = {
        "ico1.svg",   "ico3.svg", "ico4.svg", "ico5.svg",        "ico6.svg",
        "ico6_1.svg", "ico7.svg", "ico8.svg", "ico3_folder.svg", "ico4_mail.svg"};
    const RoleIconList icons(kIconFolder);
    for (int i = 0; i < kNodeRoleCount; ++i) {
        const NodeRole role = static_cast<NodeRole>(i);
        EXPECT_EQ(RoleIconFileName(role), names[i]);
        QFile file(QDir(kIconFolder).filePath(RoleIconFileName(role)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << names[i];
        EXPECT_TRUE(file.readAll().contains("viewBox=\"0 0 16 16\"")) << names[i];
        EXPECT_FALSE(icons.Icon(role).isNull()) << names[i];
    }
}

struct IconCase {
    NodeRole role;
    const char* path;
    const QIcon* desktop;  // the desktop's icon expected, or none for the role's own
};

TEST(RoleIconList, TheDesktopsOwnIconWinsForLinkedPathsOnly) {
    QStringList asked;
    auto desktop = std::make_unique<FakeDesktopIcons>(asked);
    // Copies are taken now, as desktop is null once it has been moved.
    const QIcon text = desktop->text;
    const QIcon web = desktop->web;
    const RoleIconList icons(kIconFolder, std::move(desktop));
    // The first path has spaces around it, and the log below must show it without them. The roles
    // that must not ask get a path the fake knows, so a wrong question would change the icon.
    const IconCase cases[] = {
        {NodeRole::LinkedFile, "  /home/a.txt ", &text},
        {NodeRole::LinkedUrl, "www.example.org", &web},
        {NodeRole::LinkedFile, "/home/b.txt", nullptr},
        {NodeRole::Category, "/home/a.txt", nullptr},
        {NodeRole::Hyperlink, "/home/a.txt", nullptr},
        {NodeRole::DataPackage, "/home/a.txt", nullptr},
        {NodeRole::RecycleBinFull, "/home/a.txt", nullptr},
        {NodeRole::LinkedFolder, "/home/a.txt", nullptr},
        {NodeRole::LinkedMail, "www.example.org", nullptr},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.path);
        const QIcon expected = c.desktop ? *c.desktop : icons.Icon(c.role);
        EXPECT_EQ(icons.IconFor(c.role, QString::fromUtf8(c.path)).cacheKey(), expected.cacheKey());
    }
    EXPECT_EQ(asked, QStringList({"/home/a.txt", "www.example.org", "/home/b.txt"}));
}

TEST(RoleIconList, ANodeShowsTheIconOfItsRoleAndFirstPath) {
    QStringList asked;
    auto desktop = std::make_unique<FakeDesktopIcons>(asked);
    const QIcon text = desktop->text;
    const RoleIconList icons(kIconFolder, std::move(desktop));
    TNodeTree tree;
    TNode* category = tree.Insert(nullptr, -1, "category");
    TNode* file = tree.Insert(nullptr, -1, "file");
    PackedLinks::Builder builder;
    builder.Add(LinkKind::LocalOrLan, u"/home/a.txt", u"");
    tree.SetPackedLinks(file, builder.Finish());
    TNode* bin = tree.Insert(nullptr, -1, "bin");
    // The recycle link makes the node a bin, and the child below it makes that bin a full one.
    tree.InsertLink(bin, 0, {LinkKind::RecycleStation});
    tree.Insert(bin, -1, "deleted");

    EXPECT_EQ(icons.IconOf(*category).cacheKey(), icons.Icon(NodeRole::Category).cacheKey());
    EXPECT_EQ(icons.IconOf(*file).cacheKey(), text.cacheKey());
    EXPECT_EQ(icons.IconOf(*bin).cacheKey(), icons.Icon(NodeRole::RecycleBinFull).cacheKey());
}

TEST(MimeIconSource, NoIconForFoldersOrUnknownTypes) {
    MimeIconSource desktop;
    // The dot in the second path belongs to a folder, not to the last part, so it must not be read
    // as the start of a suffix.
    for (const char* path : {"/home/user/folder", "/home/user.d/notes", "/home/a.no-such-type"})
        EXPECT_TRUE(desktop.IconFor(QString::fromUtf8(path)).isNull()) << path;
}

}  // namespace
}  // namespace tavlo
