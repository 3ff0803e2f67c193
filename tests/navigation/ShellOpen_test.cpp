/*
 * Follows a path on its way to the desktop. ShellOpen trims it and hands it to the opener
 * installed with SetShellOpener; an opener made by UrlShellOpener passes an address on to a
 * launcher; ShellUrl is checked alone for how it turns text into web, file or other addresses.
 * Failures travel back through callbacks, possibly after the call has returned. The installed
 * opener and the current folder are shared by the whole process, so a test that changes either has
 * to restore it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <vector>

#include "navigation/RunTestSupport.h"
#include "navigation/ShellOpen.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::RecordingShellOpener;
using test::ScriptedPerson;
using test::TellTo;

// Opens a path that must open.
bool ShellOpen(const QString& path) {
    // The qualified name reaches the two-argument function, which this wrapper of the same name
    // hides from ordinary lookup. Only a reported failure fails the test; a plain false is
    // returned to the caller.
    return tavlo::ShellOpen(path, test::NoFailureExpected());
}

TEST(ShellOpen, HandsTheTrimmedPathToTheOpener) {
    RecordingShellOpener opener;
    EXPECT_TRUE(ShellOpen("  /data/Report.pdf \t"));
    EXPECT_EQ(opener.Opened(), QStringList{"/data/Report.pdf"});
}

TEST(ShellOpen, EmptyOrBlankPathOpensNothing) {
    RecordingShellOpener opener;
    // The wrapper turns any reported reason into a test failure, so a blank path must give false
    // without telling anyone.
    EXPECT_FALSE(ShellOpen(""));
    EXPECT_FALSE(ShellOpen(" \t "));
    EXPECT_TRUE(opener.Opened().isEmpty());
}

TEST(ShellOpen, GivesThePathAndWhyItCannotBeOpened) {
    ScriptedPerson person;
    RecordingShellOpener opener(false);
    EXPECT_FALSE(tavlo::ShellOpen(" /missing/file.txt ", TellTo(person)));
    EXPECT_EQ(opener.Opened(), QStringList{"/missing/file.txt"});
    ASSERT_EQ(person.AllShown().size(), 1u);
    // The message quotes the trimmed path, not the one passed in.
    EXPECT_EQ(person.LastText(),
              test::CannotOpenText("/missing/file.txt", RecordingShellOpener::kReason));
    EXPECT_EQ(person.AllShown().front().icon, PersonInterface::Icon::Error);
}

TEST(ShellOpen, AFailureTheDesktopFindsLaterIsGivenThen) {
    ScriptedPerson person;
    // Holds a copy of the callback after ShellOpen has returned, so the callback has to carry its
    // own path and teller rather than refer to locals of that call.
    CannotOpen later;
    const ShellOpener previous =
        SetShellOpener([&later](const QString&, const CannotOpen& cannotOpen) {
            later = cannotOpen;
            return true;
        });
    EXPECT_TRUE(tavlo::ShellOpen("mailto:someone@example.org", TellTo(person)));
    // The opener answered true, so nothing is told until the callback runs.
    EXPECT_TRUE(person.Texts().isEmpty());
    later(QStringLiteral("no mail program"));
    EXPECT_EQ(person.Texts(),
              QStringList{test::CannotOpenText("mailto:someone@example.org", "no mail program")});
    // Has to run before later goes out of scope, because the installed lambda refers to it. The
    // checks above are EXPECTs, which carry on after a failure, so this line is still reached.
    SetShellOpener(previous);
}

TEST(ShellOpen, WithoutAnOpenerNothingOpens) {
    ShellOpener previous = SetShellOpener({});
    // A missing opener gives false and no reason; a reason would fail the test inside the wrapper.
    EXPECT_FALSE(ShellOpen("/data/Report.pdf"));
    SetShellOpener(std::move(previous));
}

// Launches addresses and records them; refuses every one when told to.
struct RecordingLauncher {
    std::vector<QUrl> asked;
    bool succeeds = true;
    // The function refers to this object, so the launcher must outlive it and stay in place. It
    // also means that succeeds is read at each call and can be switched later.
    UrlLauncher Get() {
        return [this](const QUrl& url, const CannotOpen& cannotOpen) {
            asked.push_back(url);
            if (!succeeds) cannotOpen(QStringLiteral("refused"));
            return succeeds;
        };
    }
};

// An opener over a recording launcher, collecting the reasons it reports.
class UrlShellOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    bool Open(const QString& path) {
        // Calls the opener directly, without installing it, so the process-wide opener is left
        // alone and ShellOpen's trimming plays no part.
        return opener_(path, [this](const QString& reason) { reasons_ << reason; });
    }

    QTemporaryDir dir_;
    RecordingLauncher launcher_;
    // Must be declared after launcher_, since members are initialised in that order and Get() is
    // called on it here.
    const ShellOpener opener_ = UrlShellOpener(launcher_.Get());
    QStringList reasons_;
};

TEST_F(UrlShellOpenerTest, TheLauncherIsGivenTheAddressOfThePath) {
    EXPECT_TRUE(Open("www.example.com"));
    // The folder has to exist: a local path that cannot be reached is refused before the launcher
    // is asked.
    EXPECT_TRUE(Open(dir_.path()));
    launcher_.succeeds = false;
    EXPECT_FALSE(Open("mailto:someone@example.org"));

    ASSERT_EQ(launcher_.asked.size(), 3u);
    EXPECT_EQ(launcher_.asked[0], QUrl("http://www.example.com"));
    EXPECT_EQ(launcher_.asked[1], QUrl::fromLocalFile(dir_.path()));
    EXPECT_EQ(launcher_.asked[2], QUrl("mailto:someone@example.org"));
    // Only the third call failed, and the launcher's own reason came through unchanged.
    EXPECT_EQ(reasons_, QStringList{"refused"});
}

TEST_F(UrlShellOpenerTest, AMissingFileIsRefusedWithTheSystemsReason) {
    EXPECT_FALSE(Open(dir_.filePath("gone.txt")));

    EXPECT_TRUE(launcher_.asked.empty());
    EXPECT_EQ(reasons_, QStringList{QString::fromLocal8Bit(std::strerror(ENOENT))});
    // An empty reason means no obstacle was found. The web address below gets one too, although
    // nothing is known about its target.
    EXPECT_EQ(UnreachableReason(QUrl::fromLocalFile(dir_.path())), "");
    EXPECT_EQ(UnreachableReason(QUrl("https://example.org/gone.txt")), "");
}

struct UrlCase {
    QString path;
    QString expected;  // the address as text, fully encoded
};

TEST(ShellUrl, AddressesPassAsTheyAreAndWebNamesGetAScheme) {
    const UrlCase cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"  WWW.example.com/a b  ", "http://www.example.com/a%20b"},
        {"http://example.com/x?y=1#top", "http://example.com/x?y=1#top"},
        {"https://example.com/", "https://example.com/"},
        {"ftp://ftp.example.com/pub/", "ftp://ftp.example.com/pub/"},
        {"mms://media.example.com/live", "mms://media.example.com/live"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"file:///tmp/a%20b.txt", "file:///tmp/a%20b.txt"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Full encoding is needed for the comparison, as the default form of toString shows %20 as
        // a space.
        EXPECT_EQ(ShellUrl(c.path).toString(QUrl::FullyEncoded), c.expected);
    }
}

TEST(ShellUrl, LocalPathsBecomeFileAddressesOfTheSameName) {
    const QString here = QDir::currentPath();
    // In an address "#" would start a fragment and "%" an escape, so the first name survives only
    // if it is treated as a file name. Relative names are resolved against the current folder.
    const UrlCase cases[] = {
        {"/home/ann/My Docs/#1 100%.txt", "/home/ann/My Docs/#1 100%.txt"},
        {" /home/ann/notes.txt ", "/home/ann/notes.txt"},
        {"/", "/"},
        // Kept as written: a drive letter is no scheme, "\" is part of the name here.
        {"C:\\dir\\file.txt", here + "/C:\\dir\\file.txt"},
        {"notes.txt", here + "/notes.txt"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QUrl url = ShellUrl(c.path);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.toLocalFile(), c.expected);
    }
}

TEST(ShellUrl, EmptyPathGivesNoAddress) {
    EXPECT_TRUE(ShellUrl("").isEmpty());
    EXPECT_TRUE(ShellUrl("   ").isEmpty());
}

// Makes a folder the current one for its lifetime.
class CurrentFolder {
  public:
    // The old folder is read in the initialiser, before the body changes it.
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(previous_); }

  private:
    QString previous_;
};

// A file whose name looks like an address is opened as the file.
TEST(ShellUrl, ExistingFileWinsOverASchemeLookalike) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after dir, so it is destroyed first and the process has left the folder before it
    // is removed.
    CurrentFolder inside(dir.path());

    // No such file exists yet, so the text before the colon counts as a scheme. Creating the file
    // below changes the answer for the same text.
    EXPECT_EQ(ShellUrl("notes:draft.txt").scheme(), "notes");
    QFile file("notes:draft.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QUrl url = ShellUrl("notes:draft.txt");
    EXPECT_TRUE(url.isLocalFile());
    // Compared with QDir::current() because dir.path() can spell the same folder differently when
    // the temporary folder lies behind a symbolic link.
    EXPECT_EQ(url.toLocalFile(), QDir::current().absoluteFilePath("notes:draft.txt"));
}

}  // namespace
}  // namespace tavlo
