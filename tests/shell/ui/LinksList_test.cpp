#include <gtest/gtest.h>

#include "model/LinkRecord.h"
#include "model/NodeTree.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/RoleIconList.h"
#include "support/BuiltProgramFolder.h"

namespace tavlo {
namespace {

const QString kIconFolder = test::BuiltIconFolder();

// A row is only as good as its node's place in the tree it was listed from: a node cut to
// the clipboard or taken into the undo journal lives on elsewhere, and its rows give none.
TEST(LinksList, RowsOfANodeThatLeftItsTreeGiveNone) {
    const RoleIconList icons(kIconFolder);
    TlstRelativelyLink list(icons);
    TNodeTree tree;
    TNode* node = tree.Insert(nullptr, -1, QStringLiteral("Memo"));
    for (const char* path : {"/docs/memo.txt", "/docs/a.txt", "/docs/b.txt"})
        tree.InsertLink(node, -1, {LinkKind::LocalOrLan, QString::fromLatin1(path), {}});
    list.Fill(node);
    list.setCurrentItem(list.topLevelItem(0));
    ASSERT_EQ(list.SelectedLinkPath(), "/docs/a.txt");

    TNodeTree elsewhere;
    elsewhere.Adopt(nullptr, -1, tree.Take(node));
    EXPECT_EQ(list.RecordOf(list.topLevelItem(0)), nullptr);
    EXPECT_EQ(list.SelectedDisplayPosition(), -1);
    EXPECT_EQ(list.SelectedLinkPath(), "");
}

}  // namespace
}  // namespace tavlo
