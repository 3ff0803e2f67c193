/*
 * Checks that destinations stay inside a base folder and that paths are cut into parts. The first
 * test builds a base with one link leading out of it and one staying inside, then puts a list of
 * destinations to one shared DestinationChecker and to a fresh one per case. The second test feeds
 * PathParts plain tables of input and expected parts.
 */
#include "exchange/SafeDestination.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

namespace tavlo {
namespace {

// One checker serves many destinations and looks at each folder once: what it learnt of
// one folder must not let a destination through another that leads out of the base.
TEST(DestinationCheckerTest, EachDestinationIsJudgedByItsOwnWay) {
    QTemporaryDir root;
    const QString base = root.path() + "/base";
    ASSERT_TRUE(QDir().mkpath(base + "/in"));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/outside/x"));
    ASSERT_TRUE(QFile::link(root.path() + "/outside", base + "/out"));
    ASSERT_TRUE(QFile::link("in", base + "/inner"));  // a link that stays inside

    struct Case {
        QStringList parts;
        bool inside;
    };
    // The order matters: "in/a.txt" comes again at the end, so it is also judged after several
    // refusals. Under a base of /r/base, "missing/../../i.txt" cleans to /r/i.txt, which is
    // outside although no link is involved. "out/missing/g.txt" is refused because of "out", even
    // though nothing exists below that point.
    const Case cases[] = {
        {{"in", "a.txt"}, true},           {{"out", "b.txt"}, false},
        {{"missing", "c", "d.txt"}, true}, {{"missing", "c", "e.txt"}, true},
        {{"out", "x", "f.txt"}, false},    {{"out", "missing", "g.txt"}, false},
        {{"inner", "h.txt"}, true},        {{"missing", "..", "..", "i.txt"}, false},
        {{"in", "a.txt"}, true},
    };
    DestinationChecker checker(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts.join('/').toStdString());
        const Outcome<QString> destination = checker.Inside(c.parts);
        ASSERT_EQ(destination.Ok(), c.inside)
            << (destination ? *destination : destination.Why().Text()).toStdString();
        // A fresh checker has looked at no folder yet, so a verdict that differs from the shared
        // checker's points to something remembered from earlier cases.
        const Outcome<QString> again = DestinationChecker(base).Inside(c.parts);
        ASSERT_EQ(again.Ok(), c.inside);
        if (c.inside) {
            EXPECT_EQ(*destination, QDir::cleanPath(base + '/' + c.parts.join('/')));
            EXPECT_EQ(*again, *destination);
        } else {
            EXPECT_FALSE(destination.Why().cause.isEmpty());
        }
    }
}

TEST(PathPartsTest, SplitsAtEitherSeparatorAndDropsEmptyParts) {
    struct Case {
        QString path;
        QStringList parts;
    };
    const Case cases[] = {
        {"/home/me/a.txt", {"home", "me", "a.txt"}},
        {"\\\\server\\share\\b.doc", {"server", "share", "b.doc"}},
        {"C\\Docs/mixed//twice\\", {"C", "Docs", "mixed", "twice"}},
        {"name", {"name"}},
        {"", {}},
        {"/\\/", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PathParts(c.path), c.parts) << c.path.toStdString();
}

}  // namespace
}  // namespace tavlo
