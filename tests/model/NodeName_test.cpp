/*
 * Checks that a node's name gives back exactly the text put in, whichever of its two storage forms
 * holds it. Text goes in as a QString or a UTF-8 view and is read back through ToString and View.
 * AppendUtf16 is tested apart from the names, on raw bytes, broken ones included.
 */
#include <gtest/gtest.h>

#include "model/NodeName.h"

namespace tavlo {
namespace {

TEST(NodeName, KeepsAnyTextShortOrLong) {
    const QString cases[] = {
        QString(),
        "a",
        QString(23, u'x'),  // the longest kept inside
        QString(24, u'y'),  // the shortest kept apart
        "Übersicht Grüße",
        QString::fromUtf8("\xF0\x9D\x84\x9E clef and more than twenty-three bytes"),
        QString(QChar(0xFEFF)) + QChar(0xFEFF) + "marked",  // byte-order marks are text
    };
    for (const QString& text : cases) {
        NodeName name(text);
        EXPECT_EQ(name.ToString(), text) << text.toStdString();
        EXPECT_EQ(QByteArray(name.View().data(), name.View().size()), text.toUtf8())
            << text.toStdString();
    }
}

TEST(NodeName, TakesItsOwnTextAndChangesBetweenTheTwoForms) {
    const QString longText(40, u'l');
    NodeName name(longText);
    name = name.View();  // assigning a view of itself keeps the text
    EXPECT_EQ(name.ToString(), longText);
    name = QStringLiteral("short");
    EXPECT_EQ(name.ToString(), "short");
    // The view points into the name being assigned to, one byte past its start, so source and
    // target overlap.
    name = name.View().sliced(1);
    EXPECT_EQ(name.ToString(), "hort");
    name = longText;
    EXPECT_EQ(name.ToString(), longText);
    name = QString();
    EXPECT_TRUE(name.ToString().isEmpty());
}

// One U+FFFD stands for each undecodable byte, not for each broken sequence: E2 82, a three-byte
// character cut short, gives two.
TEST(NodeName, AppendUtf16DecodesAsQtDoesAndReplacesBrokenBytes) {
    const std::pair<QByteArray, QString> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA4\xE2\x82\xAC", QStringLiteral(u"ä€")},
        {"\xF0\x9D\x84\x9E", QString::fromUtf8("\xF0\x9D\x84\x9E")},  // a surrogate pair
        {"a\xFF"
         "b",
         QStringLiteral(u"a\uFFFDb")},                            // no lead byte
        {"\xC0\xAF", QStringLiteral(u"\uFFFD\uFFFD")},            // overlong
        {"\xED\xA0\x80", QStringLiteral(u"\uFFFD\uFFFD\uFFFD")},  // a surrogate
        {"\xE2\x82", QStringLiteral(u"\uFFFD\uFFFD")},            // cut short
    };
    for (const auto& [bytes, expected] : cases) {
        // Starting with one character shows that decoded text is added after what is already
        // there.
        std::u16string out = u"<";
        AppendUtf16(QUtf8StringView(bytes.constData(), bytes.size()), out);
        EXPECT_EQ(QString::fromStdU16String(out), u'<' + expected) << bytes.toHex().toStdString();
    }
}

}  // namespace
}  // namespace tavlo
