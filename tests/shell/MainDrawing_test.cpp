/*
 * Checks the colours and icons that nodes and links get in the tree, in the links list and in the
 * picture on the right. Colours are not read from the screen: the tests ask the tree's own
 * delegate for the look of a node, where an invalid colour means that the normal one stays. Icons
 * are rendered to images and compared with the image of the expected role. Looks depend on whether
 * the tree has the focus, so each colour test sets the focus before it asks.
 */
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "model/LinkRecord.h"
#include "model/NodeRole.h"
#include "model/PackedLinks.h"
#include "model/ui/NodeTreeModel.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/NodeDrawDelegate.h"
#include "shell/ui/PathBox.h"

namespace tavlo {
namespace {

// The exact grey expected with the default palette. The test with other palettes checks contrast
// instead of this value.
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);

// Holds a root "Work" with the child "Memo", and a root "Jump" that links to that child by its
// path of names.
class MainDrawingTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        work_ = Add(nullptr, QStringLiteral("Work"));
        memo_ = Add(work_, QStringLiteral("Memo"));
        // The link spells the path in lower case while the nodes are "Work" and "Memo", so finding
        // the target must ignore case. The backslash separates parent and child.
        jump_ = AddLinked(nullptr, QStringLiteral("Jump"), LinkKind::Hyperlink,
                          QStringLiteral("{Hyperlink} work\\memo"));
        // The window has to be visible before the tests can move the focus between its widgets.
        Show();
    }
    // Asks for the look of a node without painting it. Selection and palette are passed in, so a
    // test can try a selected node or a dark palette without changing the window.
    TNodeDrawDelegate::Look LookOf(TNode* node, bool selected = false,
                                   const QPalette& palette = QPalette()) {
        // The tree draws its nodes through the delegate the window gave it.
        auto* drawing = qobject_cast<TNodeDrawDelegate*>(View()->itemDelegate());
        // The cast result is not checked: the tree must carry a TNodeDrawDelegate, or this
        // dereferences null.
        return drawing->LookOf(node, selected, palette);
    }
    void FocusTree() { View()->setFocus(); }
    // The path box lies outside the tree, so the tree loses the focus.
    void FocusElsewhere() { PathBox()->setFocus(); }

    TNode* work_ = nullptr;
    TNode* memo_ = nullptr;
    TNode* jump_ = nullptr;
};

TEST_F(MainDrawingTest, ANodeLinkTurnsGreyOnceItsTargetIsDeleted) {
    FocusTree();
    EXPECT_FALSE(LookOf(jump_).text.isValid());
    // Looked up once, then known directly.
    EXPECT_EQ(jump_->FirstLink()->LinkedNode.Get(), memo_);

    // The target had been found and remembered, so this checks that a removed node is no longer
    // taken for a valid one.
    Tree().Remove(memo_);
    EXPECT_EQ(LookOf(jump_).text, kGrey);
    FocusElsewhere();
    // Without the focus, a link that leads nowhere gets no grey.
    EXPECT_FALSE(LookOf(jump_).text.isValid());
}

TEST_F(MainDrawingTest, ANodeLinkToANodeMadeLaterIsFoundWhenDrawn) {
    // Removed before the first look, so the link has no remembered target to fall back on.
    Tree().Remove(memo_);
    FocusTree();
    EXPECT_EQ(LookOf(jump_).text, kGrey);
    // Added in capitals under the same parent: the path work\memo must match it, and an earlier
    // failed search must not stick.
    TNode* again = Add(work_, QStringLiteral("MEMO"));
    EXPECT_FALSE(LookOf(jump_).text.isValid());
    EXPECT_EQ(jump_->FirstLink()->LinkedNode.Get(), again);
}

TEST_F(MainDrawingTest, LocalLinksThatLeadNowhereAreGrey) {
    QTemporaryDir files;
    const QString existing = files.path();
    TNode* there = AddLinked(nullptr, QStringLiteral("There"), LinkKind::LocalOrLan, existing);
    TNode* gone = AddLinked(nullptr, QStringLiteral("Gone"), LinkKind::LocalOrLan,
                            files.path() + QStringLiteral("/missing.txt"));
    // No scheme in front, yet it must be taken for a web address and not for a missing file.
    TNode* web = AddLinked(nullptr, QStringLiteral("Web"), LinkKind::LocalOrLan,
                           QStringLiteral("www.example.org"));
    // The same missing path as above, but of kind Mail. The kind decides here, so it is not looked
    // for on disk and stays ungreyed.
    TNode* mail = AddLinked(nullptr, QStringLiteral("Mail"), LinkKind::Mail,
                            files.path() + QStringLiteral("/missing.txt"));
    FocusTree();
    EXPECT_FALSE(LookOf(there).text.isValid());
    EXPECT_EQ(LookOf(gone).text, kGrey);
    EXPECT_FALSE(LookOf(web).text.isValid());
    EXPECT_FALSE(LookOf(mail).text.isValid());
    // A node without a link has nothing that could be missing.
    EXPECT_FALSE(LookOf(work_).text.isValid());
}

TEST_F(MainDrawingTest, LoadedLinksAreDrawnWithoutUnpackingThem) {
    // A loaded node keeps its links packed; unpacking each node drawn would grow memory
    // as the person scrolls.
    const auto packedNode = [&](const QString& name, const QString& kind, const QString& path) {
        // Builds the packed form with a single link and hands it to the tree, in place of the
        // unpacked link that AddLinked gives.
        PackedLinks::Builder builder;
        builder.Add(kind, path, {});
        TNode* node = Add(nullptr, name);
        Tree().SetPackedLinks(node, builder.Finish());
        return node;
    };
    TNode* jump = packedNode(QStringLiteral("Packed jump"), LinkKind::Hyperlink,
                             QStringLiteral("{Hyperlink} work\\memo"));
    TNode* gone = packedNode(QStringLiteral("Packed file"), LinkKind::LocalOrLan,
                             QStringLiteral("/no/such/folder/file.txt"));
    // Notes where the characters of each path are stored. Unpacking would build new strings
    // elsewhere, so finding the same addresses after drawing shows that the links stayed packed.
    const void* jumpPath = jump->LinkAt(0).path.data();
    const void* gonePath = gone->LinkAt(0).path.data();
    FocusTree();
    EXPECT_FALSE(LookOf(jump).text.isValid());
    // The target found while drawing is remembered for a packed link as well.
    EXPECT_EQ(jump->LinkAt(0).linked->Get(), memo_);
    EXPECT_EQ(LookOf(gone).text, kGrey);
    EXPECT_EQ(jump->LinkAt(0).path.data(), jumpPath);
    EXPECT_EQ(gone->LinkAt(0).path.data(), gonePath);
    Tree().Remove(memo_);
    EXPECT_EQ(LookOf(jump).text, kGrey);
}

TEST_F(MainDrawingTest, AFileThatAppearsIsNoLongerGrey) {
    QTemporaryDir files;
    const QString path = files.path() + QStringLiteral("/late.txt");
    TNode* late = AddLinked(nullptr, QStringLiteral("Late"), LinkKind::LocalOrLan, path);
    FocusTree();
    // This first answer must not be kept, or the node would stay grey after the file is made.
    EXPECT_EQ(LookOf(late).text, kGrey);

    QFile file(path);
    // Opening for writing creates the file; an empty one is enough, since only its existence
    // matters.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(LookOf(late).text.isValid());
}

// Paths without a file type, so that no desktop icon stands in for the role's.
TEST_F(MainDrawingTest, EachRoleIsDrawnWithItsIcon) {
    // Expected to count as a linked file, so no folder may exist at this path on the machine
    // running the test. An existing folder gets a role of its own, as a later test shows.
    TNode* folder = AddLinked(nullptr, "Folder", LinkKind::LocalOrLan, "/home/user/folder");
    TNode* web = AddLinked(nullptr, "Web", LinkKind::LocalOrLan, "https://example.org/");
    TNode* package = AddLinked(nullptr, "Package", LinkKind::DataPackage, "{DataPackage} /p");
    TNode* mark = AddLinked(nullptr, "Mark", LinkKind::BookMark, "");
    TNode* bin = AddLinked(nullptr, "Bin", LinkKind::RecycleStation, "");
    // The bin has no children at this point, hence the empty role.
    const std::pair<TNode*, NodeRole> cases[] = {
        {work_, NodeRole::Category},      {folder, NodeRole::LinkedFile},
        {web, NodeRole::LinkedUrl},       {jump_, NodeRole::Hyperlink},
        {package, NodeRole::DataPackage}, {mark, NodeRole::Bookmark},
        {bin, NodeRole::RecycleBinEmpty},
    };
    // Goes through the model's decoration data, as the tree does, and compares rendered images
    // because QIcon has no equality operator.
    const auto drawn = [&](TNode* node) {
        const QModelIndex index = Model()->IndexOf(node);
        return Model()->data(index, Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    };
    for (const auto& [node, role] : cases)
        EXPECT_EQ(drawn(node), RoleIconImage(role, 16)) << node->Text().toStdString();

    // The recycle bin shows it holds nodes as soon as it does.
    Add(bin, QStringLiteral("Deleted"));
    // The icon has to follow the added child without the node being touched or reloaded.
    EXPECT_EQ(drawn(bin), RoleIconImage(NodeRole::RecycleBinFull, 16));
    ASSERT_TRUE(window_->SelectNode(bin));
    EXPECT_EQ(Part<QLabel>("imgNodeIco")->pixmap().toImage(),
              RoleIconImage(NodeRole::RecycleBinFull, 32));
}

TEST_F(MainDrawingTest, FurtherLinksShowTheirRolesIconButNoneForSpecialKinds) {
    TNode* node = AddLinked(nullptr, "Several", LinkKind::LocalOrLan, "/home/user/own");
    // The list sorts by path, so the rows do not follow the order of adding: "2 bin", "3 mark" and
    // "4 mailto:someone" come first, and "{Hyperlink} 1 work" is last because a brace sorts after
    // digits.
    AddLink(node, LinkKind::Hyperlink, "{Hyperlink} 1 work");
    AddLink(node, LinkKind::RecycleStation, "2 bin");
    AddLink(node, LinkKind::BookMark, "3 mark");
    AddLink(node, LinkKind::Mail, "4 mailto:someone");
    ASSERT_TRUE(window_->SelectNode(node));
    TlstRelativelyLink* list = Links();
    // Four rows for five links: the node's own link is not listed.
    ASSERT_EQ(list->topLevelItemCount(), 4);  // in the order of their paths
    const auto drawn = [&](int row) {
        return list->topLevelItem(row)->icon(0).pixmap(16, 16).toImage();
    };
    // Rows 0 and 1 are the recycle bin and bookmark links, the kinds that get no icon.
    EXPECT_TRUE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(list->topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(drawn(2), RoleIconImage(NodeRole::LinkedMail, 16));
    EXPECT_EQ(drawn(3), RoleIconImage(NodeRole::Hyperlink, 16));

    // A picked row shows its icon on the right.
    list->setFocus();
    // Row 3 is the hyperlink. The picture on the right then shows the link's role, not that of the
    // selected node.
    list->setCurrentItem(list->topLevelItem(3));
    EXPECT_EQ(Part<QLabel>("imgNodeIco")->pixmap().toImage(),
              RoleIconImage(NodeRole::Hyperlink, 32));
}

// A folder and a mail address look like what they are in the tree, on the right and in
// the links list, and a mail address is never taken for a missing file.
TEST_F(MainDrawingTest, FolderAndMailLinksShowTheirOwnIconsEverywhere) {
    QTemporaryDir files;
    const QString folderPath = files.path();
    const QString mailPath = QStringLiteral("mailto:someone@example.org");
    TNode* folder = AddLinked(nullptr, "Folder", LinkKind::LocalOrLan, folderPath);
    // The kind is LocalOrLan, not Mail, so the role has to come from the "mailto:" in front of the
    // address.
    TNode* mail = AddLinked(nullptr, "Mail", LinkKind::LocalOrLan, mailPath);
    // Added before the folder link, yet expected after it in the list, since paths are sorted.
    AddLink(folder, LinkKind::LocalOrLan, mailPath);
    AddLink(folder, LinkKind::LocalOrLan, folderPath);
    FocusTree();
    EXPECT_FALSE(LookOf(mail).text.isValid());
    EXPECT_FALSE(LookOf(folder).text.isValid());

    const std::pair<TNode*, NodeRole> cases[] = {{folder, NodeRole::LinkedFolder},
                                                 {mail, NodeRole::LinkedMail}};
    for (const auto& [node, role] : cases) {
        // Adds the node's name to failure messages from inside the loop.
        SCOPED_TRACE(node->Text().toStdString());
        const QIcon inTree =
            Model()->data(Model()->IndexOf(node), Qt::DecorationRole).value<QIcon>();
        EXPECT_EQ(inTree.pixmap(16, 16).toImage(), RoleIconImage(role, 16));
        ASSERT_TRUE(window_->SelectNode(node));
        EXPECT_EQ(Part<QLabel>("imgNodeIco")->pixmap().toImage(), RoleIconImage(role, 32));
    }

    ASSERT_TRUE(window_->SelectNode(folder));
    TlstRelativelyLink* list = Links();
    ASSERT_EQ(list->topLevelItemCount(), 2);  // in the order of their paths
    EXPECT_EQ(list->topLevelItem(0)->icon(0).pixmap(16, 16).toImage(),
              RoleIconImage(NodeRole::LinkedFolder, 16));
    EXPECT_EQ(list->topLevelItem(1)->icon(0).pixmap(16, 16).toImage(),
              RoleIconImage(NodeRole::LinkedMail, 16));
}

TEST_F(MainDrawingTest, TheSelectionIsSilverOnlyWithoutTheFocus) {
    FocusTree();
    // With the focus, the selection keeps its normal highlight, so no background is set.
    EXPECT_FALSE(LookOf(work_, true).background.isValid());
    FocusElsewhere();
    EXPECT_EQ(LookOf(work_, true).background, kSilver);
    // Losing the focus must not colour nodes that are not selected.
    EXPECT_FALSE(LookOf(work_, false).background.isValid());
}

// Fusion's dark colours, as a dark desktop gives them.
QPalette DarkPalette() {
    // setColor without a colour group sets the active, inactive and disabled groups alike, so the
    // colours hold whatever state the window is in.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

TEST_F(MainDrawingTest, GreyNodesReadOnTheirBackgroundInEveryPaletteAndSelected) {
    QTemporaryDir files;
    TNode* gone = AddLinked(nullptr, QStringLiteral("Gone"), LinkKind::LocalOrLan,
                            files.path() + QStringLiteral("/missing.txt"));
    FocusTree();
    // Runs four cases: each palette with the node unselected and selected.
    for (const auto& [what, palette] :
         {std::pair{"light", QPalette()}, std::pair{"dark", DarkPalette()}}) {
        for (const bool selected : {false, true}) {
            // The pair a normal node would be drawn with. A selected one stands on the highlight
            // colour, so the grey is measured against that and not against the base.
            const QColor text =
                palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
            const QColor background =
                palette.color(selected ? QPalette::Highlight : QPalette::Base);
            const QColor grey = LookOf(gone, selected, palette).text;
            // An invalid colour would mean no grey at all, and its contrast would say nothing.
            ASSERT_TRUE(grey.isValid()) << what;
            // Two limits hold the grey between its neighbours. Shifting it towards the text colour
            // helps this check but works against the next one, so a grey equal to the text would
            // fail there.
            EXPECT_GE(test::Contrast(grey, background), 2.5) << what << " selected " << selected;
            // Still told apart from the nodes that lead somewhere.
            EXPECT_GE(test::Contrast(grey, text), 1.3) << what << " selected " << selected;
        }
    }
    // The selection without the focus is silver in every palette, with dark text on it.
    FocusElsewhere();
    // The dark palette's white text would be hard to read on silver, so the look has to bring a
    // text colour of its own here.
    const TNodeDrawDelegate::Look silver = LookOf(work_, true, DarkPalette());
    EXPECT_EQ(silver.background, kSilver);
    EXPECT_GE(test::Contrast(silver.text, silver.background), 7.0);
}

}  // namespace
}  // namespace tavlo
