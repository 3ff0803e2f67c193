/*
 * Checks splitting at CR, LF and CRLF, and joining lines as UTF-8. One table drives both the text
 * and the byte splitter, so they cannot come to differ on these cases.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "common/TextLines.h"

namespace tavlo {
namespace {

// A line end closes a line and does not open another: "a\r\n" is one line, and empty text has
// none. "\n\r" is two line ends, hence the empty line in "a\n\rb".
TEST(TextLines, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        const char16_t* text;
        QStringList lines;
    } cases[] = {
        {u"", {}},
        {u"a", {"a"}},
        {u"a\r\n", {"a"}},
        {u"\r\n", {""}},
        {u"a\r\n\r\nb", {"a", "", "b"}},
        {u"a\rb\nc\r\nd\n", {"a", "b", "c", "d"}},
        {u"a\n\rb", {"a", "", "b"}},
        {u"a\r", {"a"}},
        {u"\n\n", {"", ""}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(SplitLines(text), c.lines) << text.toStdString();
        // The byte splitter agrees with the text one.
        const QByteArray bytes = text.toUtf8();
        QStringList fromBytes;
        ForEachLine(bytes.constData(), bytes.size(), [&](qsizetype start, qsizetype length) {
            fromBytes << QString::fromUtf8(bytes.mid(start, length));
            return true;
        });
        EXPECT_EQ(fromBytes, c.lines) << text.toStdString();
    }
}

TEST(TextLines, StopsWhenAsked) {
    const QByteArray bytes = "a\nb\nc";
    int seen = 0;
    // The callback returns true for "a" and false for "b", so "c" is never passed on.
    ForEachLine(bytes.constData(), bytes.size(), [&](qsizetype, qsizetype) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

TEST(TextLines, JoinsAsUtf8WithCrLf) {
    EXPECT_EQ(JoinLines({}), QByteArray());
    EXPECT_EQ(JoinLines({"a", "", "Café", QStringView(u"\uFEFFx").toString()}),
              QByteArray("a\r\n\r\nCaf\xC3\xA9\r\n\xEF\xBB\xBFx\r\n"));
}

}  // namespace
}  // namespace tavlo
