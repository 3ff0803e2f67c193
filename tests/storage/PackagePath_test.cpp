#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/FolderPath.h"
#include "storage/PackagePath.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;

const QStringList kAllFiles = {"Data.mdb", "operateinfo", "TData.fam"};

class PackagePathCheck : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Makes folder (relative to the temporary root) with the given files.
    void MakeFolder(const QString& folder, const QStringList& files = {}) {
        ASSERT_TRUE(QDir(root_).mkpath(folder));
        for (const QString& file : files) {
            QFile f(root_ + u'/' + folder + u'/' + file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QString At(const QString& relative) const { return root_ + u'/' + relative; }
    // The package folder the check gives, or empty text when it fails.
    QString Checked(const QString& path) const {
        const Outcome<QString> checked = CheckPackagePath(path, root_);
        return checked ? *checked : QString();
    }

    QTemporaryDir dir_;
    // Initialised from dir_, so it has to be declared after it.
    const QString root_ = dir_.path();
};

TEST_F(PackagePathCheck, FolderOrItsTavloSubfolderNameThePackage) {
    MakeFolder("Songs/Tavlo", kAllFiles);
    const QString songs = At("Songs");
    struct Case {
        QString path;
        QString expected;
    } cases[] = {
        {songs, songs},
        {songs + "/", songs},
        {songs + "\\", songs},
        {At("Songs/Tavlo"), songs},
        {At("Songs/Tavlo/"), songs},
        {"Songs", songs},  // relative to the current package folder
        {"Songs/Tavlo", songs},
        {"./Songs/../Songs", songs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(Checked(c.path), c.expected);
    }
}

TEST_F(PackagePathCheck, NamesInsideThePackageIgnoreCase) {
    MakeFolder("Upper/TAVLO", {"DATA.MDB", "OperateInfo", "tdata.FAM"});
    EXPECT_EQ(Checked(At("Upper")), At("Upper"));
    // The last component itself is matched exactly: "TAVLO" is not taken as the data
    // folder, and there is no Upper/TAVLO/Tavlo.
    EXPECT_EQ(Checked(At("Upper/TAVLO")), QString());
}

TEST_F(PackagePathCheck, AllThreeFilesAreNeededAsFiles) {
    MakeFolder("NoInfo/Tavlo", {"Data.mdb", "TData.fam"});
    MakeFolder("NoData/Tavlo", {"operateinfo", "TData.fam"});
    MakeFolder("NoOutline/Tavlo", {"Data.mdb", "operateinfo"});
    MakeFolder("FolderNotFile/Tavlo", {"Data.mdb", "TData.fam"});
    MakeFolder("FolderNotFile/Tavlo/operateinfo");
    MakeFolder("NoDataFolder");
    for (const char* folder : {"NoInfo", "NoData", "NoOutline", "FolderNotFile", "NoDataFolder",
                               "Missing", "NoInfo/Tavlo"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(Checked(At(folder)), QString());
    }
}

TEST_F(PackagePathCheck, PackageFolderCalledTavlo) {
    // Tavlo holds no package files itself, but its own Tavlo subfolder does.
    MakeFolder("D/Tavlo/Tavlo", kAllFiles);
    EXPECT_EQ(Checked(At("D/Tavlo")), At("D/Tavlo"));
    EXPECT_EQ(Checked(At("D/Tavlo/Tavlo")), At("D/Tavlo"));
    // When Tavlo holds the files, it is the data folder of D.
    MakeFolder("E/Tavlo", kAllFiles);
    MakeFolder("E/Tavlo/Tavlo", kAllFiles);
    EXPECT_EQ(Checked(At("E/Tavlo")), At("E"));
}

TEST_F(PackagePathCheck, FailureIsReturnedAndNothingTold) {
    ScriptedPerson person;
    const Outcome<QString> missing = CheckPackagePath("Missing\\", root_);
    ASSERT_FALSE(missing);
    // The path as completed: trailing separator removed, relative path made absolute.
    EXPECT_EQ(missing.Why().Text(), "There is integrated data information in folder [" +
                                        At("Missing") + "]!\nNo such folder: " + At("Missing"));
    EXPECT_EQ(missing.Why().icon, PersonInterface::Icon::Error);
    EXPECT_TRUE(person.AllShown().empty());
}

// The message reads as if the folder held a package; the line under it says what is
// really wrong, so the person knows what to fix.
TEST_F(PackagePathCheck, FailureSaysWhatIsMissing) {
    MakeFolder("NoDataFolder");
    MakeFolder("NoOutline/Tavlo", {"Data.mdb", "operateinfo"});
    MakeFolder("Empty/Tavlo");
    MakeFolder("Named/Tavlo", {"Data.mdb"});
    MakeFolder("Plain", {"file.txt"});
    const struct {
        QString path;
        QString cause;
    } cases[] = {
        {At("Missing"), "No such folder: " + At("Missing")},
        {At("Plain/file.txt"), At("Plain/file.txt") + " is not a folder"},
        {At("NoDataFolder"), At("NoDataFolder") + " has no Tavlo subfolder"},
        {At("NoOutline"), At("NoOutline/Tavlo") + " holds no TData.fam"},
        {At("Empty"), At("Empty/Tavlo") + " holds no Data.mdb, operateinfo, TData.fam"},
        // A folder called Tavlo without its own Tavlo subfolder: its own files are missing.
        {At("Named/Tavlo"), At("Named/Tavlo") + " holds no operateinfo, TData.fam"},
        {At("Missing/Tavlo"), "No such folder: " + At("Missing/Tavlo")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Outcome<QString> checked = CheckPackagePath(c.path, root_);
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.Why().Text(),
                  "There is integrated data information in folder [" + c.path + "]!\n" + c.cause);
    }
}

TEST_F(PackagePathCheck, FindsEntriesWithoutRegardToCase) {
    MakeFolder("F", {"Exact.txt", "MIXED.txt"});
    MakeFolder("F/Sub");
    EXPECT_EQ(FindFileNoCase(At("F"), "Exact.txt"), At("F/Exact.txt"));
    // The result has the name as stored on disk, not as asked for, so it also opens on a file
    // system that distinguishes case.
    EXPECT_EQ(FindFileNoCase(At("F"), "mixed.TXT"), At("F/MIXED.txt"));
    EXPECT_EQ(FindFileNoCase(At("F"), "Sub"), QString());  // a folder is no file
    EXPECT_EQ(FindFileNoCase(At("F"), "none"), QString());
    EXPECT_EQ(FindFileNoCase(At("Missing"), "Exact.txt"), QString());
    EXPECT_EQ(FindFolderNoCase(At("F"), "SUB"), At("F/Sub"));
    EXPECT_EQ(FindFolderNoCase(At("F"), "Exact.txt"), QString());
}

TEST_F(PackagePathCheck, PackageFilesAreFoundInTheirOwnCase) {
    MakeFolder("Win/TAVLO", {"OperateInfo"});
    EXPECT_EQ(PackageDataFolder(At("Win")), At("Win/TAVLO"));
    EXPECT_EQ(PackageFile(At("Win"), "operateinfo"), At("Win/TAVLO/OperateInfo"));
    // This file does not exist. The path is still given, with the name as asked for inside the
    // data folder that was found, so it can serve for a file yet to be made. When there is no data
    // folder either, the next line expects the default spelling Tavlo.
    EXPECT_EQ(PackageFile(At("Win"), "TData.fam"), At("Win/TAVLO/TData.fam"));
    EXPECT_EQ(PackageFile(At("New"), "TData.fam"), At("New/Tavlo/TData.fam"));
}

// Only one separator is removed, so "/a/b//" keeps one of its two. A lone "/" stays, because
// without it the root would become an empty path.
TEST(FolderText, TrailingSeparatorAndJoin) {
    struct Case {
        const char* path;
        const char* trimmed;
    } cases[] = {{"/a/b/", "/a/b"},   {"/a/b", "/a/b"},
                 {"/a/b//", "/a/b/"}, {"D:\\Songs\\", "D:\\Songs"},
                 {"/", "/"},          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(RemoveTrailingSeparator(c.path), c.trimmed) << c.path;
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    // The root already ends in a separator, so joining must not add a second one.
    EXPECT_EQ(JoinPath("/", "b"), "/b");
}

}  // namespace
}  // namespace tavlo
