#include "shell/MainController.h"

#include <QLineEdit>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "navigation/ShellOpen.h"
#include "shell/MainCommands.h"

namespace tavlo::test {
namespace {

// The window with its commands joined up, a recording shell, and a recent list in the
// temporary program folder.
class MainControllerTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Controller();
        previousOpener_ = SetShellOpener([this](const QString& path, const CannotOpen&) {
            opened_ << path;
            return true;
        });
    }
    void TearDown() override {
        SetShellOpener(previousOpener_);
        MainWindowFixture::TearDown();
    }

    ShellOpener previousOpener_;
    QStringList opened_;
};

TEST_F(MainControllerTest, RunOpensTheSelectedNodesLinkThroughTheShell) {
    TNode* site = AddLinked(nullptr, QStringLiteral("site"), LinkKind::LocalOrLan,
                            QStringLiteral("https://example.org"));
    Show();
    ASSERT_TRUE(window_->SelectNode(site));
    Action("mnuRun")->trigger();
    EXPECT_EQ(opened_, QStringList({"https://example.org"}));
}

TEST_F(MainControllerTest, RunningANodeLinkSelectsItsTarget) {
    TNode* target = Add(nullptr, QStringLiteral("Target"));
    TNode* jump = AddLinked(nullptr, QStringLiteral("jump"), LinkKind::Hyperlink,
                            QStringLiteral("{Hyperlink} target"));
    Show();
    ASSERT_TRUE(window_->SelectNode(jump));
    Action("mnuRun")->trigger();
    EXPECT_EQ(Package().Selected(), target);
    EXPECT_TRUE(opened_.isEmpty());
}

// The desktop may answer why it could not open a link once the window has gone, as the
// program ends: the answer then reaches nobody.
TEST_F(MainControllerTest, TheDesktopsLateAnswerIsToldWhileTheWindowLivesOnly) {
    CannotOpen later;
    SetShellOpener([&later](const QString&, const CannotOpen& cannotOpen) {
        later = cannotOpen;
        return true;
    });
    AddLinked(nullptr, QStringLiteral("mail"), LinkKind::LocalOrLan,
              QStringLiteral("mailto:ann@example.org"));
    Show();
    ASSERT_TRUE(window_->SelectNode(Tree().Root(0)));
    Action("mnuRun")->trigger();
    ASSERT_TRUE(later);
    later(QStringLiteral("no mail program"));
    EXPECT_EQ(person_.Headlines(),
              QStringList{"Cannot open[mailto:ann@example.org].Please check whether it exists "
                          "and a program is set up to open it!"});
    person_.ClearTexts();
    controller_.reset();
    later(QStringLiteral("no mail program"));
    EXPECT_TRUE(person_.Texts().isEmpty());
}

// However another package comes in, its first node is selected and shown on the right.
TEST_F(MainControllerTest, OpeningAPackageSelectsAndShowsItsFirstNode) {
    QTemporaryDir places;
    const QString films = places.filePath(QStringLiteral("films"));
    const QString songs = places.filePath(QStringLiteral("songs"));
    ASSERT_TRUE(WritePackage(films, {QStringLiteral("Films")}));
    ASSERT_TRUE(WritePackage(songs, {QStringLiteral("Songs")}));
    const auto expectFirstNodeShown = [this] {
        ASSERT_NE(Tree().FirstRoot(), nullptr);
        EXPECT_EQ(Package().Selected(), Tree().FirstRoot());
        EXPECT_EQ(window_->Focus(), TfrmMain::FocusArea::Tree);
        EXPECT_EQ(Part<QLineEdit>("lblNodeName")->text(), Tree().FirstRoot()->Text());
    };
    Show();

    ASSERT_TRUE(Controller().Packages().Open(films));
    expectFirstNodeShown();

    TNode* jump = AddLinked(nullptr, QStringLiteral("jump"), LinkKind::DataPackage,
                            QStringLiteral("{DataPackage} ") + songs);
    window_->ClearModified();
    ASSERT_TRUE(window_->SelectNode(jump));
    Action("mnuRun")->trigger();
    ASSERT_EQ(package_.Folder(), songs);
    expectFirstNodeShown();
}

TEST_F(MainControllerTest, NewLeavesTheSpecialNodesAndEnablesSave) {
    Add(nullptr, QStringLiteral("old"));
    Action("mnuNew")->trigger();
    ASSERT_EQ(Tree().RootCount(), 2);
    EXPECT_EQ(window_->Bookmark(), Tree().Root(0));
    EXPECT_EQ(window_->RecycleBin(), Tree().Root(1));
    EXPECT_TRUE(Action("mnuSave")->isEnabled());
    EXPECT_TRUE(package_.Folder().isEmpty());
}

// The save prompt guards an exit: Cancel keeps the program running, No lets it end.
TEST_F(MainControllerTest, ExitWithUnsavedChangesAsksFirst) {
    Show();
    window_->SetModified();
    person_.Answer(PersonInterface::Cancel);
    window_->RequestExit();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(person_.Texts(), QStringList({"Save changes?"}));

    person_.Answer(PersonInterface::No);
    window_->RequestExit();
    EXPECT_FALSE(window_->isVisible());
}

// Without a notification area there is nowhere to hide: closing asks and ends.
TEST_F(MainControllerTest, ClosingWithoutANotificationAreaAsksToSave) {
    window_->SetTrayCheck([] { return false; });
    Show();
    window_->SetModified();
    person_.Answer(PersonInterface::Cancel);
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(person_.Texts(), QStringList({"Save changes?"}));
}

// Start-up over a package whose database is damaged: the person hears which file is
// damaged and that the backups were loaded, and Save is enabled so that the package can
// be written anew.
TEST_F(MainControllerTest, ABackupLoadAtStartUpIsToldAndEnablesSave) {
    QTemporaryDir packageDir;
    const QString folder = packageDir.path();
    ASSERT_TRUE(WritePackage(folder, {QStringLiteral("Root")}));
    TNodeTree saved;
    saved.Insert(nullptr, -1, QStringLiteral("Root"));
    ASSERT_TRUE(TQvSaveData(saved, folder, {folder}).WritePackage());  // the backups
    QFile data(folder + QStringLiteral("/Tavlo/Data.mdb"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(QByteArray(4096, 'x'));
    data.close();

    ASSERT_TRUE(LoadPackage(folder));
    ASSERT_EQ(person_.Headlines(),
              QStringList({"Database connected error!",
                           "The backups ~TData.fam and ~Data.mdb were loaded, because the "
                           "package's own files could not be read:"}));
    EXPECT_TRUE(person_.Texts()[0].contains(QStringLiteral(" is damaged")));
    EXPECT_TRUE(Action("mnuSave")->isEnabled());

    Action("mnuSave")->trigger();
    EXPECT_FALSE(Action("mnuSave")->isEnabled());
    person_.ClearTexts();
    ASSERT_TRUE(LoadPackage(folder));
    EXPECT_TRUE(person_.Texts().isEmpty()) << person_.Texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tavlo::test
