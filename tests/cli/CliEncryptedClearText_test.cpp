#include <gtest/gtest.h>
#include <sodium.h>

#include <QFile>
#include <QFileInfo>
#include <functional>

#include "cli/CliTestSupport.h"
#include "storage/EncryptedDatabase.h"
#include "storage/StorageTestSupport.h"
#include "support/SpecialFiles.h"

namespace tavlo {
namespace {

using namespace test;

// Texts that are link paths or pieces of them; none may be readable in the data folder
// of an encrypted package.
const QByteArray kUnmatchedPath = "/srv/unmatched-secret/report.txt";
const QByteArray kAddedPath = "/srv/added-secret/plan.txt";
const QByteArray kFindText = "findme-example";
const QByteArray kReplaceText = "replaceme-old";
const QByteArray kReplaceVal = "replaceme-new";

// The sample package with a row beyond its outline, find and replace histories, and the
// copies an earlier save without a password set aside.
class SampleWithClearText : public SamplePackage {
  public:
    SampleWithClearText() {
        WriteRows({{1, 0, "Local OR LAN", LinkedFile(), TrickyDescription()},
                   {1, 1, "Hyperlink", "{Hyperlink} Work\\Site", ""},
                   {3, 0, "Local OR LAN", "https://example.org/", "web"},
                   {4, 0, "Book Mark", "", ""},
                   {5, 0, "Recycle Station", "", ""},
                   {9, 0, "Local OR LAN", QString::fromUtf8(kUnmatchedPath), ""}});
        WriteBytes("operateinfo", "DataFolderPath\r\nY" + Folder().toUtf8() +
                                      "\r\nPath\r\nYWork\\Site\r\nFindText\r\nY" + kFindText +
                                      "\r\nReplaceText\r\nY" + kReplaceText +
                                      "\r\nReplaceVal\r\nY" + kReplaceVal + "\r\n");
        WriteBytes(kOldUnmatched, ReadBytes("Data.mdb"));
        WriteBytes("TData.fam.unmatched-20260101-000000", ReadBytes("TData.fam"));
        WriteBytes("Data.mdb.damaged-20260101-000000",
                   "SQLite format 3" + QByteArray(1, '\0') + "torn " + kUnmatchedPath);
    }
    static inline const QString kOldUnmatched = "Data.mdb.unmatched-20260101-000000";
};

// Every command that writes an encrypted package, the password change among them, leaves
// no link path and no find or replace text readable in its data folder; the names stay
// readable, as the outline's format wants.
TEST(CliEncryptedClearText, NoWriterLeavesALinkPathOrAFindTextReadable) {
    SampleWithClearText package;
    const QList<QByteArray> secrets = {"https://example.org/",
                                       "https://example.net/",
                                       "/Files/file.txt",
                                       kUnmatchedPath,
                                       kAddedPath,
                                       kFindText,
                                       kReplaceText,
                                       kReplaceVal};
    const QString folder = package.Folder();
    const struct {
        const char* name;
        QStringList arguments;
        QByteArray input;
    } commands[] = {
        {"passwd set", {"passwd", folder}, "\nsecret42\nsecret42\n"},
        {"resave setting rows aside",
         {"resave", folder, "--yes", "--password-stdin"},
         "secret42\n"},
        {"add",
         {"add", folder, "Work", "Plans", "--link", QString::fromUtf8(kAddedPath),
          "--password-stdin"},
         "secret42\n"},
        {"replace",
         {"replace", folder, "example.org", "example.net", "--password-stdin"},
         "secret42\n"},
        {"passwd change", {"passwd", folder}, "secret42\nother77\nother77\n"},
        {"resave", {"resave", folder, "--password-stdin"}, "other77\n"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.arguments, c.input);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("set aside by an earlier save")) << run.err.toStdString();
        for (const QByteArray& secret : secrets)
            EXPECT_EQ(FilesHolding(package.DataFolder(), secret), QStringList())
                << secret.toStdString();
    }
    const QByteArray histories = package.ReadBytes("operateinfo");
    EXPECT_TRUE(histories.contains("\r\nPath\r\nYWork\\Site\r\n")) << histories.toStdString();
    EXPECT_TRUE(package.ReadBytes("TData.fam.unmatched-20260101-000000").startsWith("Work\r\n"));
    // The copies set aside before the password was set follow it.
    EXPECT_TRUE(ReadDataRows(package.File(SampleWithClearText::kOldUnmatched), "other77")
                    .contains("9|0|Local OR LAN|" + QString::fromUtf8(kUnmatchedPath) + "|"));
    EXPECT_EQ(RunCli({"stat", folder, "--password-stdin"}, "other77\n").exitCode, 0);
}

// A set-aside copy that cannot be encrypted (no regular file here) is removed only when
// the question is answered Yes; otherwise it is named and kept.
TEST(CliEncryptedClearText, CopyThatCannotBeEncryptedGoesOnlyWithYes) {
    SamplePackage package;
    const QString copy = package.File("Data.mdb.damaged-20260101-000000");
    MakeSpecial(copy, SpecialKind::Fifo);

    const CliRun kept = RunCli({"passwd", package.Folder()}, "\nsecret42\nsecret42\n");
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_TRUE(kept.err.contains("tavlo-cli: question: " + copy + " was set aside"))
        << kept.err.toStdString();
    EXPECT_TRUE(kept.err.contains("tavlo-cli: warning: " + copy + " is kept without a password."))
        << kept.err.toStdString();
    EXPECT_TRUE(QFileInfo(copy).exists());

    const CliRun removed =
        RunCli({"passwd", package.Folder(), "--yes"}, "secret42\nother77\nother77\n");
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_FALSE(QFileInfo(copy).exists());
    EXPECT_FALSE(removed.err.contains("warning")) << removed.err.toStdString();
}

// Makes a version-2 header's checksum fit again, as a crafted file would.
void RecomputeChecksum(QByteArray& bytes) {
    crypto_generichash(reinterpret_cast<unsigned char*>(bytes.data()) + kVersion1HeaderSize,
                       kEncryptedHeaderSize - kVersion1HeaderSize,
                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                       kVersion1HeaderSize, nullptr, 0);
}

// A header edited with its checksum made to fit reads as damage with the right password,
// not as a wrong password; limits asking for seconds and a gibibyte are refused before
// any key is derived.
TEST(CliEncryptedClearText, EditedHeaderReadsAsDamaged) {
    const struct {
        const char* name;
        std::function<void(QByteArray&)> edit;
    } edits[] = {
        {"8 passes and 1 GiB",
         [](QByteArray& b) {
             b[12] = 8;
             b[20 + 3] = 0x40;
         }},
        {"key check", [](QByteArray& b) { b[44] = char(b[44] ^ 1); }},
        {"relabelled as version 1", [](QByteArray& b) { b[8] = 1; }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        SamplePackage package;
        ASSERT_EQ(RunCli({"passwd", package.Folder()}, "\nsecret42\nsecret42\n").exitCode, 0);
        for (const char* name : {"Data.mdb", "~Data.mdb"}) {
            QByteArray bytes = package.ReadBytes(name);
            e.edit(bytes);
            if (bytes[8] == 2) RecomputeChecksum(bytes);
            package.WriteBytes(name, bytes);
        }
        const CliRun run = RunCli({"stat", package.Folder(), "--password-stdin"}, "secret42\n");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("damaged")) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("Wrong password")) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace tavlo
