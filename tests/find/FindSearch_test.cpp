#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>

#include "find/CaseBlindMatcher.h"
#include "find/FindSearch.h"
#include "model/NodePaths.h"
#include "model/NodeTree.h"
#include "support/TreeFixture.h"

namespace tavlo::test {
namespace {

// Each row as "node path#link position".
QStringList Describe(const FindRows& rows) {
    QStringList out;
    for (const FindRow& row : rows)
        out << NodePath(row.node.Get()) + u'#' + QString::number(row.link);
    return out;
}

class FindSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two roots, Docs at 0 and Work at 1, are reached by index in the tests below. Docs
        // ends with three links; Work has none until a test gives it one.
        BuildTree(tree_, {
                             "Docs|Local OR LAN|/home/Doc/Report.TXT",
                             "\tRéunion|Local OR LAN|/srv/ÉCOLE/plan.odt",
                             "\tStraße",
                             "\tМосква|Local OR LAN|/data/Карта.png",
                             "\t\u212Aelvin|Local OR LAN|/k/file",
                             "Work",
                             "\tdocument",
                             "\t日本語メモ|Hyperlink|{Hyperlink} Docs",
                         });
        TNode* docs = tree_.Root(0);
        // A second link that matches "doc", a third that does not.
        AddLink(docs, "Local OR LAN", "/tmp/DOCUMENTS");
        AddLink(docs, "Local OR LAN", "/tmp/other");
    }

    TNodeTree tree_;
};

TEST_F(FindSearchTest, FindsNamesAndPathsInTreeOrderIgnoringCase) {
    struct Case {
        const char* find;
        MatchMode mode;
        FindScope scope;
        QStringList rows;
    };
    // With NameOrLinkPath, Docs matches by name and also by two of its paths, yet each of its
    // three links gives one row. ß does not fold to two letters, so STRASSE finds nothing, while
    // the capital ẞ folds to ß and finds the node.
    const Case cases[] = {
        // Every matching link gives a row; the non-matching third link of Docs gives none.
        {"doc",
         MatchMode::AnyPart,
         FindScope::LinkPath,
         {"Docs#0", "Docs#1", "Work\\日本語メモ#0"}},
        // A matching name gives a row per link, and one without link for a category.
        {"DOC",
         MatchMode::AnyPart,
         FindScope::NodeName,
         {"Docs#0", "Docs#1", "Docs#2", "Work\\document#-1"}},
        {"doc",
         MatchMode::AnyPart,
         FindScope::NameOrLinkPath,
         {"Docs#0", "Docs#1", "Docs#2", "Work\\document#-1", "Work\\日本語メモ#0"}},
        {"docs", MatchMode::AllName, FindScope::NodeName, {"Docs#0", "Docs#1", "Docs#2"}},
        {"doc", MatchMode::AllName, FindScope::NodeName, {}},
        // Accented and non-Latin letters fold too; an accent still counts.
        {"RÉUNION", MatchMode::AllName, FindScope::NodeName, {"Docs\\Réunion#0"}},
        {"reunion", MatchMode::AllName, FindScope::NodeName, {}},
        {"école", MatchMode::AnyPart, FindScope::LinkPath, {"Docs\\Réunion#0"}},
        {"москва", MatchMode::AllName, FindScope::NodeName, {"Docs\\Москва#0"}},
        {"КАРТА", MatchMode::AnyPart, FindScope::LinkPath, {"Docs\\Москва#0"}},
        {"STRASSE", MatchMode::AnyPart, FindScope::NodeName, {}},
        {"STRAẞE", MatchMode::AllName, FindScope::NodeName, {"Docs\\Straße#-1"}},
        {"メモ", MatchMode::AnyPart, FindScope::NodeName, {"Work\\日本語メモ#0"}},
        // The Kelvin sign folds to an ASCII k, as names compare.
        {"kelvin", MatchMode::AllName, FindScope::NodeName, {"Docs\\\u212Aelvin#0"}},
        // An empty text finds nothing by part, and only empty keys as a whole.
        {"", MatchMode::AnyPart, FindScope::NameOrLinkPath, {}},
        {"", MatchMode::AllName, FindScope::NodeName, {}},
        {"nothing here", MatchMode::AnyPart, FindScope::NameOrLinkPath, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(Search(tree_, QString::fromUtf8(c.find), c.mode, c.scope)), c.rows)
            << c.find;
}

TEST_F(FindSearchTest, RowsKeepTheNodeAndTheLinkPathFound) {
    const FindRows rows = Search(tree_, "plan", MatchMode::AnyPart, FindScope::LinkPath);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].node.Get(), tree_.Root(0)->Child(0));
    EXPECT_EQ(rows[0].link, 0);
    EXPECT_EQ(rows[0].LinkPath(), QUtf8StringView("/srv/ÉCOLE/plan.odt"));
    // A copy keeps the texts after the rows it was made from have gone.
    auto found = std::make_unique<FindRows>(rows);
    // A copy that only pointed at the texts of its source would read freed memory after the reset.
    const FindRows copy = *found;
    found.reset();
    EXPECT_EQ(copy[0].LinkPath(), QUtf8StringView("/srv/ÉCOLE/plan.odt"));
}

TEST_F(FindSearchTest, PackedAndUnpackedLinksMatchAlike) {
    TNode* work = tree_.Root(1);
    // Ü and ï lie outside ASCII and differ in case from the text searched for, so comparing bytes,
    // or folding ASCII alone, would miss them.
    GiveLinks(work, {{"Local OR LAN", QString::fromUtf8("/Ünïcode/A"), {}}}, true);
    EXPECT_EQ(
        Describe(Search(tree_, QString::fromUtf8("üNÏ"), MatchMode::AnyPart, FindScope::LinkPath)),
        QStringList{"Work#0"});
    // This has to replace the link given above: a second link with the same path would add a
    // Work#1 row.
    GiveLinks(work, {{"Local OR LAN", QString::fromUtf8("/Ünïcode/A"), {}}}, false);
    EXPECT_EQ(
        Describe(Search(tree_, QString::fromUtf8("üNÏ"), MatchMode::AnyPart, FindScope::LinkPath)),
        QStringList{"Work#0"});
}

TEST_F(FindSearchTest, AScanInSlicesGoesOnWhereItStoppedAndTellsHowFarItIs) {
    TNodeTree big;
    TNode* root = big.Insert(nullptr, -1, "Root");
    for (int i = 0; i < 20000; ++i) big.Insert(root, -1, QString::number(i));
    // The names that contain 999 lie far apart, from Root\999 to Root\19999, so rows found in
    // different slices have to be joined in tree order.
    FindScan scan(big, "999", MatchMode::AnyPart, FindScope::NodeName);
    std::vector<int> told;
    // A time already past still visits a batch of nodes per call.
    while (!scan.Continue(FindScan::Clock::now())) told.push_back(scan.Percent());
    // More than 10 pauses and the finishing call make at least 12 calls for 20001 nodes, so a call
    // visits fewer than 1700 of them on average.
    EXPECT_GT(told.size(), 10u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LT(told.back(), 100);
    EXPECT_EQ(scan.Percent(), 100);
    const QStringList sliced = Describe(scan.TakeRows());
    EXPECT_EQ(sliced, Describe(Search(big, "999", MatchMode::AnyPart, FindScope::NodeName)));
    EXPECT_EQ(sliced.front(), "Root\\999#-1");
    EXPECT_EQ(sliced.back(), "Root\\19999#-1");
}

// Shapes that cut into pieces differently: many small roots, one root holding nearly
// everything (so a share starts inside it), and a chain deeper than any share.
TEST(SearchOnThreadsTest, GivesTheRowsOfOneScanForAnyNumberOfThreads) {
    std::mt19937 random(7);
    const auto fill = [&random](TNodeTree& tree, TNode* parent, int count) {
        for (int i = 0; i < count; ++i) {
            const bool hit = random() % 5 == 0;
            TNode* node =
                tree.Insert(parent, -1, QStringLiteral("%1 n%2").arg(hit ? "Hit" : "miss").arg(i));
            if (random() % 3 == 0) continue;
            const auto path = [&random](int link) {
                return QStringLiteral("/p/%1/%2").arg(random() % 4 == 0 ? "HIT" : "x").arg(link);
            };
            // Packed as a loaded package keeps them, or as a list after an edit.
            GiveLinks(node, {{"Local OR LAN", path(0), {}}, {"Local OR LAN", path(1), {}}},
                      random() % 2 == 0);
        }
    };
    struct Shape {
        const char* name;
        std::function<void(TNodeTree&)> build;
    };
    const Shape shapes[] = {
        {"many roots", [&](TNodeTree& tree) { fill(tree, nullptr, 3000); }},
        {"one big root",
         [&](TNodeTree& tree) {
             fill(tree, nullptr, 3);
             TNode* big = tree.Insert(nullptr, 1, "Big hit");
             fill(tree, big, 40);
             for (int i = 0; i < 40; ++i) fill(tree, big->Child(i), 60);
         }},
        {"deep chain",
         [&](TNodeTree& tree) {
             TNode* node = nullptr;
             for (int depth = 0; depth < 600; ++depth) {
                 fill(tree, node, 1);
                 node = tree.Insert(node, -1, QStringLiteral("level hit %1").arg(depth));
             }
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        TNodeTree tree;
        shape.build(tree);
        for (const FindScope scope :
             {FindScope::LinkPath, FindScope::NodeName, FindScope::NameOrLinkPath}) {
            FindScan scan(tree, "hit", MatchMode::AnyPart, scope);
            scan.Continue(FindScan::Clock::time_point::max());
            const FindRows one = scan.TakeRows();
            const QStringList expected = Describe(one);
            ASSERT_FALSE(expected.isEmpty());
            for (const int threads : {2, 3, 5, 8, 64}) {
                SCOPED_TRACE(threads);
                const FindRows shared =
                    SearchOnThreads(tree, "hit", MatchMode::AnyPart, scope, threads);
                EXPECT_EQ(Describe(shared), expected);
                ASSERT_EQ(shared.size(), one.size());
                for (size_t i = 0; i < one.size(); ++i)
                    EXPECT_EQ(shared[i].LinkPath(), one[i].LinkPath());
            }
        }
    }
}

TEST(CaseBlindMatcherTest, AgreesWithTheComparisonOfNamesOnUtf8AndUtf16Keys) {
    // The last key is written as two literals because b is a hex digit: in a single literal the
    // escape would run on into "byte". The lone byte is not valid UTF-8; fromUtf8 puts a
    // replacement character in its place, so the bytes made from the key below are valid again.
    const char* keys[] = {"abc",
                          "ABC",
                          "xAbCx",
                          "Ärger",
                          "ärger",
                          "ÆØÅ",
                          "æøå",
                          "\u212A",
                          "k",
                          "ﬃ",
                          "ΣΊΣΥΦΟΣ",
                          "σίσυφος",
                          "bad\xff"
                          "byte"};
    // Final ς and σ fold alike, so σίσυφοσ equals the key σίσυφος. QString's answer settles what
    // is right for each pair, among them ffi against the ligature ﬃ.
    const char* finds[] = {"abc", "ÄRGER", "æøå", "K", "ς", "σίσυφοσ", "ffi", "bad"};
    for (const char* find : finds) {
        const QString needle = QString::fromUtf8(find);
        // Both matchers are made once per text and serve the 13 keys in turn, so a match must
        // leave nothing behind that alters the next.
        const CaseBlindMatcher any(needle, MatchMode::AnyPart);
        const CaseBlindMatcher all(needle, MatchMode::AllName);
        for (const char* raw : keys) {
            const QString key = QString::fromUtf8(raw);
            const QByteArray utf8 = key.toUtf8();
            // For the text abc and the key xAbCx, contains is true and equals is false, so the two
            // matchers have to differ there.
            const bool contains = key.contains(needle, Qt::CaseInsensitive);
            const bool equals = key.compare(needle, Qt::CaseInsensitive) == 0;
            EXPECT_EQ(any.Matches(QUtf8StringView(utf8)), contains) << raw << " / " << find;
            EXPECT_EQ(any.Matches(key), contains) << raw << " / " << find;
            EXPECT_EQ(all.Matches(QUtf8StringView(utf8)), equals) << raw << " / " << find;
            EXPECT_EQ(all.Matches(key), equals) << raw << " / " << find;
        }
    }
}

// Keys and finds over a few letters in both cases, so that a find's letters recur in it
// and in the key at every distance: each place a skip over the key might miss.
TEST(CaseBlindMatcherTest, FindsAnAsciiTextWhereverItStandsInAKey) {
    std::mt19937 random(11);
    const auto text = [&random](int most) {
        static const char letters[] = "abAB/c";
        QString out;
        for (int i = int(random() % unsigned(most + 1)); i > 0; --i)
            out += QLatin1Char(letters[random() % 6]);
        return out;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString needle = text(7);
        const CaseBlindMatcher any(needle, MatchMode::AnyPart);
        const CaseBlindMatcher all(needle, MatchMode::AllName);
        for (int k = 0; k < 5; ++k) {
            const QString key = text(24);
            const QByteArray utf8 = key.toUtf8();
            const bool contains = !needle.isEmpty() && key.contains(needle, Qt::CaseInsensitive);
            EXPECT_EQ(any.Matches(QUtf8StringView(utf8)), contains)
                << utf8.constData() << " / " << needle.toStdString();
            EXPECT_EQ(all.Matches(QUtf8StringView(utf8)),
                      key.compare(needle, Qt::CaseInsensitive) == 0)
                << utf8.constData() << " / " << needle.toStdString();
        }
    }
}

}  // namespace
}  // namespace tavlo::test
