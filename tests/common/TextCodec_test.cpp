#include <gtest/gtest.h>

#include "common/TextCodec.h"

namespace tavlo {
namespace {

TEST(TextCodec, DecodesUtf8AndFallsBackToWindows1252) {
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
        {"\xEF\xBB\xBFwith bom", "with bom"},
        {"caf\xE9", QString::fromUtf8("caf\xC3\xA9")},  // Latin-1 range
        {"\x80 \x93q\x94", QString::fromUtf8("\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D")},
        {"\x81\x8D", QString(QChar(0x81)) + QChar(0x8D)},  // unassigned bytes kept
        {"ok \xC3", "ok " + QString(QChar(0xC3))},         // truncated sequence
        {"", ""},
        // Each line is decoded on its own, and every line end is kept as it was.
        {"caf\xC3\xA9\r\nna\xEFve\r\xC3\xBC\n\n\x93q\x94\r\n",
         QString::fromUtf8(
             "caf\xC3\xA9\r\nna\xC3\xAFve\r\xC3\xBC\n\n\xE2\x80\x9Cq\xE2\x80\x9D\r\n")},
        {"\xEF\xBB\xBF\xE9\n\xC3\xA9", QString::fromUtf8("\xC3\xA9\n\xC3\xA9")},
        // Only the file's first bytes are a byte-order mark; elsewhere it is text.
        {"\xE9\n\xEF\xBB\xBFx", QString::fromUtf8("\xC3\xA9\n\xEF\xBB\xBFx")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text) << c.bytes.toHex().constData();
}

}  // namespace
}  // namespace tavlo
