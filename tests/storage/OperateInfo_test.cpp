/*
 * Covers the reading, writing and trimming of a package's file Tavlo/operateinfo and the history
 * lists kept in it. The file is lines of text: a section name, then value lines starting with Y,
 * with the package's folder under DataFolderPath and the histories under Path, FindText,
 * ReplaceText and ReplaceVal. The first tests feed bytes straight to the parsers. The
 * OperateInfoFile tests work on a real file in a temporary package and pass fault functions that
 * make chosen steps of writing fail.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "common/AtomicFile.h"
#include "storage/OperateInfo.h"

namespace tavlo {
namespace {

QStringList Numbered(int count) {
    QStringList items;
    for (int i = count; i >= 1; --i) items << QString::number(i);  // newest first
    return items;
}

TEST(AddToHistory, NewestFirstEachOnceAtMostMaximum) {
    // Holds 15 down to 1, a full list, so adding "16" has to push out "1".
    QStringList items = Numbered(15);
    AddToHistory(items, "16", 15);
    EXPECT_EQ(items.size(), 15);
    EXPECT_EQ(items.first(), "16");
    EXPECT_EQ(items.last(), "2");  // the oldest is dropped

    // "10" is in the list already, so it moves to the front and nothing is dropped: the length
    // stays 15 and "2" stays last.
    AddToHistory(items, "10", 15);
    EXPECT_EQ(items.size(), 15);
    EXPECT_EQ(items.first(), "10");
    EXPECT_EQ(items.count("10"), 1);
    EXPECT_EQ(items.last(), "2");

    // Entries are compared with regard to case, so "notes" and "Notes" are two entries.
    QStringList cased = {"Notes"};
    AddToHistory(cased, "notes", 15);
    EXPECT_EQ(cased, (QStringList{"notes", "Notes"}));

    // Empty text is not added and leaves the list as it was.
    AddToHistory(cased, "", 15);
    EXPECT_EQ(cased, (QStringList{"notes", "Notes"}));

    // A list longer than the maximum (a hand-edited file) is cut on the next add.
    QStringList longer = Numbered(20);
    // Of the twenty old entries fourteen remain behind "x", so one add brings the list down to the
    // maximum.
    AddToHistory(longer, "x", 15);
    EXPECT_EQ(longer.size(), 15);
}

TEST(ReadHistories, SectionsAndValues) {
    TQvsaveOperateInfo info;
    // Section names and the leading Y are read in any case. The bare Y gives no entry, the value
    // under the unknown section is dropped, and the last value counts although no line end follows
    // it.
    info.ReadHistoriesFromBytes(
        "DataFolderPath\r\n"
        "Y/data/Songs\r\n"
        "Path\r\n"
        "YRoot\\Child\r\n"
        "yRoot\r\n"
        "Y\r\n"
        "findtext\r\n"
        "Ysong\r\n"
        "REPLACETEXT\r\n"
        "Y/old\r\n"
        "Unknown\r\n"
        "Ylost\r\n"
        "ReplaceVal\r\n"
        "Y/new\r\n"
        "Y/newer");
    EXPECT_EQ(info.Path, (QStringList{"Root\\Child", "Root"}));
    EXPECT_EQ(info.FindText, QStringList{"song"});
    EXPECT_EQ(info.ReplaceText, QStringList{"/old"});
    EXPECT_EQ(info.ReplaceVal, (QStringList{"/new", "/newer"}));
}

TEST(ReadHistories, OddFilesGiveWhatTheyHold) {
    // The line after DataFolderPath is taken as its value whatever it holds. So in the fourth case
    // "Path" opens no section and "Ya" belongs to no history. In the Windows-1252 case the byte E9
    // is not valid UTF-8 there and is read as é. The binary case gives its length, 13, because the
    // array would otherwise end at its first zero byte.
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList path;
    } cases[] = {
        {"written by export", "DataFolderPath\r\nY/data\r\n", {}},
        {"empty", "", {}},
        {"values before any section", "Ya\r\nYb\r\nPath\r\nYc\r\n", {"c"}},
        {"folder value that looks like a section", "DataFolderPath\r\nPath\r\nYa\r\n", {}},
        {"folder entry last", "Path\r\nYa\r\nDataFolderPath", {"a"}},
        {"LF and CR line ends", "Path\nYa\rYb\n", {"a", "b"}},
        {"truncated", "Path\r\nYab", {"ab"}},
        {"empty line ends the history", "Path\r\nYa\r\n\r\nYb\r\n", {"a"}},
        {"Windows-1252", "Path\r\nYCaf\xE9\r\n", {"Café"}},
        {"binary", QByteArray("\0\xFF\x01Path\r\nY\0\r\n", 13), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQvsaveOperateInfo info;
        // Reading must replace the list and not add to it, even where the file has no Path
        // section.
        info.Path = {"stale"};
        info.ReadHistoriesFromBytes(c.bytes);
        EXPECT_EQ(info.Path, c.path);
        EXPECT_TRUE(info.FindText.isEmpty());
    }
}

TEST(SavedFolder, ValueOfTheFolderEntry) {
    // The folder entry may stand behind other sections, and its name and Y may be in any case.
    // Only the first entry counts: if it has no proper value, the result is empty.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* folder;
    } cases[] = {
        {"as written", "DataFolderPath\r\nY/data/Songs\r\nPath\r\nYx\r\n", "/data/Songs"},
        {"any case", "Path\r\nYx\r\ndatafolderpath\r\ny/data\r\n", "/data"},
        {"first entry wins", "DataFolderPath\r\nY/a\r\nDataFolderPath\r\nY/b\r\n", "/a"},
        {"no entry", "Path\r\nYx\r\n", ""},
        {"entry without value line", "DataFolderPath", ""},
        {"bare Y", "DataFolderPath\r\nY\r\n", ""},
        // Not a value line: taken as a folder it would re-base unrelated link paths.
        {"section in place of the value", "DataFolderPath\r\nPath\r\nY/x\r\n", ""},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SavedFolderFromBytes(c.bytes), c.folder);
    }
}

class OperateInfoFile : public ::testing::Test {
  protected:
    // Makes the folders only; operateinfo itself does not exist until a test writes it.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Package() + "/Tavlo")); }
    QString Package() const { return dir_.filePath("Songs"); }
    QString File() const { return Package() + "/Tavlo/operateinfo"; }
    QByteArray FileBytes() const {
        QFile file(File());
        // The marker text tells a file that is not there, or cannot be opened, from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void Write(const QByteArray& bytes) {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that exists but cannot be read as a file, and can still be deleted.
    void MakeUnreadable() {
        // Opening a folder as a file fails, while deleting the link takes away the link and leaves
        // the folder.
        const QString target = dir_.filePath("a folder");
        ASSERT_TRUE(QDir().mkpath(target));
        // An earlier file or link has to go first, because QFile::link does not overwrite an
        // existing name.
        QFile::remove(File());
        ASSERT_TRUE(QFile::link(target, File()));
    }

    QTemporaryDir dir_;
};

TEST_F(OperateInfoFile, WritesFolderAndHistories) {
    TQvsaveOperateInfo info;
    info.Path = {"Root\\Child", "Root"};
    info.FindText = {"song"};
    // The second value begins with U+FEFF, which must come back as part of the text and not be
    // dropped as a byte order mark. ReplaceText is left empty on purpose: its section name is
    // written all the same, with no values below it.
    info.ReplaceVal = {"Café", QStringView(u"\uFEFFmarked").toString()};
    ASSERT_TRUE(info.WriteHistories(Package(), true));
    EXPECT_EQ(FileBytes(), "DataFolderPath\r\nY" + Package().toUtf8() +
                               "\r\nPath\r\nYRoot\\Child\r\nYRoot\r\nFindText\r\nYsong\r\n"
                               "ReplaceText\r\nReplaceVal\r\nYCaf\xC3\xA9\r\nY\xEF\xBB\xBF"
                               "marked\r\n");

    TQvsaveOperateInfo read;
    read.ReadHistories(File());
    EXPECT_EQ(read.Path, info.Path);
    EXPECT_EQ(read.FindText, info.FindText);
    EXPECT_EQ(read.ReplaceText, QStringList());
    EXPECT_EQ(read.ReplaceVal, info.ReplaceVal);
    EXPECT_EQ(ReadSavedFolder(File()), Package());
}

// The find dialog's histories are pieces of link paths: an encrypted package's file
// keeps only the folder and the path history (node names, as TData.fam shows them).
TEST_F(OperateInfoFile, EncryptedPackageKeepsNoFindHistories) {
    TQvsaveOperateInfo info;
    info.Path = {"Root\\Child"};
    info.FindText = {"/home/secret"};
    info.ReplaceText = {"secret"};
    info.ReplaceVal = {"hidden"};
    // The second argument asks for the histories and the third says that the package is encrypted.
    // With the second false, the path history is left out as well.
    EXPECT_EQ(info.HistoriesBytes(Package(), true, true),
              "DataFolderPath\r\nY" + Package().toUtf8() + "\r\nPath\r\nYRoot\\Child\r\n");
    EXPECT_EQ(info.HistoriesBytes(Package(), false, true),
              "DataFolderPath\r\nY" + Package().toUtf8() + "\r\n");
    EXPECT_EQ(info.FindText, QStringList{"/home/secret"});  // kept while the package is open
}

// Setting a password takes the find histories out of a file written without one; every
// other line stays, the folder's value too, even where it looks like a section.
TEST_F(OperateInfoFile, RemovingFindHistoriesKeepsTheRest) {
    // A find section runs from its name to the next section name. In the third case "FindText" is
    // the value of the folder entry, so it must stay. In the last case the rewrite gives the
    // remaining line the CRLF it lacked.
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"all sections",
         "DataFolderPath\r\nY/data\r\nPath\r\nYRoot\r\nFindText\r\nY/home\r\nReplaceText\r\n"
         "Yhome\r\nReplaceVal\r\nYhouse\r\nYflat\r\n",
         "DataFolderPath\r\nY/data\r\nPath\r\nYRoot\r\n"},
        {"lower case, find sections first, others after",
         "findtext\r\nY/a\r\npath\r\nYb\r\nreplaceval\r\nY/c\r\nOther\r\nYd\r\n",
         "path\r\nYb\r\nOther\r\nYd\r\n"},
        {"folder value named like a find section", "DataFolderPath\r\nFindText\r\nPath\r\nYa\r\n",
         "DataFolderPath\r\nFindText\r\nPath\r\nYa\r\n"},
        {"folder entry last", "FindText\r\nY/a\r\nDataFolderPath", "DataFolderPath\r\n"},
    };
    for (const auto& c : cases) {
        Write(c.before);
        const Done removed = RemoveFindHistories(File());
        EXPECT_TRUE(removed) << c.name << (removed ? "" : removed.Why().Text().toStdString());
        EXPECT_EQ(FileBytes(), c.after) << c.name;
    }
    // Nothing to take out: the file is not rewritten, whatever its line ends.
    Write("DataFolderPath\nY/data\nPath\nYRoot");
    // With each step set to fail, success is possible only if no writing is tried.
    const FileFaults everyStepFails = [](FileStep, const QString&) { return EIO; };
    EXPECT_TRUE(RemoveFindHistories(File(), everyStepFails));
    EXPECT_EQ(FileBytes(), "DataFolderPath\nY/data\nPath\nYRoot");
    // A failed rewrite says why and keeps the file.
    Write("FindText\r\nY/a\r\n");
    const Done failed = RemoveFindHistories(File(), everyStepFails);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.Why().Text().isEmpty());
    EXPECT_EQ(FileBytes(), "FindText\r\nY/a\r\n");
    // A missing file has nothing to take out: that counts as success, and no file is made.
    QFile::remove(File());
    EXPECT_TRUE(RemoveFindHistories(File()));
    EXPECT_FALSE(QFileInfo::exists(File()));
}

TEST_F(OperateInfoFile, ExportWritesOnlyTheFolder) {
    TQvsaveOperateInfo info;
    info.Path = {"Root"};
    // With false the histories are left out, though the object holds a path.
    ASSERT_TRUE(info.WriteHistories(Package(), false));
    EXPECT_EQ(FileBytes(), "DataFolderPath\r\nY" + Package().toUtf8() + "\r\n");
    TQvsaveOperateInfo read;
    read.ReadHistories(File());
    EXPECT_TRUE(read.Path.isEmpty());
}

TEST_F(OperateInfoFile, RewritesTheFileInItsOwnCase) {
    // On a file system that tells case apart, writing to the fixed spelling would make a second
    // Tavlo folder beside this one. The listings below show that the existing names are found and
    // used again.
    ASSERT_TRUE(QDir(Package()).rename("Tavlo", "TAVLO"));
    const QString upper = Package() + "/TAVLO/OPERATEINFO";
    {
        // The block closes the file before it is rewritten.
        QFile file(upper);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TQvsaveOperateInfo info;
    ASSERT_TRUE(info.WriteHistories(Package(), false));
    EXPECT_EQ(QDir(Package()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"TAVLO"});
    EXPECT_EQ(QDir(Package() + "/TAVLO").entryList(QDir::Files), QStringList{"OPERATEINFO"});
    EXPECT_EQ(ReadSavedFolder(upper), Package());
}

TEST_F(OperateInfoFile, FailedWriteKeepsTheOldFile) {
    Write("DataFolderPath\r\nY/old\r\n");
    TQvsaveOperateInfo info;
    // Each round lets one step fail with EIO and the others pass. The old file must survive a
    // failure at any of the four, up to the final rename that would put the new file in its place.
    for (const FileStep failing :
         {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        const FileFaults faults = [failing](FileStep step, const QString&) {
            return step == failing ? EIO : 0;
        };
        const Done written = info.WriteHistories(Package(), true, faults);
        ASSERT_FALSE(written);
        EXPECT_FALSE(written.Why().Text().isEmpty());
        EXPECT_EQ(FileBytes(), "DataFolderPath\r\nY/old\r\n");
    }
    // The package folder must exist already; a path without one makes the write fail.
    EXPECT_FALSE(info.WriteHistories(dir_.filePath("no package"), true));
}

TEST_F(OperateInfoFile, MissingFileChangesNothing) {
    TQvsaveOperateInfo info;
    info.Path = {"kept"};
    info.ReadHistories(File());
    // A missing file leaves the lists in memory alone, unlike an unreadable one, which empties
    // them.
    EXPECT_EQ(info.Path, QStringList{"kept"});
    EXPECT_EQ(ReadSavedFolder(File()), "");
}

TEST_F(OperateInfoFile, UnreadableFileIsDeletedAndHistoriesStartEmpty) {
    MakeUnreadable();
    TQvsaveOperateInfo info;
    info.Path = {"stale"};
    info.ReadHistories(File());
    EXPECT_TRUE(info.Path.isEmpty());
    // Asks about the link itself, since a check for existence would follow it to the folder, which
    // is still there.
    EXPECT_FALSE(QFileInfo(File()).isSymLink());

    // The first read deleted the link, so it is made again to show that ReadSavedFolder deletes it
    // too.
    MakeUnreadable();
    EXPECT_EQ(ReadSavedFolder(File()), "");
    EXPECT_FALSE(QFileInfo(File()).isSymLink());
}

}  // namespace
}  // namespace tavlo
