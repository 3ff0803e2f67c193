/*
 * Tests the two settings kept in the [SYSTEM] section of the program's INI file, and how start-up
 * picks the package folder from them. Reading falls back to defaults on missing or damaged input,
 * and writing either replaces the file whole or leaves it as it was. StartupPackageFolder reads
 * the file, checks the configured folder and, if no package is there, asks whether to store the
 * program folder instead. The last tests cover where the INI file lives, with a per-user folder
 * taking over when the program folder cannot be written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/AtomicFile.h"
#include "common/ProgramFolder.h"
#include "packages/Options.h"
#include "support/ProgramFolderFixture.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScopedProgramFolder;
using test::ScriptedPerson;
using test::TemporaryProgramFolder;

// Follows the bracketed data folder in the question, so "/gone/Songs" is shown as
// "[/gone/Songs/Tavlo]" and then this text.
const char kQuestionTail[] =
    "Folder cannot be found ,please set default data package path again! Program will open "
    "the data package in program's installed path. If save program's install path as default "
    "path?";

// Records the buttons offered with each question as well.
class QuestionRecorder : public ScriptedPerson {
  public:
    // The buttons are noted before the base class gives the scripted answer. The parameter hides
    // the member of the same name, hence this->.
    Button Ask(const QString& text, Icon icon, Buttons buttons, Button preselected) override {
        offered = buttons;
        this->preselected = preselected;
        return ScriptedPerson::Ask(text, icon, buttons, preselected);
    }
    // Neither starting value is what the tests expect, so a question that was not asked cannot
    // pass for a correct one.
    Buttons offered = 0;
    Button preselected = Ok;
};

class OptionsFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid() && programFolder_.IsValid()); }

    QString IniPath() const { return programFolder_.IniPath(); }
    void WriteIni(const QByteArray& bytes) {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker keeps a missing file apart from an empty one in comparisons.
    QByteArray IniBytes() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void MakePackage(const QString& folder) {
        ASSERT_TRUE(QDir().mkpath(folder + "/Tavlo"));
        for (const char* name : {"Data.mdb", "operateinfo", "TData.fam"}) {
            QFile file(folder + "/Tavlo/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QTemporaryDir dir_;
    TemporaryProgramFolder programFolder_;
    const QString program_ = programFolder_.Path();
};

TEST_F(OptionsFile, ReadsBothSettings) {
    // The mode keeps the low byte of the number: 257 is 256 + 1 and gives 1, and -1 gives 255.
    // Text that is no number gives 0. A last line without a line end still counts. The binary case
    // passes its length because its first byte is zero and would otherwise end the string.
    struct Case {
        const char* name;
        QByteArray ini;
        const char* folder;
        int mode;
    } cases[] = {
        {"both set", "[SYSTEM]\r\nsPathOfOpenDataBase=D:\\Songs\r\nIMPORT_MODE=1\r\n", "D:\\Songs",
         1},
        {"no SYSTEM section", "[Other]\r\nsPathOfOpenDataBase=x\r\nIMPORT_MODE=1\r\n", "", 0},
        {"empty file", "", "", 0},
        {"not a number", "[SYSTEM]\r\nIMPORT_MODE=abc\r\n", "", 0},
        {"kept in one byte", "[SYSTEM]\r\nIMPORT_MODE=257\r\n", "", 1},
        {"negative kept in one byte", "[SYSTEM]\r\nIMPORT_MODE=-1\r\n", "", 255},
        {"truncated", "[SYSTEM]\r\nsPathOfOpenDataBase=/home/u", "/home/u", 0},
        {"binary", QByteArray("\x00\xFF\x10[\x80\x81\r\n\x00=", 10), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        TQvOptions options;
        // Values left from before must be overwritten even when the file lacks the keys, so both
        // fields start with something no case expects.
        options.sPathOfOpenDataBase = "stale";
        options.IMPORT_MODE = 9;
        options.Read(IniPath());
        EXPECT_EQ(options.sPathOfOpenDataBase, c.folder);
        EXPECT_EQ(options.IMPORT_MODE, c.mode);
    }
}

TEST_F(OptionsFile, MissingOrUnreadableFileGivesDefaults) {
    TQvOptions options;
    options.Read(IniPath());
    EXPECT_EQ(options.sPathOfOpenDataBase, "");
    EXPECT_EQ(options.IMPORT_MODE, 0);

    // A folder under the file's name cannot be opened as a file whatever rights the user has,
    // which makes the failure reliable, also for root.
    ASSERT_TRUE(QDir().mkdir(IniPath()));
    options.Read(IniPath());
    EXPECT_EQ(options.sPathOfOpenDataBase, "");
}

TEST_F(OptionsFile, WritesBothSettingsAndKeepsTheRest) {
    // IMPORT_MODE exists and is replaced where it stands, sPathOfOpenDataBase is missing and is
    // added at the end of its section. Foreign keys and sections keep their place, and the bare
    // line feeds become CR LF.
    WriteIni("[Window]\nLeft=10\n[SYSTEM]\nOwnKey=1\nIMPORT_MODE=0\n");
    TQvOptions options;
    options.sPathOfOpenDataBase = "/data/Songs";
    options.IMPORT_MODE = 1;
    ASSERT_TRUE(options.Write(IniPath()));
    EXPECT_EQ(IniBytes(),
              "[Window]\r\nLeft=10\r\n[SYSTEM]\r\nOwnKey=1\r\nIMPORT_MODE=1\r\n"
              "sPathOfOpenDataBase=/data/Songs\r\n");

    TQvOptions read;
    read.Read(IniPath());
    EXPECT_EQ(read.sPathOfOpenDataBase, "/data/Songs");
    EXPECT_EQ(read.IMPORT_MODE, 1);
}

TEST_F(OptionsFile, FailedWriteKeepsTheOldFile) {
    WriteIni("[SYSTEM]\r\nIMPORT_MODE=0\r\n");
    TQvOptions options;
    // Differs from the 0 in the file, so a write that got through would show in the bytes.
    options.IMPORT_MODE = 1;
    // The old bytes must survive a failure at any of these steps, even at Rename, when the new
    // content has already been written.
    for (const FileStep failing :
         {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        const FileFaults faults = [failing](FileStep step, const QString&) {
            return step == failing ? EIO : 0;
        };
        const Done written = options.Write(IniPath(), faults);
        EXPECT_FALSE(written);
        EXPECT_FALSE(written.Why().Text().isEmpty());
        EXPECT_EQ(IniBytes(), "[SYSTEM]\r\nIMPORT_MODE=0\r\n");
    }
}

TEST_F(OptionsFile, UnreadableFileIsNotOverwritten) {
    // Write has to keep the foreign keys, which it can do only after reading the file. If that
    // read fails it must give up instead of writing a file with just its own two keys.
    ASSERT_TRUE(QDir().mkdir(IniPath()));
    TQvOptions options;
    const Done written = options.Write(IniPath());
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.Why().Text().isEmpty());
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

TEST_F(OptionsFile, ProgramFolderComparisonsIgnoreBlanksAndCase) {
    EXPECT_TRUE(IsProgramFolder(program_));
    // Upper case and outer blanks still match, but a subfolder of the program folder does not.
    EXPECT_TRUE(IsProgramFolder("  " + program_.toUpper() + " "));
    EXPECT_FALSE(IsProgramFolder(program_ + "/other"));
    EXPECT_FALSE(IsProgramFolder(dir_.path()));
}

TEST_F(OptionsFile, StartUpWithoutDefaultFolderStaysInTheProgramFolder) {
    ScriptedPerson person;
    WriteIni("[SYSTEM]\r\nsPathOfOpenDataBase=\r\n");
    TQvOptions options;
    EXPECT_EQ(StartupPackageFolder(options, IniPath(), person), program_);
    EXPECT_TRUE(person.AllShown().empty());
}

TEST_F(OptionsFile, StartUpOpensTheDefaultPackage) {
    const QString songs = dir_.filePath("Songs");
    MakePackage(songs);
    // A trailing separator and the Tavlo subfolder itself are both reduced to the package folder,
    // while options keeps the spelling from the file.
    for (const QString& configured : {songs + "/", songs + "/Tavlo", songs}) {
        SCOPED_TRACE(configured.toStdString());
        ScriptedPerson person;
        WriteIni("[SYSTEM]\r\nsPathOfOpenDataBase=" + configured.toUtf8() + "\r\n");
        TQvOptions options;
        EXPECT_EQ(StartupPackageFolder(options, IniPath(), person), songs);
        EXPECT_TRUE(person.AllShown().empty());
        EXPECT_EQ(options.sPathOfOpenDataBase, configured);
    }
}

TEST_F(OptionsFile, StartUpWithAFolderWithoutPackageAsksToUseTheProgramFolder) {
    const QByteArray ini = "[SYSTEM]\r\nsPathOfOpenDataBase=/gone/Songs\r\nIMPORT_MODE=1\r\n";
    {
        QuestionRecorder person;
        // No opens the program folder for this run and leaves the file byte for byte, so the
        // question comes again at the next start.
        person.Answer(PersonInterface::No);
        WriteIni(ini);
        TQvOptions options;
        EXPECT_EQ(StartupPackageFolder(options, IniPath(), person), program_);
        ASSERT_EQ(person.AllShown().size(), 1u);
        EXPECT_EQ(person.LastText(), QString("[/gone/Songs/Tavlo]") + kQuestionTail);
        EXPECT_EQ(person.AllShown()[0].icon, PersonInterface::Icon::Question);
        EXPECT_EQ(person.offered, PersonInterface::Yes | PersonInterface::No);
        EXPECT_EQ(person.preselected, PersonInterface::No);
        EXPECT_EQ(IniBytes(), ini);
    }
    {
        QuestionRecorder person;
        person.Answer(PersonInterface::Yes);
        // Uses the file left by the block above, which No did not change. Yes stores the new
        // folder, and the IMPORT_MODE read with it must come through the write unchanged.
        TQvOptions options;
        EXPECT_EQ(StartupPackageFolder(options, IniPath(), person), program_);
        EXPECT_EQ(options.sPathOfOpenDataBase, program_);
        TQvOptions read;
        read.Read(IniPath());
        EXPECT_EQ(read.sPathOfOpenDataBase, program_);
        EXPECT_EQ(read.IMPORT_MODE, 1);
    }
}

TEST_F(OptionsFile, StartUpTellsWhenTheOptionsCannotBeWritten) {
    WriteIni("[SYSTEM]\r\nsPathOfOpenDataBase=/gone\r\n");
    ScriptedPerson person;
    person.Answer(PersonInterface::Yes);
    const FileFaults failingWrite = [](FileStep step, const QString&) {
        return step == FileStep::Write ? EIO : 0;
    };
    TQvOptions options;
    EXPECT_EQ(StartupPackageFolder(options, IniPath(), person, failingWrite), program_);
    // The question comes first and the error second. Start-up still goes on with the program
    // folder, since a setting that cannot be stored is no reason to stop.
    ASSERT_EQ(person.AllShown().size(), 2u);
    EXPECT_EQ(person.AllShown()[1].icon, PersonInterface::Icon::Error);
    EXPECT_EQ(IniBytes(), "[SYSTEM]\r\nsPathOfOpenDataBase=/gone\r\n");
}

TEST(OptionsFilePath, NamedAfterTheExecutableInTheWritableProgramFolder) {
    QTemporaryDir dir;
    // The trailing separator is dropped, which lets the results be compared with dir.path()
    // directly.
    const ScopedProgramFolder programFolder(dir.path() + "/");
    EXPECT_EQ(ProgramFolder(), dir.path());
    EXPECT_EQ(WritableProgramFolder(), dir.path());
    EXPECT_EQ(DefaultOptionsFilePath(), dir.path() + "/tavlo.INI");
}

TEST(OptionsFilePath, UnwritableProgramFolderGivesThePerUserFolder) {
    // A null array means the variable was not set, which differs from set but empty; the end of
    // the test restores whichever it was.
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    QTemporaryDir dir;
    // Has to be set before the first path query below, so that the per-user folder falls inside
    // the temporary one and not in the real home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    // The folder does not exist, so it is unwritable even for root, where taking away permissions
    // would have no effect.
    const ScopedProgramFolder programFolder(dir.path() + "/not/there");
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    EXPECT_TRUE(perUser.startsWith(dir.path()));
    EXPECT_EQ(WritableProgramFolder(), perUser);
    // writableLocation only names a path and the temporary folder started empty, so
    // WritableProgramFolder must have created it.
    EXPECT_TRUE(QFileInfo(perUser).isDir());
    if (previousDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previousDataHome);
}

}  // namespace
}  // namespace tavlo
