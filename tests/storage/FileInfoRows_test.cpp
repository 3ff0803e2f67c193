/*
 * Runs WriteFileInfo, which turns the links of a node tree into rows of table FileInfo in a
 * scratch database below the program folder. The fixture makes real files and folders for the
 * links to name, and Rows() reads the table back through the program's own select statements, one
 * joined string to a row. A test builds its tree first, then writes with a progress bar that
 * reports to a scripted person, and last compares rows or progress values. The failure cases plant
 * a scratch database beforehand, so that writing meets a table that refuses a row or no table at
 * all.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/TQvProgressBar.h"
#include "model/LinkRecord.h"
#include "storage/FileInfoRows.h"
#include "storage/ProgramDatabases.h"
#include "storage/Query.h"
#include "storage/Statements.h"
#include "storage/StorageTestSupport.h"
#include "support/ProgramFolderFixture.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using namespace test;

// A program folder of its own, so the scratch database is made afresh in it, and a few
// real files and folders for links to name.
class FileInfoRows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid() && programFolder_.IsValid());
        ASSERT_TRUE(QDir().mkpath(Place("Folder")));
        ASSERT_TRUE(QDir().mkpath(Place("ab")));
        // The files stay empty, since their existence is enough to set IsFile to 1.
        for (const char* name : {"file.txt", "AC", "Grüße.txt"}) {
            QFile file(Place(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QString Place(const QString& name) const { return dir_.filePath("places/" + name); }
    QString Scratch() const { return program_ + "/Tavlo/TempData.mdb"; }

    // The rows a statement selects, as "node|index|kind|path|upper|description|file|folder".
    QStringList Rows(const char* statement) const {
        TQvQuery query;
        query.SetConnection(OpenForTest(Scratch()));
        // EXPECT and not ASSERT: a fatal gtest assertion needs a function returning void, and this
        // one returns the rows.
        EXPECT_TRUE(query.Prepare(QLatin1String(statement))) << query.ErrorText().toStdString();
        QStringList rows;
        while (query.Step()) {
            QStringList fields;
            for (const char* column :
                 {"NodeAbsoluteIndex", "FileIndex", "FileDepositary", "FPlaceName",
                  "UpperFPlaceName", "FileDescription", "IsFile", "IsFolder"})
                fields << query.Text(query.ColumnIndex(QLatin1String(column)));
            rows << fields.join(u'|');
        }
        return rows;
    }

    QTemporaryDir dir_;
    TemporaryProgramFolder programFolder_;
    // Must stay below programFolder_: members are initialised in the order of declaration, and
    // this one calls Path() on it.
    const QString program_ = programFolder_.Path();
};

TEST_F(FileInfoRows, EveryLinkBecomesARowInAbsoluteIndexOrder) {
    TNodeTree tree;
    BuildTree(tree, {"Work", "\tNotes", "\t\tCategory", "\tSite|Local OR LAN|https://example.org/a",
                     "Home"});
    // Absolute indexes count the outline from top to bottom, children included: Work 0, Notes 1,
    // Category 2, Site 3, Home 4.
    TNode* notes = tree.NodeAt(1);
    AddLink(tree.NodeAt(0), LinkKind::LocalOrLan, Place("Grüße.txt"), "umlauts");
    AddLink(notes, LinkKind::LocalOrLan, Place("file.txt"));
    AddLink(notes, LinkKind::Hyperlink, "{Hyperlink} Work\\Site", "see there");
    AddLink(notes, LinkKind::LocalOrLan, Place("missing.txt"));
    // A link with an empty path still takes a row, at file index 3 of Notes.
    AddLink(notes, LinkKind::LocalOrLan, QString());
    AddLink(tree.NodeAt(4), LinkKind::LocalOrLan, Place("Folder"));
    ScriptedPerson person;
    TQvProgressBar progress(person);

    ASSERT_TRUE(WriteFileInfo(tree, progress));

    const QString file = Place("file.txt"), folder = Place("Folder");
    const QString missing = Place("missing.txt"), umlauts = Place("Grüße.txt");
    // Index 2 is absent because Category has no links. IsFile and IsFolder follow what exists on
    // disk, so the missing file, the hyperlink and the web address have 0 in both.
    EXPECT_EQ(
        Rows(kSelectScratchLinks),
        QStringList({"0|0|Local OR LAN|" + umlauts + "|" + umlauts.toUpper() + "|umlauts|1|0",
                     "1|0|Local OR LAN|" + file + "|" + file.toUpper() + "||1|0",
                     "1|1|Hyperlink|{Hyperlink} Work\\Site|{HYPERLINK} WORK\\SITE|see there|0|0",
                     "1|2|Local OR LAN|" + missing + "|" + missing.toUpper() + "||0|0",
                     "1|3|Local OR LAN||||0|0",
                     "3|0|Local OR LAN|https://example.org/a|HTTPS://EXAMPLE.ORG/A||0|0",
                     "4|0|Local OR LAN|" + folder + "|" + folder.toUpper() + "||0|1"}));
}

TEST_F(FileInfoRows, LinkedFilesListFoldersFirstThenFilesByUpperCasePath) {
    TNodeTree tree;
    // The names tell the possible orders apart. By upper-case path alone AC would come right after
    // ab, and by plain character codes Folder would come before ab. The path "gone" exists neither
    // as file nor as folder, so the select leaves it out.
    for (const char* name : {"AC", "file.txt", "ab", "Folder", "gone"})
        AddLink(tree.Insert(nullptr, -1, name), LinkKind::LocalOrLan, Place(name));
    ScriptedPerson person;
    TQvProgressBar progress(person);

    ASSERT_TRUE(WriteFileInfo(tree, progress));

    QStringList places;
    // Field 3 of a joined row is FPlaceName; this works because the paths used here hold no bar of
    // their own.
    for (const QString& row : Rows(kSelectLinkedFiles)) places << row.section(u'|', 3, 3);
    EXPECT_EQ(places, QStringList({Place("ab"), Place("Folder"), Place("AC"), Place("file.txt")}));
}

TEST_F(FileInfoRows, ProgressRunsOverTheNodesAndEndsAtZero) {
    TNodeTree tree;
    for (int i = 0; i < 300; ++i)
        AddLink(tree.Insert(nullptr, -1, QString::number(i)), LinkKind::LocalOrLan, "x");
    ScriptedPerson person;
    TQvProgressBar progress(person);

    ASSERT_TRUE(WriteFileInfo(tree, progress));

    const std::vector<int>& shown = person.Progress();
    // Three values are the least that the iterator ranges and the index size() - 2 below need.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.back(), 0);
    // The first value and the closing 0 are left out of the order check, as the 0 would break the
    // rising run.
    EXPECT_TRUE(std::is_sorted(shown.begin() + 1, shown.end() - 1));
    EXPECT_EQ(shown[shown.size() - 2], 99);
    EXPECT_EQ(Rows(kSelectScratchLinks).size(), 300);
}

TEST_F(FileInfoRows, RowsAreAddedToThoseAlreadyThere) {
    // The database has to exist before the row below can be put in it, so it is made here ahead of
    // WriteFileInfo.
    ASSERT_FALSE(EnsureScratchDatabase(program_).isEmpty());
    ASSERT_TRUE(RunSql(OpenForTest(Scratch()),
                       "insert into FileInfo (NodeAbsoluteIndex, FileIndex, FPlaceName) "
                       "values (7, 0, 'earlier')"));
    TNodeTree tree;
    BuildTree(tree, {"One|MAIL|mailto:a@b"});
    ScriptedPerson person;
    TQvProgressBar progress(person);

    ASSERT_TRUE(WriteFileInfo(tree, progress));

    EXPECT_EQ(Rows(kSelectScratchLinks),
              QStringList({"0|0|MAIL|mailto:a@b|MAILTO:A@B||0|0", "7|0||earlier|||0|0"}));
}

// A scratch table that refuses a row part-way, or no table at all: nothing is added.
struct RefusingScratch {
    const char* name;
    const char* schema;
};

class FileInfoRowsFailure : public FileInfoRows,
                            public ::testing::WithParamInterface<RefusingScratch> {};

TEST_P(FileInfoRowsFailure, AddsNothingAndReturnsFalse) {
    ASSERT_TRUE(QDir().mkpath(program_ + "/Tavlo"));
    // Made before the write, so WriteFileInfo finds this schema in place. In the NoTable case it
    // must fail and not add the table itself.
    MakePlainDatabase(Scratch(), GetParam().schema);
    TNodeTree tree;
    // The refused path is third of four: two rows have gone in by then and must be taken back, and
    // the fourth must not be added either.
    BuildTree(tree, {"A|Local OR LAN|first", "B|Local OR LAN|second", "C|Local OR LAN|poison",
                     "D|Local OR LAN|last"});
    ScriptedPerson person;
    TQvProgressBar progress(person);

    EXPECT_FALSE(WriteFileInfo(tree, progress));

    // The bar returns to 0 on failure too, and no message is shown: the false result is the only
    // report.
    EXPECT_EQ(person.Progress().back(), 0);
    EXPECT_TRUE(person.Texts().isEmpty());
    TQvQuery query;
    query.SetConnection(OpenForTest(Scratch()));
    // Preparing fails where the table does not exist, so the check for the surviving row applies
    // to the RowRefused case.
    if (query.Prepare("select FPlaceName from FileInfo")) {
        QStringList places;
        while (query.Step()) places << query.Text(0);
        EXPECT_EQ(places, QStringList({"kept"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileInfoRowsFailure,
    ::testing::Values(
        RefusingScratch{"RowRefused",
                        "create table FileInfo (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, "
                        "FileDepositary TEXT, FPlaceName TEXT CHECK (FPlaceName <> 'poison'), "
                        "UpperFPlaceName TEXT, FileDescription TEXT, IsFile INTEGER, "
                        "IsFolder INTEGER);"
                        "insert into FileInfo (FPlaceName) values ('kept');"},
        RefusingScratch{"NoTable", "create table DataFolderPath (OpenDataFolderPath TEXT);"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavlo
