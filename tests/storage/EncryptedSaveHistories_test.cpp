#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "storage/SaveData.h"
#include "storage/StorageTestSupport.h"
#include "support/ProgramFolderFixture.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

using namespace test;

// The find dialog's histories are pieces of link paths: a save with a password writes the
// path history only, and no file of the package holds them or a link path in the clear.
TEST(SaveHistories, AnEncryptedPackageKeepsNoFindHistories) {
    ScriptedPerson person;
    const TemporaryProgramFolder program(TemporaryProgramFolder::Holding::TemplateDatabase);
    TNodeTree tree;
    BuildTree(tree, {"Work|Local OR LAN|/home/ann/plans.txt", "Bookmark|Book Mark|",
                     "Recycle Bin|Recycle Station|"});
    TQvsaveOperateInfo histories;
    histories.Path = {"Work"};
    histories.FindText = {"/home/ann"};
    histories.ReplaceText = {"plans.txt"};
    histories.ReplaceVal = {"notes.txt"};
    for (const QString password : {"", "secret"}) {
        SCOPED_TRACE(password.toStdString());
        QTemporaryDir target;
        TQvSaveData save(tree, target.path(), {QString(), password, &histories},
                         test::TestStorage());
        ASSERT_TRUE(save.WritePackage());
        const QByteArray written = FileBytes(target.path() + "/Tavlo/operateinfo");
        const QByteArray start =
            "DataFolderPath\r\nY" + target.path().toUtf8() + "\r\nPath\r\nYWork\r\n";
        if (password.isEmpty()) {
            EXPECT_EQ(written, start +
                                   "FindText\r\nY/home/ann\r\nReplaceText\r\nYplans.txt\r\n"
                                   "ReplaceVal\r\nYnotes.txt\r\n");
        } else {
            EXPECT_EQ(written, start);
            for (const QByteArray secret : {"/home/ann", "plans.txt", "notes.txt"})
                EXPECT_EQ(FilesHolding(target.path(), secret), QStringList()) << secret.data();
        }
    }
    EXPECT_EQ(histories.FindText, QStringList{"/home/ann"});
}

}  // namespace
}  // namespace tavlo
