#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "model/LinkRecord.h"
#include "model/PackedLinks.h"
#include "model/RoleIcon.h"
#include "model/ShellIconSource.h"
#include "shell/ui/NodeDrawDelegate.h"
#include "shell/ui/PathBox.h"

namespace tavlo {
namespace {

const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);

class MainDrawingTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        work_ = Add(nullptr, QStringLiteral("Work"));
        memo_ = Add(work_, QStringLiteral("Memo"));
        jump_ = AddLinked(nullptr, QStringLiteral("Jump"), LinkKind::Hyperlink,
                          QStringLiteral("{Hyperlink} work\\memo"));
        Show();
    }
    TNodeDrawDelegate::Look LookOf(TNode* node, bool selected = false) {
        return window_->NodeDrawing()->LookOf(node, selected);
    }
    void FocusTree() { window_->TreeView()->setFocus(); }
    void FocusElsewhere() { window_->PathBox()->setFocus(); }

    TNode* work_ = nullptr;
    TNode* memo_ = nullptr;
    TNode* jump_ = nullptr;
};

TEST_F(MainDrawingTest, ANodeLinkTurnsGreyOnceItsTargetIsDeleted) {
    FocusTree();
    EXPECT_FALSE(LookOf(jump_).text.isValid());
    // Looked up once, then known directly.
    EXPECT_EQ(jump_->FirstLink()->LinkedNode.Get(), memo_);

    Tree().Remove(memo_);
    EXPECT_EQ(LookOf(jump_).text, kGrey);
    FocusElsewhere();
    EXPECT_FALSE(LookOf(jump_).text.isValid());
}

TEST_F(MainDrawingTest, ANodeLinkToANodeMadeLaterIsFoundWhenDrawn) {
    Tree().Remove(memo_);
    FocusTree();
    EXPECT_EQ(LookOf(jump_).text, kGrey);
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
    TNode* web = AddLinked(nullptr, QStringLiteral("Web"), LinkKind::LocalOrLan,
                           QStringLiteral("www.example.org"));
    TNode* mail = AddLinked(nullptr, QStringLiteral("Mail"), LinkKind::Mail,
                            files.path() + QStringLiteral("/missing.txt"));
    FocusTree();
    EXPECT_FALSE(LookOf(there).text.isValid());
    EXPECT_EQ(LookOf(gone).text, kGrey);
    EXPECT_FALSE(LookOf(web).text.isValid());
    EXPECT_FALSE(LookOf(mail).text.isValid());
    EXPECT_FALSE(LookOf(work_).text.isValid());
}

TEST_F(MainDrawingTest, LoadedLinksAreDrawnWithoutUnpackingThem) {
    // A loaded node keeps its links packed; unpacking each node drawn would grow memory
    // as the person scrolls.
    const auto packedNode = [&](const QString& name, const QString& kind, const QString& path) {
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
    const void* jumpPath = jump->LinkAt(0).path.data();
    const void* gonePath = gone->LinkAt(0).path.data();
    FocusTree();
    EXPECT_FALSE(LookOf(jump).text.isValid());
    EXPECT_EQ(jump->LinkAt(0).linked->Get(), memo_);
    EXPECT_EQ(LookOf(gone).text, kGrey);
    EXPECT_EQ(jump->LinkAt(0).path.data(), jumpPath);
    EXPECT_EQ(gone->LinkAt(0).path.data(), gonePath);
    Tree().Remove(memo_);
    EXPECT_EQ(LookOf(jump).text, kGrey);
}

// The desktop knows text files, once asked.
class TextFileIcons : public ShellIconSource {
  public:
    int IconIndexFor(const QString& path) override { return path.endsWith(".txt") ? 42 : -1; }
};

TEST_F(MainDrawingTest, AFileThatAppearsGetsTheDesktopsIcon) {
    QTemporaryDir files;
    const QString path = files.path() + QStringLiteral("/late.txt");
    TNode* late = AddLinked(nullptr, QStringLiteral("Late"), LinkKind::LocalOrLan, path);
    late->SetImageIndex(RoleIconIndex(RoleIcon::LinkedFile));
    TextFileIcons desktop;
    ShellIconSource* installed = SetShellIconSource(&desktop);
    FocusTree();
    EXPECT_EQ(LookOf(late).text, kGrey);
    EXPECT_EQ(late->ImageIndex(), RoleIconIndex(RoleIcon::LinkedFile));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(LookOf(late).text.isValid());
    EXPECT_EQ(late->ImageIndex(), 42);
    SetShellIconSource(installed);
}

TEST_F(MainDrawingTest, TheSelectionIsSilverOnlyWithoutTheFocus) {
    FocusTree();
    EXPECT_FALSE(LookOf(work_, true).background.isValid());
    FocusElsewhere();
    EXPECT_EQ(LookOf(work_, true).background, kSilver);
    EXPECT_FALSE(LookOf(work_, false).background.isValid());
}

}  // namespace
}  // namespace tavlo
