#include "model/NameCollation.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <random>
#include <string>

#include "model/NodeTree.h"
#include "model/SiblingOrder.h"
#include "support/TreeFixture.h"

namespace tavlo {
namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

std::string KeyOf(const NameCollation& collation, const QString& name) {
    std::string key;
    collation.AppendKey(name, key);
    return key;
}

// Names that stress the key encodings: case, accents, prefixes, digits, punctuation,
// characters beyond the basic plane and a lone surrogate.
const QStringList kAwkwardNames = {
    QString(),
    QStringLiteral("a"),
    QStringLiteral("A"),
    QStringLiteral("ab"),
    QStringLiteral("a b"),
    QStringLiteral("a-b"),
    QStringLiteral("B"),
    QStringLiteral("é"),
    QStringLiteral("E"),
    QStringLiteral("f"),
    QStringLiteral("Straße"),
    QStringLiteral("STRASSE"),
    QStringLiteral("item9"),
    QStringLiteral("item10"),
    QStringLiteral("Ärger"),
    QStringLiteral("zebra"),
    QStringLiteral("日本"),
    QString::fromUtf16(u"\U0001F600 smile"),
    QString::fromUtf16(u"\uFFFD"),
    QString(QChar(0xD800)) + QStringLiteral("x"),
};

class NameCollationByLocale : public testing::TestWithParam<const char*> {};

TEST_P(NameCollationByLocale, KeysCompareExactlyAsTheCollation) {
    const auto collation = NameCollation::ForLocale(QString::fromLatin1(GetParam()));
    for (const QString& a : kAwkwardNames)
        for (const QString& b : kAwkwardNames)
            EXPECT_EQ(Sign(collation->Compare(a, b)),
                      Sign(CompareKeys(KeyOf(*collation, a), KeyOf(*collation, b))))
                << a.toStdString() << " vs " << b.toStdString();
}

TEST_P(NameCollationByLocale, IgnoresCaseButNotAccents) {
    const auto collation = NameCollation::ForLocale(QString::fromLatin1(GetParam()));
    EXPECT_EQ(collation->Compare(u"ÄRGER", u"ärger"), 0);
    EXPECT_EQ(collation->Compare(u"Alpha", u"aLPHA"), 0);
    EXPECT_NE(collation->Compare(u"e", u"é"), 0);
    EXPECT_LT(collation->Compare(u"", u"a"), 0);
    EXPECT_LT(collation->Compare(u"ab", u"abc"), 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, NameCollationByLocale,
                         testing::Values("C", "en_US", "de_DE", "sv_SE"),
                         [](const auto& info) { return std::string(info.param); });

TEST(NameCollation, LanguagesOrderAccentsByTheirOwnRules) {
    // The C locale orders by code point: é comes after every ASCII letter.
    EXPECT_GT(NameCollation::ForLocale(QStringLiteral("C"))->Compare(u"é", u"f"), 0);
    EXPECT_LT(NameCollation::ForLocale(QStringLiteral("en_US"))->Compare(u"é", u"f"), 0);
    // Swedish puts Ä after Z; German next to A.
    EXPECT_GT(NameCollation::ForLocale(QStringLiteral("sv_SE"))->Compare(u"Ärger", u"zebra"), 0);
    EXPECT_LT(NameCollation::ForLocale(QStringLiteral("de_DE"))->Compare(u"Ärger", u"zebra"), 0);
}

// A long list sorts by keys, a short one by direct comparison: both must give the order
// CompareSiblings gives (groups, extensions, names), and keep equal nodes in their order.
TEST(NameCollation, LongAndShortListsSortAlike) {
    for (const int size : {10, 500}) {
        TNodeTree tree;
        std::mt19937 random(size);
        for (int i = 0; i < size; ++i) {
            const QString name = kAwkwardNames[static_cast<int>(random() % kAwkwardNames.size())];
            TNode* node = tree.Insert(nullptr, -1, name);
            static const char* const paths[] = {"",         "/f/x.txt", "/f/y.A",
                                                "/f/noext", "/f/z.TXT", "www.example.org"};
            const char* path = paths[random() % std::size(paths)];
            if (*path) test::AddLink(node, LinkKind::LocalOrLan, path);
        }
        std::map<const TNode*, int> original;
        for (int i = 0; i < size; ++i) original[tree.Root(i)] = i;
        tree.SortAll();
        for (int i = 1; i < size; ++i) {
            const TNode& before = *tree.Root(i - 1);
            const TNode& after = *tree.Root(i);
            const int order = CompareSiblings(before, after);
            EXPECT_LE(order, 0) << "size " << size << " row " << i;
            if (order == 0) {
                EXPECT_LT(original[&before], original[&after]);
            }
        }
    }
}

}  // namespace
}  // namespace tavlo

namespace tavlo {
namespace {

// Keys made from a name's UTF-8 bytes, as the find window sorts them, must be those of
// its UTF-16 form, and compare as QString's case-blind compare does.
TEST(CaseFoldedKey, Utf8AndUtf16TextsGiveTheSameKey) {
    QStringList names = kAwkwardNames;
    names << QStringLiteral("~\x7F") << QStringLiteral("ABC\u212A") << QStringLiteral("xÉ");
    for (const QString& a : names) {
        const QByteArray utf8 = a.toUtf8();
        std::string fromUtf16;
        std::string fromUtf8;
        AppendCaseFoldedKey(QStringView(a), fromUtf16);
        AppendCaseFoldedKey(QUtf8StringView(utf8), fromUtf8);
        // A lone surrogate has no UTF-8 form: it comes back as U+FFFD.
        if (!a.contains(QChar(0xD800))) {
            EXPECT_EQ(fromUtf8, fromUtf16) << a.toStdString();
        }
        for (const QString& b : names) {
            std::string other;
            AppendCaseFoldedKey(QUtf8StringView(b.toUtf8()), other);
            if (a.contains(QChar(0xD800)) || b.contains(QChar(0xD800))) continue;
            EXPECT_EQ(Sign(CompareKeys(fromUtf8, other)),
                      Sign(QString::compare(a, b, Qt::CaseInsensitive)))
                << a.toStdString() << " vs " << b.toStdString();
        }
    }
}

}  // namespace
}  // namespace tavlo
