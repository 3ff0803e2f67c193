/*
 * Checks how a folder's written name is brought to one canonical form, and how two names are
 * compared, on a real tree in a temporary directory. SetUp makes the tree anew for each test, and
 * the expected paths are built from its canonical root. The tables go through CanonicalFolder and
 * SameFolder in the test process. The bind mount test works in a child process and hands its
 * findings back as one string.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/FolderPath.h"
#include "support/QtPrinters.h"
#include "support/SpecialFiles.h"

namespace tavlo {
namespace {

using namespace test;

// real/inner is a folder; link -> real; dangling -> a folder that is not there.
class FolderPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The temporary directory may itself lie below a link. Without the canonical root, the
        // expected paths would keep that link while CanonicalFolder resolves it.
        root_ = QDir(dir_.path()).canonicalPath();
        // This comes before the links, since real/inner/up is made inside this folder.
        ASSERT_TRUE(QDir().mkpath(At("real/inner")));
        MakeLink(At("link"), At("real"));
        MakeLink(At("real/inner/up"), At("real"));
        MakeLink(At("dangling"), At("gone"));
    }
    // Only joins the two parts and cleans nothing, so a spelling such as "real//" reaches the
    // tested function as written.
    QString At(const QString& name) const { return root_ + u'/' + name; }

    // Owns the tree on disk, which is deleted with the fixture; root_ is only a path into it.
    QTemporaryDir dir_;
    QString root_;
};

TEST_F(FolderPathTest, CanonicalFolderCleansAndResolvesEverySpelling) {
    // For real/inner/up/.. the link is followed to real first and then left for root_; cleaning
    // the text alone would give real/inner. Parts that do not exist are kept by name, as in
    // link/new/folder.
    const struct {
        QString written;
        QString canonical;
    } cases[] = {
        {At("real"), At("real")},
        {At("real/"), At("real")},
        {At("real//"), At("real")},
        {root_ + "//real", At("real")},
        {At("real/./inner/."), At("real/inner")},
        {At("real/inner/.."), At("real")},
        {At("real/inner/../../real/"), At("real")},
        {At("link"), At("real")},
        {At("link/"), At("real")},
        {At("link//inner/"), At("real/inner")},
        // ".." after a link leaves the folder the link leads to, as the system does.
        {At("real/inner/up/.."), root_},
        {At("link/new/folder/"), At("real/new/folder")},
        {At("link/new/../inner"), At("real/inner")},
        {At("dangling/"), At("dangling")},
        {"/", "/"},
        {"//", "/"},
        {"/./", "/"},
        {"/..", "/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanonicalFolder(c.written), c.canonical) << c.written.toStdString();
}

TEST_F(FolderPathTest, CanonicalFolderMakesARelativeFolderAbsolute) {
    // The current folder belongs to the whole process, so it is put back for later tests. The
    // checks between are EXPECT, which do not return early and skip that.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(At("link")));
    EXPECT_EQ(CanonicalFolder("inner/"), At("real/inner"));
    EXPECT_EQ(CanonicalFolder("."), At("real"));
    QDir::setCurrent(before);
}

TEST_F(FolderPathTest, SameFolderTellsOneFolderFromAnother) {
    const struct {
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {At("real"), At("real/"), true},
        {At("real"), At("real//"), true},
        {At("real"), At("./real"), true},
        {At("real"), At("link"), true},
        {At("real/inner"), At("link/./inner/"), true},
        {At("real/new"), At("link/new"), true},  // missing below a link
        {At("real"), At("real/inner"), false},
        {At("real/new"), At("real/other"), false},
        {At("real"), At("Real"), false},  // the file system tells case apart
        {"", "", true},
        {"", At("real"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameFolder(c.a, c.b), c.same) << c.a.toStdString() << " / " << c.b.toStdString();
}

// A bind mount shows one folder under two canonical names; only the file system object
// tells that they are one.
TEST_F(FolderPathTest, SameFolderKnowsABindOfTheSameFolder) {
    // A bind mount needs an existing folder to be mounted on.
    ASSERT_TRUE(QDir().mkpath(At("bound")));
    const QString real = At("real"), bound = At("bound");
    const std::optional<QString> result = InChildProcess([real, bound]() -> QString {
        // The order matters: the process gets its own mount namespace first, then its mounts are
        // made private so that nothing spreads back, and only then is the folder bound.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(QFile::encodeName(real).constData(), QFile::encodeName(bound).constData(),
                    nullptr, MS_BIND, nullptr) != 0)
            return "skip";
        // Were the canonical names equal, SameFolder could succeed by comparing names and the test
        // would prove nothing, so this string makes the final comparison fail.
        if (CanonicalFolder(bound) == CanonicalFolder(real)) return "same canonical form";
        return QString("bound %1, bound/inner %2, other %3")
            .arg(SameFolder(real, bound + "/"))
            .arg(SameFolder(real + "/inner", bound + "//inner"))
            .arg(SameFolder(real, bound + "/inner"));
    });
    // No result from the child is a failure; only its own "skip" leads to a skipped test.
    ASSERT_TRUE(result);
    if (*result == "skip") GTEST_SKIP() << "no bind mount allowed here";
    EXPECT_EQ(*result, "bound 1, bound/inner 1, other 0");
}

}  // namespace
}  // namespace tavlo
