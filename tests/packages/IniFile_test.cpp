/*
 * Checks an INI reader and writer that finds values by section and key, tolerates damaged text and
 * edits a file without disturbing its other lines. The first tests work on bytes in memory through
 * Parse, Value, SetValue and Bytes; the last ones add Load and Save in a temporary folder.
 * Comparing whole byte strings after an edit fixes the line ends, the order and the place of new
 * keys.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/AtomicFile.h"
#include "packages/IniFile.h"

namespace tavlo {
namespace {

IniFile Parsed(const QByteArray& bytes) {
    IniFile ini;
    ini.Parse(bytes);
    return ini;
}

TEST(IniFile, ReadsValuesAsOtherWritersWriteThem) {
    // The text mixes CRLF and LF line ends, pads names and values with spaces and writes the
    // section in lower case; lookups must see through all of this.
    const IniFile ini = Parsed(
        "; written elsewhere\r\n"
        "top=before any section\r\n"
        "[Other]\r\n"
        "sPathOfOpenDataBase=wrong section\r\n"
        "  [ system ]  \r\n"
        "  sPathOfOpenDataBase =  D:\\Songs\\New  \r\n"
        "import_mode=2\n"
        "IMPORT_MODE=7\n"
        "noequals\n"
        "=novalue\n"
        "Empty=\n"
        "Quoted=\"a b\"\n"
        "Equals=a=b\n");
    EXPECT_EQ(ini.Value("SYSTEM", "sPathOfOpenDataBase"), "D:\\Songs\\New");
    EXPECT_EQ(ini.Value("system", "SPATHOFOPENDATABASE"), "D:\\Songs\\New");
    EXPECT_EQ(ini.Value("SYSTEM", "IMPORT_MODE"), "2");  // the first of two wins
    // A key that is present with an empty value returns that empty value; the fallback is for keys
    // that are not found.
    EXPECT_EQ(ini.Value("SYSTEM", "Empty", "fallback"), "");
    EXPECT_EQ(ini.Value("SYSTEM", "Quoted"), "\"a b\"");
    // The line is split at its first equals sign, so later ones belong to the value.
    EXPECT_EQ(ini.Value("SYSTEM", "Equals"), "a=b");
    EXPECT_EQ(ini.Value("SYSTEM", "noequals", "fallback"), "fallback");
    // A key above the first section header is not taken as part of SYSTEM.
    EXPECT_EQ(ini.Value("SYSTEM", "top", "fallback"), "fallback");
    EXPECT_EQ(ini.Value("Other", "sPathOfOpenDataBase"), "wrong section");
    EXPECT_EQ(ini.Value("Missing", "key", "fallback"), "fallback");
}

TEST(IniFile, DamagedTextGivesFallbacksWithoutFailing) {
    QByteArray binary;
    // As 131 is odd, the sequence (7, 138, 13 and so on) runs through all 256 byte values, 16
    // times in 4096 bytes.
    for (int i = 0; i < 4096; ++i) binary += char((i * 131 + 7) % 256);
    // The last case needs its explicit length of 24 (8 + 1 + 2 + 13), because a plain C string
    // would end at the zero byte. The cut key sPathOfOpen must not match as a prefix of the full
    // name.
    const QByteArray cases[] = {
        "",
        "[SYS",
        "[SYSTEM]\r\nsPathOfOpen",
        binary,
        QByteArray("[SYSTEM]\0\r\nIMPORT_MODE=1", 24),
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_EQ(Parsed(bytes).Value("SYSTEM", "sPathOfOpenDataBase", "none"), "none");
    }
    // A value cut off by a missing line end is still the value.
    EXPECT_EQ(
        Parsed("[SYSTEM]\r\nsPathOfOpenDataBase=D:\\So").Value("SYSTEM", "sPathOfOpenDataBase"),
        "D:\\So");
    // Windows-1252 text.
    EXPECT_EQ(Parsed("[SYSTEM]\r\nsPathOfOpenDataBase=C:\\Caf\xE9")
                  .Value("SYSTEM", "sPathOfOpenDataBase"),
              "C:\\Café");
}

TEST(IniFile, SettingKeepsEveryOtherLine) {
    IniFile ini = Parsed(
        "; comment\r\n"
        "[Other]\r\n"
        "Unknown=1\r\n"
        "\r\n"
        "[system]\r\n"
        "Extra = kept\r\n"
        "sPathOfOpenDataBase=old\r\n"
        "\r\n"
        "[Last]\r\n"
        "Key=v\r\n");
    // An existing key is changed where it stands, and the header keeps its own spelling, [system].
    ini.SetValue("SYSTEM", "sPathOfOpenDataBase", "D:\\Songs");
    // A new key goes after the last filled line of its section, before the blank line that
    // separates it from [Last].
    ini.SetValue("SYSTEM", "IMPORT_MODE", "1");
    // A missing section is added at the end, with a blank line in front of it.
    ini.SetValue("New", "Key", "x");
    EXPECT_EQ(ini.Bytes(), QByteArray("; comment\r\n"
                                      "[Other]\r\n"
                                      "Unknown=1\r\n"
                                      "\r\n"
                                      "[system]\r\n"
                                      "Extra = kept\r\n"
                                      "sPathOfOpenDataBase=D:\\Songs\r\n"
                                      "IMPORT_MODE=1\r\n"
                                      "\r\n"
                                      "[Last]\r\n"
                                      "Key=v\r\n"
                                      "\r\n"
                                      "[New]\r\n"
                                      "Key=x\r\n"));
}

TEST(IniFile, SettingInAnEmptyFileCreatesTheSection) {
    IniFile ini;
    ini.SetValue("SYSTEM", "sPathOfOpenDataBase", "");
    ini.SetValue("SYSTEM", "IMPORT_MODE", "0");
    // In an empty file the new section gets no blank line before it, and an empty value is still
    // written as a key with nothing after the equals sign.
    EXPECT_EQ(ini.Bytes(), QByteArray("[SYSTEM]\r\nsPathOfOpenDataBase=\r\nIMPORT_MODE=0\r\n"));
    EXPECT_EQ(Parsed(ini.Bytes()).Value("SYSTEM", "IMPORT_MODE"), "0");
}

class IniFileOnDisk : public ::testing::Test {
  protected:
    QString Path() const { return dir_.filePath("tavlo.INI"); }
    QTemporaryDir dir_;
};

TEST_F(IniFileOnDisk, MissingFileIsEmptyAndUnreadableFileFails) {
    IniFile ini;
    EXPECT_TRUE(ini.Load(Path()));
    EXPECT_EQ(ini.Bytes(), QByteArray());

    // A folder under the file's name exists but cannot be read as a file, which fails even for a
    // user whom permission bits would not stop.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("tavlo.INI"));
    const Done loaded = ini.Load(Path());
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(loaded.Why().Text().isEmpty());
}

TEST_F(IniFileOnDisk, SavesAtomically) {
    IniFile ini;
    ini.SetValue("SYSTEM", "IMPORT_MODE", "1");
    ASSERT_TRUE(ini.Save(Path()));
    IniFile read;
    ASSERT_TRUE(read.Load(Path()));
    EXPECT_EQ(read.Value("SYSTEM", "IMPORT_MODE"), "1");

    ini.SetValue("SYSTEM", "IMPORT_MODE", "2");
    // The hook fails the sync step, so the new contents must not have replaced the old file.
    EXPECT_FALSE(ini.Save(
        Path(), [](FileStep step, const QString&) { return step == FileStep::Sync ? EIO : 0; }));
    // Reading from disk again is what counts here, since ini already holds 2 in memory.
    ASSERT_TRUE(read.Load(Path()));
    EXPECT_EQ(read.Value("SYSTEM", "IMPORT_MODE"), "1");
}

}  // namespace
}  // namespace tavlo
