/*
 * Checks how the folder that contains a path is found on disk and opened through the desktop. The
 * search takes the folder part from the text of the path and accepts it only if such a folder
 * exists. Opening builds on that search and hands the folder to a shell opener, here one that
 * records the requests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "navigation/OpenParentFolder.h"
#include "navigation/RunTestSupport.h"

namespace tavlo {
namespace {

using test::RecordingShellOpener;

class ContainingFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(root_).mkpath("Docs"));
        ASSERT_TRUE(QDir(root_).mkpath("Tools (x86)"));
    }
    QString At(const QString& relative) const { return root_ + u'/' + relative; }

    QTemporaryDir dir_;
    // Canonical, because the results are compared as text; it is made from dir_, which therefore
    // has to be declared first.
    const QString root_ = QDir(dir_.path()).canonicalPath();
};

TEST_F(ContainingFolder, FindsTheFolderPartWhenItExists) {
    struct Case {
        QString path;
        bool found;
        QString folder;
    } cases[] = {
        {At("Docs/missing.txt"), true, At("Docs")},  // the file itself need not exist
        {At("Docs/Sub/file.txt"), false, ""},        // its folder must
        {At("Docs") + "\\file.txt", true, At("Docs")},
        {At("Docs/"), true, At("Docs")},
        {At("Tools (x86/app.exe"), true, At("Tools (x86)")},
        {At("Tools (x86)/app.exe"), true, At("Tools (x86)")},
        {"/etc", true, "/"},
        {"C:\\Windows\\notepad.exe", false, ""},
        {"C:\\file.txt", false, ""},
        {"readme.txt", false, ""},
        {"", false, ""},
        {"http://example.com/tmp/page.html", false, ""},
        {"www.example.com/index.html", false, ""},
    };
    // Slash and backslash both end the folder part, and "Docs/" gives Docs itself, not its parent.
    // "Tools (x86" is not on disk without its closing bracket, so the folder with the bracket is
    // found instead. A web address has slashes too but gives no folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TOpenParentFolder finder;
        finder.FindContainingFolder(c.path);
        EXPECT_EQ(finder.Found(), c.found);
        EXPECT_EQ(finder.Folder(), c.folder);
        EXPECT_EQ(HasContainingFolder(c.path), c.found);
    }
}

TEST_F(ContainingFolder, ASecondSearchForgetsTheFirst) {
    TOpenParentFolder finder;
    finder.FindContainingFolder(At("Docs/a.txt"));
    ASSERT_TRUE(finder.Found());
    // Gone does not exist, so this search fails; Docs from the first one must not remain as its
    // answer.
    finder.FindContainingFolder(At("Gone/a.txt"));
    EXPECT_FALSE(finder.Found());
    EXPECT_EQ(finder.Folder(), "");
}

TEST_F(ContainingFolder, OpensTheFoundFolder) {
    // It is not passed to the calls below, yet it receives their requests, so it has to exist
    // before them.
    RecordingShellOpener opener;
    EXPECT_TRUE(OpenContainingFolder(At("Docs/a.txt"), test::NoFailureExpected()));
    EXPECT_TRUE(OpenContainingFolder("/vmlinuz", test::NoFailureExpected()));
    EXPECT_EQ(opener.Opened(), (QStringList{At("Docs"), "/"}));
}

TEST_F(ContainingFolder, OpensNothingWithoutAFolder) {
    RecordingShellOpener opener;
    EXPECT_FALSE(OpenContainingFolder("", test::NoFailureExpected()));
    EXPECT_FALSE(OpenContainingFolder(At("Gone/a.txt"), test::NoFailureExpected()));
    EXPECT_FALSE(OpenContainingFolder("https://example.com/a/b", test::NoFailureExpected()));
    EXPECT_TRUE(opener.Opened().isEmpty());
}

TEST_F(ContainingFolder, ReportsWhenTheDesktopCannotOpenIt) {
    test::ScriptedPerson person;
    // Made to refuse: the request is still recorded, the call returns false and the person is told
    // the folder and the reason.
    RecordingShellOpener opener(false);
    EXPECT_FALSE(OpenContainingFolder(At("Docs/a.txt"), test::TellTo(person)));
    EXPECT_EQ(opener.Opened(), QStringList{At("Docs")});
    EXPECT_EQ(person.Texts(),
              QStringList{test::CannotOpenText(At("Docs"), RecordingShellOpener::kReason)});
}

}  // namespace
}  // namespace tavlo
