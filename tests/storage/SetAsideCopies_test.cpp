#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "storage/EncryptedDatabase.h"
#include "storage/SetAsideCopies.h"
#include "storage/SqliteSupport.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using namespace test;

const QByteArray kSecret = "/home/ann/private/plans.txt";
const QString kRow = QStringLiteral("0|0|Local OR LAN|/home/ann/private/plans.txt|");

// A data folder holding what saves set aside: a copy of Data.mdb with rows beyond the
// outline, a damaged copy SQLite cannot read, and the outline's copy, which holds names.
class SetAsideCopiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InitialiseDataAccess());
        folder_ = dir_.path();
        unmatched_ = folder_ + "/Data.mdb.unmatched-20260105-101500";
        damaged_ = folder_ + "/data.MDB.damaged-20260105-101600";
        outline_ = folder_ + "/TData.fam.unmatched-20260105-101500";
        MakeDataDatabase(unmatched_, {kRow});
        damagedBytes_ = "SQLite format 3" + QByteArray(2, '\0') + "torn page " + kSecret;
        WriteBytes(damaged_, damagedBytes_);
        WriteBytes(outline_, "Work\r\n\tPlans\r\n");
    }

    // The image a sealed copy holds, or "<wrong password>" / "<damaged>".
    static QByteArray Unsealed(const QString& path, const QString& password) {
        const QByteArray file = FileBytes(path);
        const auto header = ParseEncryptedHeader(file, kCheapKeyDerivation);
        if (!header || DatabaseKey::ImageSize(file) < 0) return "<damaged>";
        const auto key = DatabaseKey::ForHeader(password, *header);
        if (!key || !key->Matches(*header)) return "<wrong password>";
        QByteArray image(DatabaseKey::ImageSize(file), '\0');
        if (!key->Unseal(file, reinterpret_cast<unsigned char*>(image.data()))) return "<damaged>";
        return image;
    }

    ScriptedPerson person_;
    QTemporaryDir dir_;
    QString folder_, unmatched_, damaged_, outline_;
    QByteArray damagedBytes_;
};

TEST_F(SetAsideCopiesTest, FindsTheCopiesOfTheDatabaseOnly) {
    WriteBytes(folder_ + "/Data.mdb", "");
    WriteBytes(folder_ + "/~Data.mdb.damaged-20260105-101700", "");
    WriteBytes(folder_ + "/Data.mdb.tavlo-new-abc", "");  // a staged save's file
    WriteBytes(folder_ + "/Data.mdb.notes", "");
    ASSERT_TRUE(QDir(folder_).mkdir("Data.mdb.damaged-folder"));
    ASSERT_TRUE(QFile::link(unmatched_, folder_ + "/Data.mdb.unmatched-link"));
    QStringList expected = {unmatched_, damaged_, folder_ + "/~Data.mdb.damaged-20260105-101700"};
    QStringList found = SetAsideDatabaseCopies(folder_);
    expected.sort();
    found.sort();
    EXPECT_EQ(found, expected);
}

// Set, changed, removed: each copy follows the package's password, a damaged one byte
// for byte; the outline's copy, which holds names only, stays as it is.
TEST_F(SetAsideCopiesTest, EveryCopyTakesTheNewPassword) {
    const struct {
        const char* oldPassword;
        const char* newPassword;
    } changes[] = {{"", "secret42"}, {"secret42", "other7"}, {"other7", ""}};
    for (const auto& change : changes) {
        SCOPED_TRACE(std::string(change.oldPassword) + " -> " + change.newPassword);
        const QString password = QString::fromUtf8(change.newPassword);
        TellAll(person_, RekeySetAsideCopies(folder_, QString::fromUtf8(change.oldPassword),
                                             password, person_, test::TestStorage()));
        EXPECT_EQ(ReadDataRows(unmatched_, password), QStringList{kRow});
        if (password.isEmpty()) {
            EXPECT_TRUE(IsPlainSqlite(FileBytes(unmatched_)));
            EXPECT_EQ(FileBytes(damaged_), damagedBytes_);
        } else {
            EXPECT_EQ(FilesHolding(folder_, kSecret), QStringList());
            EXPECT_EQ(Unsealed(damaged_, password), damagedBytes_);
        }
        EXPECT_EQ(FileBytes(outline_), "Work\r\n\tPlans\r\n");
        EXPECT_EQ(person_.Texts(), QStringList());
    }
}

// A copy under a password older than the old one holds nothing in the clear: it keeps
// that password, and the person is told; nothing is asked.
TEST_F(SetAsideCopiesTest, CopyUnderAnEarlierPasswordIsLeftAndNamed) {
    EncryptDatabase(unmatched_, "earlier1");
    const QByteArray before = FileBytes(unmatched_);
    TellAll(person_,
            RekeySetAsideCopies(folder_, "secret42", "other7", person_, test::TestStorage()));
    EXPECT_EQ(FileBytes(unmatched_), before);
    ASSERT_EQ(person_.Headlines().size(), 1);
    EXPECT_TRUE(person_.Texts()[0].contains(unmatched_ + " does not open with the old password"))
        << person_.Texts()[0].toStdString();
    EXPECT_EQ(person_.AllShown()[0].icon, PersonInterface::Icon::Warning);
    // The damaged copy was plain and is sealed all the same.
    EXPECT_EQ(Unsealed(damaged_, "other7"), damagedBytes_);
}

// A copy that cannot be sealed stays readable: it goes only when the person agrees.
TEST_F(SetAsideCopiesTest, CopyThatCannotBeSealedIsRemovedOnlyWhenAgreed) {
    const StorageOptions full = TestStorage([&](FileStep step, const QString& path) {
        return step == FileStep::Write && path.contains("Data.mdb.unmatched") ? ENOSPC : 0;
    });
    for (const auto answer : {PersonInterface::No, PersonInterface::Yes}) {
        person_.ClearTexts();
        person_.Answer(answer);
        // The damaged copy is sealed in the first round and re-keyed in the second.
        TellAll(person_, RekeySetAsideCopies(
                             folder_, answer == PersonInterface::No ? "" : "secret42",
                             answer == PersonInterface::No ? "secret42" : "other7", person_, full));
        ASSERT_FALSE(person_.AllShown().empty());
        EXPECT_TRUE(person_.AllShown()[0].question);
        EXPECT_TRUE(person_.Texts()[0].startsWith(unmatched_ + " was set aside by an earlier save"))
            << person_.Texts()[0].toStdString();
        if (answer == PersonInterface::No) {
            EXPECT_EQ(ReadDataRows(unmatched_), QStringList{kRow});
            EXPECT_EQ(person_.LastText(), unmatched_ + " is kept without a password.");
        } else {
            EXPECT_FALSE(QFileInfo::exists(unmatched_));
            EXPECT_EQ(person_.AllShown().size(), 1u);
        }
    }
    EXPECT_EQ(FilesHolding(folder_, kSecret), QStringList());
    EXPECT_EQ(person_.UnusedAnswers(), 0);
}

}  // namespace
}  // namespace tavlo
