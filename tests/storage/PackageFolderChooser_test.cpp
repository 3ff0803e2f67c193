/*
 * Checks the loop that asks for a package folder until the answer names one or the question is
 * cancelled. The scripted person gives its queued answers in order and cancels once none is left,
 * and its records show what was asked and where each question opened.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "storage/PackageFolderChooser.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;

const QString kTitle = QStringLiteral("Please select a path to store:");

class PackageFolderChooser : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("Songs/Tavlo"));
        ASSERT_TRUE(QDir(dir_.path()).mkpath("Empty"));
        // Empty files are enough, as the folder is accepted for the names it holds.
        for (const char* name : {"Data.mdb", "operateinfo", "TData.fam"}) {
            QFile file(At("Songs/Tavlo/") + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString At(const QString& relative) const { return dir_.path() + u'/' + relative; }

    QTemporaryDir dir_;
    ScriptedPerson person_;
};

TEST_F(PackageFolderChooser, CancelChoosesNothing) {
    // No answer was queued, so the first question is already cancelled.
    EXPECT_EQ(ChoosePackageFolder(person_, kTitle, At("Songs")), "");
    EXPECT_EQ(person_.Texts(), QStringList({kTitle}));
    EXPECT_EQ(person_.FolderStarts(), QStringList({At("Songs")}));
}

TEST_F(PackageFolderChooser, AsksAgainUntilAFolderHoldsAPackage) {
    person_.AnswerFolder(At("Empty"));
    person_.AnswerFolder(At("Songs/Tavlo"));  // the data folder names its package
    EXPECT_EQ(ChoosePackageFolder(person_, kTitle, At("Empty")), At("Songs"));
    // Every question opens where the first one did.
    EXPECT_EQ(person_.FolderStarts(), QStringList({At("Empty"), At("Empty")}));
    EXPECT_EQ(person_.Headlines(),
              QStringList({kTitle,
                           "There is integrated data information in folder [" + At("Empty") + "]!",
                           kTitle}));
}

TEST_F(PackageFolderChooser, CancelAfterAWrongChoiceChoosesNothing) {
    person_.AnswerFolder(At("Empty"));
    EXPECT_EQ(ChoosePackageFolder(person_, kTitle, QString()), "");
    // The three texts are the question, the error about the empty folder and the question again,
    // which is then cancelled.
    EXPECT_EQ(person_.Texts().size(), 3);
}

}  // namespace
}  // namespace tavlo
