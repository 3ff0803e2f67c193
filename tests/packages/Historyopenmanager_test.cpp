/*
 * Checks a list of recently opened folders kept newest first in a text file, one folder per line.
 * A test builds the list over a path in its scene, adds folders with AddPath, then compares the
 * lines on disk, the entries in memory and the numbered captions from VisibleItems. These views
 * can differ: the open folder is left out of the captions, and a failed write leaves memory ahead
 * of the file. Failures come back as return values, so the scripted person must have been shown
 * nothing.
 */
#include "packages/Historyopenmanager.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "PackageTestSupport.h"
#include "common/TextLines.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::PackageScene;
using test::ScriptedPerson;

class HistoryOpenManagerTest : public ::testing::Test {
  protected:
    QString FilePath() const { return scene.ProgramPath() + "/Reopeninfo"; }
    QStringList FileLines() const { return SplitLines(scene.ReadFile(FilePath())); }
    // Goes through VisibleItems, so the captions lack the open folder and are numbered as the menu
    // shows them; an empty openFolder hides nothing here.
    static QStringList Captions(const THistoryOpenManager& recent, const QString& openFolder) {
        QStringList captions;
        for (const ReopenItem& item : recent.VisibleItems(openFolder)) captions << item.caption;
        return captions;
    }

    PackageScene scene;
    ScriptedPerson person;
};

TEST_F(HistoryOpenManagerTest, LivesInTheProgramFolder) {
    EXPECT_EQ(DefaultReopenFilePath(), FilePath());
}

TEST_F(HistoryOpenManagerTest, MissingFileGivesNothingAndIsCreatedAtTheFirstAddition) {
    THistoryOpenManager recent(THistoryOpenManager::kLimit, FilePath());
    EXPECT_TRUE(recent.VisibleItems(QString()).isEmpty());
    // Building the list and asking for its items must not create the file; the first AddPath does
    // that.
    EXPECT_FALSE(QFileInfo::exists(FilePath()));

    ASSERT_TRUE(recent.AddPath("/data/one"));
    EXPECT_EQ(FileLines(), QStringList{"/data/one"});
    EXPECT_EQ(Captions(recent, QString()), QStringList{"0 /data/one"});
}

TEST_F(HistoryOpenManagerTest, KeepsFifteenNewestFirstDroppingTheOldest) {
    THistoryOpenManager recent(THistoryOpenManager::kLimit, FilePath());
    // Sixteen additions are one more than the limit: p16 ends up in front, p1 falls off the end
    // and p2 becomes the last of the 15 lines.
    for (int i = 1; i <= 16; ++i) ASSERT_TRUE(recent.AddPath(QString("/data/p%1").arg(i)));
    const QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.first(), "/data/p16");
    EXPECT_EQ(lines.last(), "/data/p2");
    // A second list over the same path shows that the order survives a restart, since it can get
    // the entries from the file alone.
    EXPECT_EQ(THistoryOpenManager(THistoryOpenManager::kLimit, FilePath()).Entries(), lines);
}

TEST_F(HistoryOpenManagerTest, AddingAKnownFolderMovesItToTheFront) {
    THistoryOpenManager recent(THistoryOpenManager::kLimit, FilePath());
    ASSERT_TRUE(recent.AddPath("/a"));
    ASSERT_TRUE(recent.AddPath("/b"));
    ASSERT_TRUE(recent.AddPath("/c"));
    // Before this call the order is /c, /b, /a. Adding /a again moves it to the front without a
    // second copy, which gives /a, /c, /b.
    ASSERT_TRUE(recent.AddPath("/a"));
    EXPECT_EQ(FileLines(), (QStringList{"/a", "/c", "/b"}));
    // The list compares exactly: another spelling is another entry.
    ASSERT_TRUE(recent.AddPath("/A"));
    EXPECT_EQ(FileLines(), (QStringList{"/A", "/a", "/c", "/b"}));
}

// One folder under another spelling used to make a second entry, so the open package
// stayed in the menu under the spelling it was not opened by.
TEST_F(HistoryOpenManagerTest, AnotherSpellingOfAFolderReplacesItsEntry) {
    const QString folder = scene.Folder("pkg");
    const QString parent = QFileInfo(folder).path();
    const QString link = parent + "/link";
    ASSERT_TRUE(QFile::link(folder, link));
    // Trailing and doubled slashes, dot segments and a link all lead to the one folder, so text
    // comparison alone could not match them.
    const QString spellings[] = {folder + "/",       folder + "//",      parent + "//pkg",
                                 parent + "/./pkg/", folder + "/sub/..", link,
                                 link + "/"};
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        THistoryOpenManager recent(THistoryOpenManager::kLimit, FilePath());
        ASSERT_TRUE(recent.AddPath(folder));
        ASSERT_TRUE(recent.AddPath("/data/other"));
        ASSERT_TRUE(recent.AddPath(spelling));
        // The newest spelling is stored as it was given, not in a normalised form, and takes the
        // place of the old entry.
        EXPECT_EQ(FileLines(), (QStringList{spelling, "/data/other"}));
        // The entry is hidden whichever spelling the package was opened by, so both lookups leave
        // the other folder numbered 0.
        EXPECT_EQ(Captions(recent, folder), QStringList{"0 /data/other"});
        EXPECT_EQ(Captions(recent, spelling), QStringList{"0 /data/other"});
        // The next pass then starts from a missing file, and its two lines can come from its own
        // additions alone.
        QFile::remove(FilePath());
    }
}

TEST_F(HistoryOpenManagerTest, HidesTheOpenPackageFromTheMenuButKeepsItInTheFile) {
    THistoryOpenManager recent(THistoryOpenManager::kLimit, FilePath());
    ASSERT_TRUE(recent.AddPath("/data/other"));
    ASSERT_TRUE(recent.AddPath("/data/open"));
    // Hiding ignores letter case and surrounding spaces, unlike AddPath, which keeps /A and /a as
    // separate entries.
    const QString open = " /DATA/Open ";

    EXPECT_EQ(Captions(recent, open), QStringList{"0 /data/other"});
    ASSERT_EQ(recent.VisibleItems(open).size(), 1);
    EXPECT_EQ(recent.VisibleItems(open)[0].position, 1);  // its place in the list, not the menu
    EXPECT_EQ(FileLines(), (QStringList{"/data/open", "/data/other"}));
}

TEST_F(HistoryOpenManagerTest, NumbersItemsInHexadecimalFromZero) {
    THistoryOpenManager recent(THistoryOpenManager::kLimit, FilePath());
    // Counting down adds /p0 last, so it stands first and each folder's number equals its place in
    // the list.
    for (int i = 12; i >= 0; --i) ASSERT_TRUE(recent.AddPath(QString("/p%1").arg(i)));
    // The open one is hidden, so the numbers close up behind it.
    const QList<ReopenItem> items = recent.VisibleItems("/p1");
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items[0].caption, "0 /p0");
    EXPECT_EQ(items[1].caption, "1 /p2");
    // With /p1 hidden, /p2 is numbered 1 in the menu but keeps position 2, the index that finds it
    // in the full list.
    EXPECT_EQ(items[1].position, 2);
    EXPECT_EQ(items[9].caption, "9 /p10");
    EXPECT_EQ(items[10].caption, "A /p11");
    EXPECT_EQ(items[10].folder, "/p11");
    EXPECT_EQ(items[11].caption, "B /p12");
}

TEST_F(HistoryOpenManagerTest, EveryAdditionAndNewRebuildTheMenu) {
    THistoryOpenManager recent(THistoryOpenManager::kLimit, FilePath());
    int rebuilt = 0;
    recent.SetMenuRebuilder([&] { ++rebuilt; });
    ASSERT_TRUE(recent.AddPath("/a"));
    ASSERT_TRUE(recent.AddPath(""));  // changes nothing, still refills
    recent.RebuildMenu();
    // Two additions and one RebuildMenu make three calls, so setting the rebuilder does not itself
    // call it.
    EXPECT_EQ(rebuilt, 3);
    EXPECT_EQ(FileLines(), QStringList{"/a"});
}

TEST_F(HistoryOpenManagerTest, AFailedWriteFailsAndKeepsTheFile) {
    // The fault hook captures this flag by reference, so the first addition can reach the disk
    // before writes begin to fail with ENOSPC.
    bool diskFull = false;
    THistoryOpenManager recent(THistoryOpenManager::kLimit, FilePath(),
                               [&](FileStep step, const QString&) {
                                   return diskFull && step == FileStep::Write ? ENOSPC : 0;
                               });
    ASSERT_TRUE(recent.AddPath("/kept"));
    diskFull = true;
    const Done lost = recent.AddPath("/lost");
    diskFull = false;

    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.Why().icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(lost.Why().Text().contains(FilePath())) << lost.Why().Text().toStdString();
    EXPECT_TRUE(person.AllShown().empty());
    EXPECT_EQ(FileLines(), QStringList{"/kept"});
    // This run still offers it.
    EXPECT_EQ(recent.Entries(), (QStringList{"/lost", "/kept"}));
}

TEST_F(HistoryOpenManagerTest, AFolderThatHoldsNoPackageGivesTheCheckInsteadOfAFolder) {
    const QString package = scene.Package("pkg", {"Root"});
    const QString gone = scene.Folder("gone");
    THistoryOpenManager recent(THistoryOpenManager::kLimit, FilePath());
    ASSERT_TRUE(recent.AddPath(gone));
    // Added last, this takes position 0 and pushes the empty folder to position 1. It names the
    // data folder inside the package, and CheckedFolder has to answer with the package folder
    // above it.
    ASSERT_TRUE(recent.AddPath(package + "/Tavlo"));

    const Outcome<QString> held = recent.CheckedFolder(0, QString());
    ASSERT_TRUE(held);
    EXPECT_EQ(*held, package);
    const Outcome<QString> empty = recent.CheckedFolder(1, QString());
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.Why().message,
              "There is integrated data information in folder [" + gone + "]!");
    EXPECT_TRUE(person.AllShown().empty());
}

}  // namespace
}  // namespace tavlo
