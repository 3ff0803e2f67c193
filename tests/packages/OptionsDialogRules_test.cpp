/*
 * Presses OK in the options dialog through AcceptOptions and checks the outcome: whether the
 * dialog may close, what the box holds afterwards, which messages appear and what ends up in
 * memory and in the INI file. The fixture supplies a package folder "Songs", a folder "Empty"
 * without a package, a program folder of its own for the INI file, and a scripted person who
 * records messages and answers the folder chooser. Tests compare options_ with a fresh read of the
 * file, since a successful call has to change both and a refused one neither.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/AtomicFile.h"
#include "packages/OptionsDialogRules.h"
#include "support/ProgramFolderFixture.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;
using test::TemporaryProgramFolder;

const QString kRestart =
    QStringLiteral("Restart the program to let the parameter setting become effective.");
const QString kStoreTitle = QStringLiteral("Please select a path to store:");

class AcceptOptionsTest : public ::testing::Test {
  protected:
    // A fatal failure here, also one inside MakePackage, makes GoogleTest skip the test body, so
    // no test runs on a half-built folder.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid() && programFolder_.IsValid());
        MakePackage("Songs");
        ASSERT_TRUE(QDir().mkpath(At("Empty")));
        // No test stores this path, so finding it afterwards proves that the default was left
        // alone.
        options_.sPathOfOpenDataBase = QStringLiteral("/before");
        options_.IMPORT_MODE = 1;
    }

    QString At(const QString& relative) const { return dir_.path() + u'/' + relative; }
    QString IniPath() const { return programFolder_.IniPath(); }
    // Three empty files in the Tavlo subfolder are enough for a folder to pass as a package here;
    // their content plays no part in these tests.
    void MakePackage(const QString& folder) {
        ASSERT_TRUE(QDir().mkpath(At(folder + "/Tavlo")));
        for (const char* name : {"Data.mdb", "operateinfo", "TData.fam"}) {
            QFile file(At(folder + "/Tavlo/") + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // A new object is filled from disk, so a value that reached only options_ cannot pass as
    // stored.
    TQvOptions Stored() const {
        TQvOptions read;
        read.Read(IniPath());
        return read;
    }

    QTemporaryDir dir_;
    TemporaryProgramFolder programFolder_;
    // Initialised from programFolder_, so it has to stay declared after it.
    const QString program_ = programFolder_.Path();
    TQvOptions options_;
    ScriptedPerson person_;
};

TEST_F(AcceptOptionsTest, AnEmptyBoxStoresTheProgramFolder) {
    // Blanks are trimmed to an empty text, which stands for the program folder: the box stays
    // empty while the full path is what gets stored.
    QString path = QStringLiteral("   ");
    EXPECT_TRUE(AcceptOptions(path, true, options_, IniPath(), person_));
    EXPECT_EQ(path, "");
    EXPECT_EQ(options_.sPathOfOpenDataBase, program_);
    EXPECT_EQ(Stored().sPathOfOpenDataBase, program_);
    EXPECT_EQ(Stored().IMPORT_MODE, 1);
    EXPECT_EQ(person_.Texts(), QStringList({kRestart}));
    EXPECT_TRUE(options_.changed);
}

TEST_F(AcceptOptionsTest, AnUntouchedBoxWritesWithoutTheRestartMessage) {
    // The path differs from "/before", yet the false passed for the edited flag suppresses both
    // the message and options_.changed. The file is written all the same.
    QString path = At("Songs");
    EXPECT_TRUE(AcceptOptions(path, false, options_, IniPath(), person_));
    EXPECT_TRUE(person_.Texts().isEmpty());
    EXPECT_FALSE(options_.changed);
    EXPECT_EQ(Stored().sPathOfOpenDataBase, At("Songs"));
}

TEST_F(AcceptOptionsTest, AChangedPackagePathIsTrimmedAndAsksForARestart) {
    QString path = "  " + At("Songs") + " ";
    EXPECT_TRUE(AcceptOptions(path, true, options_, IniPath(), person_));
    EXPECT_EQ(path, At("Songs"));
    EXPECT_EQ(Stored().sPathOfOpenDataBase, At("Songs"));
    EXPECT_EQ(person_.Texts(), QStringList({kRestart}));
    EXPECT_EQ(person_.AllShown().front().icon, PersonInterface::Icon::Information);
}

// Only an edit that makes the default another folder needs a restart; another spelling
// of the same folder used to ask for one.
TEST_F(AcceptOptionsTest, AnotherSpellingOfTheDefaultAsksForNoRestart) {
    ASSERT_TRUE(QFile::link(At("Songs"), At("link")));
    MakePackage("Other");
    // An empty text counts as the program folder on both sides. So program_ + "//" to "" is no
    // change, while an empty default to Songs is one.
    const struct {
        QString before;
        QString typed;
        bool restart;
    } cases[] = {
        {At("Songs"), At("Songs"), false},
        {At("Songs"), At("Songs/"), false},
        {At("Songs"), At("Songs//"), false},
        {At("Songs"), dir_.path() + "//Songs/.", false},
        {At("Songs"), At("link/"), false},
        {At("link"), " " + At("Songs") + " ", false},
        {program_ + "//", "", false},
        {At("Songs"), At("Other"), true},
        {At("Songs"), "", true},
        {QString(), At("Songs"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " -> " + c.typed.toStdString());
        person_.ClearTexts();
        // options_ and person_ outlive each turn, so the old default, the flag and the recorded
        // texts are set anew before the call.
        options_.sPathOfOpenDataBase = c.before;
        options_.changed = false;
        QString path = c.typed;
        EXPECT_TRUE(AcceptOptions(path, true, options_, IniPath(), person_));
        EXPECT_EQ(person_.Texts(), c.restart ? QStringList({kRestart}) : QStringList());
        EXPECT_EQ(options_.changed, c.restart);
        // Compared with path and not with c.typed, because the call trims path in place.
        EXPECT_EQ(Stored().sPathOfOpenDataBase, path.isEmpty() ? program_ : path);
    }
}

TEST_F(AcceptOptionsTest, APathWithoutAPackageNeverCloses) {
    const QString checkMessage =
        "There is integrated data information in folder [" + At("Empty") + "]!";
    // Cancelled chooser: the text stays.
    QString path = At("Empty");
    EXPECT_FALSE(AcceptOptions(path, true, options_, IniPath(), person_));
    EXPECT_EQ(path, At("Empty"));
    EXPECT_EQ(person_.Headlines(), QStringList({checkMessage, kStoreTitle}));
    // A package chosen instead replaces it, and OK must still be pressed again.
    person_.ClearTexts();
    person_.AnswerFolder(At("Songs"));
    EXPECT_FALSE(AcceptOptions(path, true, options_, IniPath(), person_));
    EXPECT_EQ(path, At("Songs"));
    EXPECT_EQ(person_.Headlines(), QStringList({checkMessage, kStoreTitle}));
    // Choosing a package changes just the text in the box; file and default wait for the next OK.
    EXPECT_FALSE(QFile::exists(IniPath()));
    EXPECT_EQ(options_.sPathOfOpenDataBase, "/before");
}

TEST_F(AcceptOptionsTest, AFailedWriteIsToldAndKeepsTheOldDefault) {
    // The hook is asked at each file step: an errno value makes that step fail, and 0 lets it go
    // ahead.
    const FileFaults failingWrite = [](FileStep step, const QString&) {
        return step == FileStep::Write ? EIO : 0;
    };
    QString path = At("Songs");
    EXPECT_FALSE(AcceptOptions(path, false, options_, IniPath(), person_, failingWrite));
    // The default in memory must not run ahead of the file, or the program would show a setting
    // that is lost at the next start.
    EXPECT_EQ(options_.sPathOfOpenDataBase, "/before");
    ASSERT_EQ(person_.AllShown().size(), 1u);
    EXPECT_EQ(person_.AllShown().front().icon, PersonInterface::Icon::Error);
    EXPECT_FALSE(QFile::exists(IniPath()));
}

}  // namespace
}  // namespace tavlo
